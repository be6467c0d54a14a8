#pragma once
#include "program/TaskTable.h"

#include <QtGlobal>
#include <vector>

struct Program;

// The scheduler: one tick of the 500 ms play timer serves one ticked role.
inline constexpr int SchedulerIntervalMs = 500;

void SchedulerTick(Program& p);
// The same tick over a given task table (tests give their own rows).
void SchedulerTick(Program& p, const std::vector<TaskRow>& table);

// The next ticked role after start, wrapping from RoleCount to 1 and ending with start itself;
// 0 when no role is ticked.
qint16 NextRole(const Program& p, qint16 start);
