/*
 * Supplies the scheduler's expedition row: a condition that reads only stored role data, and a run
 * that works in a fixed order.
 */
#include "military/MilitaryTasks.h"

#include "economy/Buildings.h"
#include "military/Expedition.h"
#include "military/Roster.h"
#include "program/Program.h"
#include "session/PlayerStatus.h"

namespace {

constexpr qint16 ArenaChallengeRunning = 1;

bool HasQueueAndNoArenaChallenge(const Program& p, quint8 role)
{
    const RoleRecord& r = p.Roles[role];
    return r.ArenaState != ArenaChallengeRunning && r.ChuZhengCount != 0;
}

TaskOutcome RunExpeditions(Program& p, quint8 role)
{
    // The roster comes first because the engine picks its generals from it.
    GetWjList(p, role);
    DoChuZheng(p, role);
    RefreshBuildings(p, role);
    RefreshPlayerStatus(p, role);
    return TaskOutcome::Continue;
}

}  // namespace

std::vector<TaskRow> MilitaryTaskRows() { return {{9, 4, RunExpeditions, HasQueueAndNoArenaChallenge}}; }
