#pragma once
#include "ground/Dates.h"
#include "store/RoleRecord.h"

// How long a role whose turn failed rests, so that a broken or flaky account cannot take every
// tick: a backoff that doubles with each failed turn in a row (30 s, 1 min, 2 min ... at most
// 10 min), and no sooner than an hour after the first of its last few logins for failed turns.
inline constexpr double FirstTurnBackoff = 30 * OneSecond;
inline constexpr double LongestTurnBackoff = 10 * OneMinute;
inline constexpr int FailedTurnLoginsPerHour = 6;
// A role whose login failed rests this long (the others play on).
inline constexpr double LoginFailurePause = 10 * OneMinute;

// A turn of the role ended in an error that was not a failed login.
void NoteFailedTurn(RoleTurns& turns, double now);
// The role's login failed: it rests until now + LoginFailurePause.
void NoteFailedLogin(RoleTurns& turns, double now);
// A turn of the role ran to its end.
void NoteTurnDone(RoleTurns& turns);

inline bool Resting(const RoleTurns& turns, double now) { return turns.restUntil > now; }
inline bool LoginPaused(const RoleTurns& turns, double now) { return turns.loginPaused && Resting(turns, now); }
