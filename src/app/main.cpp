#include "app/Cli.h"
#include "app/Demo.h"
#include "app/Gui.h"
#include "app/Play.h"
#include "shell/ProgramFolder.h"

#include <QCoreApplication>
#include <QStringList>

namespace {
int Usage()
{
    return UsageError(QStringLiteral(
        "usage: quillmoor [--data-dir DIR] [gui | play [--for SECONDS] | roles ... | settings ... | demo [--headless] [--for SECONDS]]"));
}
}

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    QString dataDir;
    if (args.size() >= 2 && args[0] == QLatin1String("--data-dir")) {
        dataDir = args[1];
        args = args.mid(2);
    } else if (!args.isEmpty() && args[0] == QLatin1String("--data-dir")) {
        return Usage();
    }
    const QString command = args.isEmpty() ? QStringLiteral("gui") : args.takeFirst();

    if (command == QLatin1String("gui")) {
        if (!args.isEmpty())
            return Usage();
        return RunGui(argc, argv, dataDir);
    }

    if (command == QLatin1String("demo"))
        return RunDemo(argc, argv, args);

    QCoreApplication app(argc, argv);
    const QString programDir = ResolveProgramDir(dataDir);
    if (command == QLatin1String("roles"))
        return RunRolesCommand(programDir, args);
    if (command == QLatin1String("settings"))
        return RunSettingsCommand(programDir, args);
    if (command == QLatin1String("play"))
        return RunPlay(programDir, args);
    if (command == QLatin1String("--help") || command == QLatin1String("help")) {
        Usage();
        return 0;
    }
    return Usage();
}
