#pragma once
#include <QString>
#include <vector>

struct Program;
struct RoleRecord;

// The tasks a role can have ticked, numbered in the order of the task list (0 收资源 .. 20 卡点刷将).
inline constexpr int TaskCount = 21;

// The task's name as its task-list line begins: padded with blanks to 12 display columns.
QString TaskName(int task);

// The role field that holds the task's next run (0 = due now).
double& TaskDue(RoleRecord& role, int task);
double TaskDue(const RoleRecord& role, int task);

// Task k is ticked when the (k+1)-th character of the TaskList text is a digit other than 0;
// a missing character counts as not ticked.
bool TaskTicked(const QString& taskList, int task);
bool GetDoTask(const Program& p, quint8 role, quint8 task);

// The digit of a trailing "V" marker ("…V3" gives "3"), shown in the role list; else empty.
QString TaskListMarker(const QString& taskList);

// The TaskList text of a set of check marks: "1" for a ticked task, "0" otherwise.
QString TaskListText(const std::vector<bool>& ticked);

// The question the task copy asks: the names of the ticked roles, then whether to give them
// all the same task list.
QString TaskCopyQuestion(const Program& p);
// Gives every ticked role the TaskList text and writes it to its section (one file write).
// Returns the number of roles changed.
int CopyTaskList(Program& p, const QString& taskList);
