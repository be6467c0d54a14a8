#include "app/Cli.h"
#include "app/Demo.h"
#include "app/Gui.h"
#include "app/Play.h"
#include "ground/ProgramFolder.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {
int Usage()
{
    return UsageError(QStringLiteral(
        "usage: quillmoor [--data-dir DIR] [gui | play [--for SECONDS] [--web ADDRESS:PORT] | status [--json] | roles ... | settings ... | demo [--headless] [--for SECONDS]] (--help for more)"));
}

const char HelpText[] =
    "usage:\n"
    "  quillmoor [--data-dir DIR] [gui]                 the main window\n"
    "  quillmoor [--data-dir DIR] play [--for SECONDS] [--web ADDRESS:PORT]\n"
    "                                                   unattended play without a window; log lines on stdout;\n"
    "                                                   --web serves the web page of play (e.g. 127.0.0.1:8480)\n"
    "  quillmoor [--data-dir DIR] status [--json]       each role's login state and next task runs\n"
    "  quillmoor [--data-dir DIR] roles                 list the roles\n"
    "  quillmoor [--data-dir DIR] roles add --channel NAME --user U --server S [--url URL] [--name N]\n"
    "                                                   add a role; the password is read from stdin\n"
    "  quillmoor [--data-dir DIR] roles remove N        remove role N (not while the window or play runs)\n"
    "  quillmoor [--data-dir DIR] settings get SECTION KEY\n"
    "  quillmoor [--data-dir DIR] settings set SECTION KEY VALUE   (VALUE \"-\" reads stdin)\n"
    "  quillmoor demo [--headless] [--for SECONDS]      simulated world + demo accounts + play\n"
    "  quillmoor --help | --version\n"
    "The program folder is --data-dir, else $QUILLMOOR_HOME, else the program's folder when writable,\n"
    "else the per-user data folder. $QUILLMOOR_KEY_FILE names the key file of the stored passwords.\n"
    "Exit codes: 0 success, 2 usage error, 1 any other failure.\n";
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

    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        std::fputs(HelpText, stdout);
        return 0;
    }
    if (command == QLatin1String("--version") || command == QLatin1String("version")) {
        std::printf("quillmoor %d.%d.%d\n", QUILLMOOR_VERSION_MAJOR, QUILLMOOR_VERSION_MINOR, QUILLMOOR_VERSION_PATCH);
        return 0;
    }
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
    if (command == QLatin1String("status"))
        return RunStatusCommand(programDir, args);
    return Usage();
}
