#pragma once
#include "program/TaskTable.h"

#include <QtGlobal>
#include <vector>

struct Program;

// The academy ("书院"): its technology table and the research it runs.

// Reads the academy and every technology into the role record; a running research puts
// ResearchDue at its end. False when the game answered without the academy (refused): that is
// logged and the task comes back in 30 minutes. Throws std::out_of_range when the building list
// gives no academy slot.
bool RefreshAcademy(Program& p, quint8 role);
// Starts the technology ChooseResearch picks; true when the game accepted it (the table is then
// read again, so ResearchDue is the end of the new research).
bool StartResearch(Program& p, quint8 role);

// Task 3: the academy, then a new research when none is running.
std::vector<TaskRow> ResearchTaskRows();
