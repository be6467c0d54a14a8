#pragma once
#include "program/TaskTable.h"

#include <QString>
#include <vector>

// When the role recruits next (task 20 "卡点刷将"): in the earliest time slot of its list still
// ahead in the game day, else at the tavern's next free refresh, whichever comes first.

// The settings a free-refresh check runs with: no slot, no refreshes, no buying, recruiting
// generals of `quality` and better.
QString FreeRefreshSettings(int quality);

struct RecruitmentPick {
    double due = 0;
    QString state;   // the settings text the run uses
    bool operator==(const RecruitmentPick&) const = default;
};
// `slots` are the role's slot texts ("12:30;5,10,6,1" and padding fields): a slot counts from
// its start (the time of day after `dayStart`) for its minutes, once a day (`lastRun` before
// its start). Slots whose time cannot be read are passed over.
RecruitmentPick ChooseNextRecruitment(const std::vector<QString>& slots, double dayStart, double lastRun, double now,
                                      double nextFreeRefresh, const QString& freeSettings);

// Sets the role's RecruitDue and RecruitState; reads the server's day first when unknown.
void PickNextRecruitment(Program& p, quint8 role);

// The scheduler's step for task 20.
TaskOutcome RunRecruitmentTask(Program& p, quint8 role);
std::vector<TaskRow> RecruitTaskRows();

// Lends the tavern's recruitment to the other areas (Program::RecruitGeneralsByArm).
void InstallRecruit(Program& p);
