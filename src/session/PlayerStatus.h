#pragma once
#include <QString>

struct Program;

// The live role's player status: action points, nation (stored when it changed) and
// prestige. Below the AutoExecution threshold one item of its list is used through
// Program::UseItemForExecution, once a backpack feature provides it, and the action points
// are read again.
void RefreshPlayerStatus(Program& p, quint8 role);

// When the role's server day began and when its next quiz starts (noon server time), from the
// Date header of a quiz state request. Without a readable server time the day starts now.
void RefreshQuizClock(Program& p, quint8 role);

// The action-point threshold of an AutoExecution text: the number at its start ("50;回生丹"
// gives 50; none gives 0).
double ExecutionThreshold(const QString& autoExecution);
