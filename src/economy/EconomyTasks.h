#pragma once
#include "program/TaskTable.h"

#include <vector>

#include <QtGlobal>

struct Program;
struct RoleRecord;

// The economy's rows of the scheduler's task table.
std::vector<TaskRow> EconomyTaskRows();

// Task 2: the building list, then the next construction when a slot is free. A role whose
// task list ends in "V1" only wants one construction started: it is then taken out of the
// cycle and its turn ends.
TaskOutcome RunConstructionTask(Program& p, quint8 role);

// Registers the buildings and backpack refreshes of every login, and the backpack as the
// source of action-point items.
void InstallEconomy(Program& p);
