#pragma once
#include <QtGlobal>
#include <vector>

struct Program;

// What a task step tells the scheduler: go on with the next step, or end the role's turn here
// (the turn ends without advancing to the next role).
enum class TaskOutcome { Continue, EndTurn };

// One row of the scheduler's task table. The table is data: each feature area contributes its
// rows next to its code, and the scheduler runs them in `order`. The task's next run is the
// role field the task list shows for it (TaskDue).
struct TaskRow {
    int order;                                   // position in the tick, 1 .. 21
    int task;                                    // task number 0 .. 20 (the task list's line)
    TaskOutcome (*run)(Program& p, quint8 role); // called after EnsureLogin when the task is due
    // Extra condition besides the tick mark and the due time (nullptr = none).
    bool (*also)(const Program& p, quint8 role) = nullptr;
    // A step of every role's turn (the quiz start): no tick mark, due time or login; `also`
    // alone decides whether it runs.
    bool everyTurn = false;
};
