/*
 * Sets how long a role rests after a failed turn or login, in the RoleTurns the caller keeps. The
 * count of failed turns grows until NoteTurnDone clears it, while the noted login times outlast a
 * good turn.
 */
#include "program/TurnRules.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double OneHour = 60 * OneMinute;

void ForgetLoginsBefore(RoleTurns& turns, double time)
{
    auto& logins = turns.failedLogins;
    logins.erase(logins.begin(), std::find_if(logins.begin(), logins.end(), [time](double t) { return t >= time; }));
}
}

void NoteFailedTurn(RoleTurns& turns, double now)
{
    if (turns.failedTurns < 255)
        ++turns.failedTurns;
    // The sixth failure in a row gives 30 s * 32 = 16 min, cut to 10.
    const double backoff = std::min(LongestTurnBackoff, FirstTurnBackoff * std::ldexp(1.0, std::min(turns.failedTurns - 1, 16)));
    double rest = now + backoff;
    ForgetLoginsBefore(turns, now - OneHour);
    if (turns.loggedIn)
        turns.failedLogins.push_back(now);
    // With six logins noted, the first 20 min ago, the role rests at least 40 min more.
    if (static_cast<int>(turns.failedLogins.size()) >= FailedTurnLoginsPerHour)
        rest = std::max(rest, turns.failedLogins.front() + OneHour);
    turns.restUntil = rest;
    turns.loginPaused = false;
}

void NoteFailedLogin(RoleTurns& turns, double now)
{
    turns.restUntil = now + LoginFailurePause;
    turns.loginPaused = true;
}

void NoteTurnDone(RoleTurns& turns)
{
    turns.failedTurns = 0;
    turns.loginPaused = false;
}
