#pragma once
#include <QtGlobal>

struct Program;

// Consecutive failed login attempts after which EnsureLogin gives up with error 10002.
inline constexpr quint8 LoginAttemptLimit = 6;
// The nation every caller passes; character creation turns it into nation 1.
inline constexpr qint16 DefaultNation = 5;

// Makes the role the one live session. Returns at once when it already is; otherwise logs it
// in (stored URL first, then its channel portal), retrying while unattended play runs, and
// refreshes its player status and, unless skipRefresh, what later features registered in
// Program::PostLoginRefreshes and the role list line. Throws GameError 10002 "登录失败" on a
// transport failure or at the LoginAttemptLimit-th consecutive failed attempt.
void EnsureLogin(Program& p, quint8 role, bool skipRefresh, qint16& nation);
void EnsureLogin(Program& p, quint8 role, bool skipRefresh = false);

// One login attempt: GatewayUrl is non-empty afterwards on success.
void LoginRole(Program& p, quint8 role, qint16& nation);
// Re-enters the game from the role's stored URL on a fresh client.
void EnterFromStoredUrl(Program& p, quint8 role, qint16& nation);
