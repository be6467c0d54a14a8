/*
 * Hooks the lord quest run into the scheduler; its outcome lets the turn go on.
 */
#include "social/QuestTasks.h"

#include "social/Quests.h"

namespace {
TaskOutcome RunLordQuests(Program& p, quint8 role)
{
    DoLordQuests(p, role);
    return TaskOutcome::Continue;
}
}  // namespace

std::vector<TaskRow> QuestTaskRows() { return {{16, 14, RunLordQuests}}; }
