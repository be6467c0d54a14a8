#pragma once
// The web page's side on the program's thread: the state the page shows and the actions it
// takes. Only the program's thread calls these; the server hands its requests over.
#include <QJsonObject>
#include <QString>

#include <functional>

struct Program;

// How the program that serves the page starts and stops play: the window's start button, or
// the headless player.
struct PlayControl {
    // Each returns a refusal to tell the user, or empty.
    std::function<QString()> start;
    std::function<QString()> stop;
};

// "running", "paused", "quiz", "stopping" (the last tick is finishing) or "stopped".
QString PlayState(const Program& p);

// The status report of `status --json` for the running program, with what the page adds:
// "state", the program's clock ("server_time", "server_ms", "server_utc_offset_minutes"),
// "paused_until_ms", per role "ticked", per task "next_ms" (ms since the epoch, 0 when due now)
// and "can_run".
QJsonObject WebState(Program& p);
// The state without its clock: two states that differ only there are the same.
QJsonObject WithoutClock(QJsonObject state);

// ms since the epoch of a program date.
qint64 EpochMs(double days);

struct WebReply {
    int status = 200;
    QJsonObject body;   // {"ok":true,"message":…} or {"error":…}
};
WebReply StartPlayFromWeb(Program& p, const PlayControl& control);
WebReply StopPlayFromWeb(Program& p, const PlayControl& control);
WebReply TickRoleFromWeb(Program& p, int role, bool ticked);
// The task is made due now; the scheduler runs it at the role's next turn (the role's turn
// comes next when no tick is running).
WebReply RunTaskNowFromWeb(Program& p, int role, int task);
