#pragma once
#include "program/TaskTable.h"

#include <vector>

struct Program;

// The whole task table in order: every feature area's rows.
std::vector<TaskRow> TaskTable();

// The feature areas' part of start-up: the refreshes every login runs and the hooks between
// features. Called once, before play or the window starts.
void InstallFeatures(Program& p);
