#include "app/Play.h"

#include "app/Cli.h"
#include "ground/Clock.h"
#include "ops/Ops.h"
#include "play/ConsoleHost.h"
#include "play/Player.h"
#include "play/Startup.h"
#include "program/Program.h"
#include "program/WebAddress.h"
#include "web/http/WebService.h"

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdio>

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

void PrintLine(const QString& text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
}

int PlayHeadless(const QString& programDir, int seconds, const QString& webAddress)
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
    // With the web page, play that stops (from the page, or with no role ticked) can start
    // again there: the program ends on a signal or at the end of --for.
    bool ending = false;
    WebService web(p, PlayControl{[&player] { return player.start() ? QString() : QStringLiteral("还未真正停止挂机，请稍等几秒钟！"); },
                                  [&player] {
                                      player.requestStop();
                                      return QString();
                                  }});
    auto end = [&] {
        ending = true;
        if (p.Running || player.stopping())
            player.requestStop();
        else
            QCoreApplication::quit();
    };
    host.onStopRequested = [&player] { player.requestStop(); };
    host.onQuizMode = [&player](bool quiz) { player.setQuizMode(quiz); };
    QObject::connect(&player, &Player::finished, QCoreApplication::instance(), [&] {
        if (ending || !web.serving())
            QCoreApplication::quit();
    });

    const QString address = webAddress.isEmpty() ? p.WebAddress : webAddress;
    if (!address.isEmpty()) {
        const WebService::Started started = web.serve(address);
        if (!started.ok && !webAddress.isEmpty())
            return Failure(started.error);   // asked for on the command line: nothing is played
        if (!started.ok)
            p.warn(started.error);
        else if (!started.newToken.isEmpty())
            PrintLine(WebService::TokenNotice(started));
    }

    InstallStopSignals();
    QTimer signalWatch;
    QObject::connect(&signalWatch, &QTimer::timeout, [&] {
        if (stopSignalled.exchange(false))
            end();
    });
    signalWatch.start(100);
    if (seconds > 0)
        QTimer::singleShot(seconds * 1000, &player, end);

    player.start();
    QCoreApplication::exec();
    web.stop();
    FinishOps(p);
    return p.settings.lastWriteFailed() ? Failure(QStringLiteral("cannot write %1").arg(p.settingsPath())) : 0;
}

int RunPlay(const QString& programDir, const QStringList& args)
{
    const QString usage = QStringLiteral("usage: play [--for SECONDS] [--web ADDRESS:PORT]");
    int seconds = 0;
    QString web;
    for (int i = 0; i < args.size(); ++i) {
        bool ok = false;
        if (args[i] == QLatin1String("--for") && i + 1 < args.size() && seconds == 0) {
            seconds = args[++i].toInt(&ok);
            if (!ok || seconds <= 0)
                return UsageError(usage);
        } else if (args[i] == QLatin1String("--web") && i + 1 < args.size() && web.isEmpty()) {
            web = args[++i].trimmed();
            if (web.isEmpty() || !WebAddressProblem(web).isEmpty())
                return UsageError(QStringLiteral("play --web: ") + (web.isEmpty() ? usage : WebAddressProblem(web)));
        } else {
            return UsageError(usage);
        }
    }
    return PlayHeadless(programDir, seconds, web);
}
