#pragma once
#include "program/TaskTable.h"

#include <vector>

// The military's row of the scheduler's task table: task 4 "出征", run when the role's military
// due time has passed, it has queue entries and no arena challenge is running. The roster is
// read, the expedition engine runs the due entries, then the buildings and the player status
// are read again (the expeditions spend copper, food and action points).
std::vector<TaskRow> MilitaryTaskRows();
