#pragma once
#include <QString>
#include <stdexcept>

// A numbered failure of a game operation. It ends the scheduler's turn for the role.
//   10001 network failure, 10002 login failure, 10003 troop allocation,
//   10004 role creation refused or recall failed.
struct GameError : std::runtime_error {
    int code;
    QString description;
    GameError(int c, const QString& d) : std::runtime_error(d.toStdString()), code(c), description(d) {}
};

enum GameErrorCode : int {
    ErrNetwork = 10001,
    ErrLogin = 10002,
    ErrTroops = 10003,
    ErrCreateOrRecall = 10004,
};

// A network failure that is the game's end of a kept session: a role switched to without a
// login got the game's own time-out answer to its first request. Logging the role in once and
// running the step again is all it needs.
struct SessionEnded : GameError {
    SessionEnded() : GameError(ErrNetwork, QString()) {}
};

// Unattended play must stop at once: thrown instead of sending the next request, it ends the
// running tick like an error but is no failure (nothing is logged or postponed for it).
struct PlayStopped : std::runtime_error {
    PlayStopped() : std::runtime_error("play stopped") {}
};

// A path that cannot be evaluated on a loaded answer (a member of an undefined value, bad syntax).
struct ScriptError : std::runtime_error {
    explicit ScriptError(const QString& what) : std::runtime_error(what.toStdString()) {}
};
