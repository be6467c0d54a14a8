// `make soak`: the long-play week (or the scenario named) against the simulated world, its
// report printed and written to a file. Exit code 0 when no check failed outside the
// scenario's known faults.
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
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--report" && i + 1 < args.size())
            reportPath = args[++i];
        else if (args[i] == u"--keep" && i + 1 < args.size())
            options.folder = args[++i];
        else if (!args[i].startsWith(u'-'))
            scenarioPath = args[i];
        else {
            std::fprintf(stderr, "usage: quillmoor-soak [SCENARIO.json] [--report FILE] [--keep PROGRAM_DIR]\n");
            return 2;
        }
    }
    options.progress = [](const QString& line) {
        std::printf("%s\n", qPrintable(line));
        std::fflush(stdout);
    };
    try {
        const longplay::Outcome outcome = longplay::Play(longplay::ReadScenario(scenarioPath), options);
        const QString report = longplay::ReportText(outcome);
        std::printf("\n%s", report.toUtf8().constData());
        QFile file(reportPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(report.toUtf8()) < 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(reportPath));
            return 1;
        }
        std::printf("\nReport written to %s\n", qPrintable(reportPath));
        return outcome.passed() ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
