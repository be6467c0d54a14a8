#pragma once
#include "program/TaskTable.h"

#include <vector>

// The arena's and the ring's rows of the scheduler's task table.
std::vector<TaskRow> ArenaTaskRows();

// Task 16 waits for every general to be home: the challenge runs once the last busy one is
// back, otherwise the task is due a second after that return. The roster is read first when it
// never was.
TaskOutcome RunArenaTask(Program& p, quint8 role);
