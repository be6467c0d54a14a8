// `make soak`: the long-play week (or the scenario named) against the simulated world, its
// report printed and written to a file. The scenario is played twice, with kept sessions and
// then with one shared session, and the report compares the two (--kept-only: once). Exit
// code 0 when no check failed outside the scenario's known faults.
#include "LongPlay.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString scenarioPath = QStringLiteral(QUILLMOOR_SCENARIOS "/week.json");
    QString reportPath = QStringLiteral("soak-report.txt");
    longplay::RunOptions options;
    bool compare = true;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--report" && i + 1 < args.size())
            reportPath = args[++i];
        else if (args[i] == u"--keep" && i + 1 < args.size())
            options.folder = args[++i];
        else if (args[i] == u"--kept-only")
            compare = false;
        else if (!args[i].startsWith(u'-'))
            scenarioPath = args[i];
        else {
            std::fprintf(stderr, "usage: quillmoor-soak [SCENARIO.json] [--report FILE] [--keep PROGRAM_DIR] [--kept-only]\n");
            return 2;
        }
    }
    options.progress = [](const QString& line) {
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    };
    try {
        const longplay::Scenario scenario = longplay::ReadScenario(scenarioPath);
        const longplay::Outcome outcome = longplay::Play(scenario, options);
        QString report = longplay::ReportText(outcome);
        bool passed = outcome.passed();
        if (compare) {
            longplay::RunOptions shared = options;
            shared.keepSessions = false;
            if (!shared.folder.isEmpty())
                shared.folder += QStringLiteral("-shared");
            const longplay::Outcome one = longplay::Play(scenario, shared);
            report += u'\n' + longplay::SessionsComparisonText(outcome, one);
            passed = passed && one.passed();
        }
        std::printf("\n%s", report.toUtf8().constData());
        QFile file(reportPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(report.toUtf8()) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(reportPath));
            return 1;
        }
        std::printf("\nReport written to %s\n", qPrintable(reportPath));
        return passed ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
