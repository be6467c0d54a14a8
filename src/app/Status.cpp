#include "app/Cli.h"
#include "ops/PlayStatus.h"

#include <QFile>
#include <QJsonDocument>
#include <cstdio>

int RunStatusCommand(const QString& programDir, const QStringList& args)
{
    const bool json = args == QStringList{QStringLiteral("--json")};
    if (!args.isEmpty() && !json)
        return UsageError(QStringLiteral("usage: status [--json]"));
    CliProgram cli(programDir);
    QString error;
    if (!cli.load(&error))
        return Failure(error);
    QFile file(PlayStatusPath(cli.p));
    const QJsonObject written =
        file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    const QJsonObject report = StatusReport(cli.p, written, cli.p.settings.usedElsewhere());
    const QByteArray out = json ? QJsonDocument(report).toJson(QJsonDocument::Indented)
                                : StatusLines(report).join(QLatin1Char('\n')).toUtf8() + '\n';
    std::fwrite(out.constData(), 1, static_cast<size_t>(out.size()), stdout);
    return 0;
}
