// The one place that knows every feature area: their task rows and their start-up hooks.
#include "play/Features.h"

#include "economy/EconomyTasks.h"
#include "economy/Research.h"
#include "military/ArenaTasks.h"
#include "military/Equipment.h"
#include "military/MilitaryTasks.h"
#include "program/TaskTable.h"
#include "quiz/Quiz.h"
#include "recruit/RecruitSchedule.h"
#include "social/QuestTasks.h"
#include "social/SocialTasks.h"

#include <algorithm>

std::vector<TaskRow> TaskTable()
{
    std::vector<TaskRow> rows = EconomyTaskRows();
    for (auto more : {ResearchTaskRows, SocialTaskRows, QuizTaskRows, QuestTaskRows, MilitaryTaskRows, ArenaTaskRows,
                      RecruitTaskRows})
        for (const TaskRow& row : more())
            rows.push_back(row);
    std::stable_sort(rows.begin(), rows.end(), [](const TaskRow& a, const TaskRow& b) { return a.order < b.order; });
    return rows;
}

void InstallFeatures(Program& p)
{
    InstallEconomy(p);
    InstallEquipment(p);   // after the economy: the contribution is read last at a login
    InstallRecruit(p);
}
