#pragma once
#include <vector>

#include <QtGlobal>

struct Program;
struct RoleRecord;

// The economy's rows of the scheduler's task table, and its part of every login.
struct EconomyTaskRow {
    quint8 task;                       // number in the task list (0..20)
    quint8 order;                      // step of the scheduler's turn (1 = first)
    double& (*due)(RoleRecord&);       // the role field holding the task's next run
    // Runs the task for a logged-in role. Returns whether it acted; for task 2 that means a
    // construction was attempted (the turn ends there for a role whose task list ends "V1").
    bool (*run)(Program&, quint8 role);
};

std::vector<EconomyTaskRow> EconomyTaskRows();

// Task 2: the building list, then the next construction when a slot is free.
bool RunConstructionTask(Program& p, quint8 role);

// Registers the buildings and backpack refreshes of every login, and the backpack as the
// source of action-point items.
void InstallEconomy(Program& p);
