#include "app/Play.h"

#include "app/Cli.h"
#include "ops/Ops.h"
#include "shell/Clock.h"
#include "shell/ConsoleHost.h"
#include "shell/Player.h"
#include "shell/Program.h"
#include "shell/Startup.h"

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <csignal>

namespace {
std::atomic<bool> stopSignalled{false};

extern "C" void OnStopSignal(int) { stopSignalled = true; }

void InstallStopSignals()
{
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
}

int PlayHeadless(const QString& programDir, int seconds)
{
    SystemClock clock;
    ConsoleHost host;
    Program p(clock, host, programDir);
    QString error;
    if (!PrepareProgram(p, &error))
        return Failure(error);
    StartPlayState(p);
    if (p.RoleCount == 0)
        return Failure(QStringLiteral("no roles to play: add one with 'quillmoor roles add'"));

    Player player(p);
    host.onStopRequested = [&player] { player.requestStop(); };
    host.onQuizMode = [&player](bool quiz) { player.setQuizMode(quiz); };
    QObject::connect(&player, &Player::finished, QCoreApplication::instance(), &QCoreApplication::quit);

    InstallStopSignals();
    QTimer signalWatch;
    QObject::connect(&signalWatch, &QTimer::timeout, [&player] {
        if (stopSignalled)
            player.requestStop();
    });
    signalWatch.start(100);
    if (seconds > 0)
        QTimer::singleShot(seconds * 1000, &player, &Player::requestStop);

    player.start();
    QCoreApplication::exec();
    FinishOps(p);
    return p.settings.lastWriteFailed() ? Failure(QStringLiteral("cannot write %1").arg(p.settingsPath())) : 0;
}

int RunPlay(const QString& programDir, const QStringList& args)
{
    int seconds = 0;
    if (!args.isEmpty()) {
        bool ok = false;
        if (args.size() != 2 || args[0] != QLatin1String("--for") || (seconds = args[1].toInt(&ok), !ok) || seconds <= 0)
            return UsageError(QStringLiteral("usage: play [--for SECONDS]"));
    }
    return PlayHeadless(programDir, seconds);
}
