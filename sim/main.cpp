// quillmoor-sim: the simulated game world on loopback, for trying the program without the
// real game and for end-to-end runs.
#include "sim/Accounts.h"
#include "sim/Server.h"

#include <QFileInfo>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace {

// The defaults stand for "not given": port 0 asks for a free port, an empty state file means
// nothing is loaded or saved, and an empty log file sends the log to stdout.
struct Options {
    quint16 port = 0;
    QString stateFile;
    QString accountsFile;
    QString logFile;
    // Optional, because MakeWorld must tell an explicit --seed 1 from no seed at all.
    std::optional<quint64> seed;
};

constexpr const char* kUsage =
    "usage: quillmoor-sim [--port N] [--state FILE] [--seed N] [--accounts FILE] [--log FILE]\n"
    "  --port N        listen on 127.0.0.1:N (default: a free port)\n"
    "  --state FILE    load the world from FILE if it exists, save it there on exit\n"
    "  --seed N        seed of every random choice of a new world (default 1)\n"
    "  --accounts FILE add the accounts listed in FILE (JSON)\n"
    "  --log FILE      append the request log to FILE instead of printing it\n";

// A type of its own lets main answer a bad command line with the usage text and exit code 2, apart
// from failures at run time.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Text that is not a number and a number above the maximum end in the same error: with a maximum
// of 65535, both "abc" and "70000" throw.
quint64 Number(const QString& text, const char* option, quint64 maximum)
{
    bool ok = false;
    const quint64 n = text.toULongLong(&ok);
    if (!ok || n > maximum) throw UsageError(std::string(option) + " needs a number up to " + std::to_string(maximum));
    return n;
}

Options ParseOptions(const QStringList& args)
{
    Options options;
    // Starts at 1 because args[0] is the program's own name.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == u"--help" || arg == u"-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        }
        // Apart from help, each option takes a value, so a last argument standing alone is an
        // error whatever its name. That is why the message names both causes.
        if (i + 1 >= args.size()) throw UsageError("unknown option or missing value: " + arg.toStdString());
        // Steps over the value, so the loop's own increment lands on the next option. The value is
        // taken as it stands, even if it begins with "--".
        const QString value = args[++i];
        // Number has already capped the value at 65535, so the narrowing cast loses nothing.
        if (arg == u"--port") options.port = quint16(Number(value, "--port", 65535));
        else if (arg == u"--state") options.stateFile = value;
        else if (arg == u"--seed") options.seed = Number(value, "--seed", ~quint64(0));
        else if (arg == u"--accounts") options.accountsFile = value;
        else if (arg == u"--log") options.logFile = value;
        else throw UsageError("unknown option: " + arg.toStdString());
    }
    return options;
}

// Loads the state file if it exists and otherwise generates a new world, then adds accounts to
// either. Errors from loading are left to main, which calls this before the server exists.
sim::World MakeWorld(const Options& options)
{
    // A state path that does not exist yet is no error: the first run starts a new world and the
    // save at exit creates the file.
    sim::World world = !options.stateFile.isEmpty() && QFileInfo::exists(options.stateFile)
        ? sim::World::load(options.stateFile)
        : sim::World(options.seed.value_or(1));
    // The seed only shapes a new world. With a loaded one --seed has no effect, and the note says
    // so instead of failing.
    if (options.seed && world.seed() != *options.seed)
        std::printf("note: the world from %s keeps its seed %llu\n", qPrintable(options.stateFile),
                    static_cast<unsigned long long>(world.seed()));
    sim::AddDemoAccounts(world);
    if (!options.accountsFile.isEmpty()) sim::LoadAccountsFile(world, options.accountsFile);
    return world;
}

void PrintWelcome(sim::Server& server)
{
    std::printf("quillmoor-sim listening on %s (control routes); every portal and server on a host of its own\n",
                qPrintable(server.baseUrl()));
    std::printf("settings for the program (quillmoor settings set UserInfo KEY VALUE):\n");
    for (const auto& [key, value] : server.clientSettings())
        std::printf("  %-20s %s\n", qPrintable(key), qPrintable(value));
    server.withWorld([&](sim::World& world) {
        for (const sim::GameServer& s : world.servers())
            std::printf("  server %-4s %s  %s/\n", qPrintable(s.id), qPrintable(s.name), qPrintable(server.url(s.id)));
        std::printf("demo accounts (portal, user, password, character):\n");
        for (const sim::DemoAccount& demo : sim::DemoAccounts()) {
            const sim::Account* account = world.account(demo.portal, QString::fromUtf8(demo.user));
            QString characters;
            for (const sim::Player& p : world.players())
                if (account && p.gameUser == account->gameUser)
                    characters += QStringLiteral(" %1:%2(%3)").arg(world.server(p.serverId)->name, p.name, sim::NationName(p.nation));
            std::printf("  %-8s %-8s %-10s%s\n", qPrintable(sim::PortalName(demo.portal)), demo.user, demo.password,
                        characters.isEmpty() ? " (none yet: creates one at first entry)" : qPrintable(characters));
        }
        std::printf("%d accounts in all. Ctrl+C stops.\n", int(world.accounts().size()));
    });
    std::fflush(stdout);
}

// The signals must already be blocked in the calling thread, as main does before it creates the
// server. The call then sleeps until one arrives and returns its number.
int WaitForStopSignal(const sigset_t& stopSignals)
{
    int received = 0;
    sigwait(&stopSignals, &received);
    return received;
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);

    // Block the stop signals before any thread starts, so that only sigwait below sees them.
    // A shell starts background jobs with SIGINT ignored, and an ignored signal never reaches
    // sigwait: take the default disposition back first.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        const Options options = ParseOptions(args);
        // The world is built before anything listens, so an unreadable state or accounts file ends
        // the program without opening a port.
        sim::Server server(MakeWorld(options));
        // The log target is set before start, so the first request is logged as well.
        if (options.logFile.isEmpty())
            server.setLogSink([](const QString& line) {
                std::printf("%s\n", qPrintable(line));
                std::fflush(stdout);
            });
        else
            server.setLogFile(options.logFile);
        server.start(options.port);
        PrintWelcome(server);

        WaitForStopSignal(stopSignals);
        // The server stops before the save, so the file records the world as the last request left
        // it.
        server.stop();
        // Without --state the world is dropped here. A save that throws ends in the handler below
        // with exit code 1.
        if (!options.stateFile.isEmpty()) {
            server.withWorld([&](sim::World& world) { world.save(options.stateFile); });
            std::printf("world saved to %s\n", qPrintable(options.stateFile));
        }
        return 0;
    } catch (const UsageError& e) {
        // This handler has to come first: UsageError is also a std::exception, and the general
        // handler would otherwise take it and return 1 without the usage text.
        std::fprintf(stderr, "quillmoor-sim: %s\n%s", e.what(), kUsage);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quillmoor-sim: %s\n", e.what());
        return 1;
    }
}
