#pragma once
#include <vector>

#include <QtGlobal>

struct Program;
struct RoleRecord;

// The economy's rows of the scheduler's task table, and its part of every login.
struct EconomyTaskRow {
    int order;                                   // step of the scheduler's turn, 1 .. 21
    int task;                                    // number in the task list, 0 .. 20
    double (*due)(const RoleRecord& role);       // the role's next run of this task; 0 = now
    // Runs the task for a logged-in role; true when the role's turn ends here.
    bool (*run)(Program& p, quint8 role);
};

std::vector<EconomyTaskRow> EconomyTaskRows();

// Task 2: the building list, then the next construction when a slot is free. A role whose
// task list ends in "V1" only wants one construction started: it is then taken out of the
// cycle and its turn ends (true).
bool RunConstructionTask(Program& p, quint8 role);

// Registers the buildings and backpack refreshes of every login, and the backpack as the
// source of action-point items.
void InstallEconomy(Program& p);
