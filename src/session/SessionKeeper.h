#pragma once
#include <QString>
#include <QtGlobal>

struct Program;
class WinInetHttp;

// Consecutive failed login attempts after which EnsureLogin gives up with error 10002.
inline constexpr quint8 LoginAttemptLimit = 6;
// The nation every caller passes; character creation turns it into nation 1.
inline constexpr qint16 DefaultNation = 5;

// Makes the role the one live session. Returns at once when it already is; otherwise logs it
// in (stored URL first, then its channel portal), retrying while unattended play runs, and
// refreshes its player status and, unless skipRefresh, what later features registered in
// Program::PostLoginRefreshes and the role list line. Throws GameError 10002 "登录失败" on a
// transport failure or at the LoginAttemptLimit-th consecutive failed attempt.
//
// With kept sessions (Program::Sessions, on by default) a role that has logged in keeps its
// session while others are served: coming back to it is a switch that sends nothing, with the
// refreshes repeated only once they are older than SessionRefreshAge. A role logs in when it
// has no session, when a request lost it (the game ended it, or the network failed), or when
// it is idle or old beyond the policy's limits.
void EnsureLogin(Program& p, quint8 role, bool skipRefresh, qint16& nation);
void EnsureLogin(Program& p, quint8 role, bool skipRefresh = false);
// Whether EnsureLogin for the role would serve it without a login: it is the live role, or has
// a kept session to switch to.
bool SessionAtHand(const Program& p, quint8 role);

// One login attempt: GatewayUrl is non-empty afterwards on success.
void LoginRole(Program& p, quint8 role, qint16& nation);
// Re-enters the game from the role's stored URL on a fresh client.
void EnterFromStoredUrl(Program& p, quint8 role, qint16& nation);

// A game request through `http` failed: the live role's kept session is let go. True when the
// game had ended it before (its own time-out answer to the first request after a switch).
bool KeptSessionLost(Program& p, const WinInetHttp& http);
// The game answered a request through `http`: the live role's kept session was in use.
void NoteSessionAnswered(Program& p, const WinInetHttp& http);
// The role's login data changed: its next visit logs in afresh.
void ForgetKeptSession(Program& p, quint8 role);

// [UserInfo] KeepSessions (1, default: each role keeps its session; 0: one shared session),
// SessionIdleMinutes and SessionMaxHours (whole numbers of at least 1).
inline const QString KeepSessionsKey = QStringLiteral("KeepSessions");
inline const QString SessionIdleMinutesKey = QStringLiteral("SessionIdleMinutes");
inline const QString SessionMaxHoursKey = QStringLiteral("SessionMaxHours");
void LoadSessionPolicy(Program& p);
