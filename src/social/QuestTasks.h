#pragma once
#include "program/TaskTable.h"

#include <vector>

// The quests' row of the scheduler's task table: task 14 "自动君主任务".
std::vector<TaskRow> QuestTaskRows();
