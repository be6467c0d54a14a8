#include "military/ArenaTasks.h"

#include "ground/Clock.h"
#include "ground/Dates.h"
#include "military/Arena.h"
#include "military/Queues.h"
#include "military/Roster.h"
#include "program/Program.h"

TaskOutcome RunArenaTask(Program& p, quint8 role)
{
    // A roster never read tells no return at all (which would put the arena off for months).
    if (p.role(role).generalCount == 0)
        GetWjList(p, role);
    // Generals at home count as back "now": a challenge may start at that very moment.
    const double back = GetWjReturnTime(p, role, QString(), LatestReturn);
    if (back <= p.clock->now())
        ArenaChallenge(p, role);
    else
        p.role(role).ArenaDue = back + OneSecond;
    return TaskOutcome::Continue;
}

std::vector<TaskRow> ArenaTaskRows()
{
    return {
        {18, 16, RunArenaTask},
        {20, 18, [](Program& p, quint8 role) {
             RunRing(p, role);
             return TaskOutcome::Continue;
         }},
    };
}
