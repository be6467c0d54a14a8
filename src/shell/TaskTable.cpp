#include "shell/TaskTable.h"

#include <algorithm>

std::vector<TaskRow> TaskTable()
{
    std::vector<TaskRow> rows;
    // Each feature area adds its rows here.
    std::stable_sort(rows.begin(), rows.end(), [](const TaskRow& a, const TaskRow& b) { return a.order < b.order; });
    return rows;
}
