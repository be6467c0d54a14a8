#pragma once
// The scheduler's turns of one economy task for the fixture's role, which has that task alone
// ticked and a fresh quiz clock: how often a request of the task goes out over the turns.
#include "support/GameWorld.h"

#include "economy/EconomyTasks.h"
#include "play/Scheduler.h"
#include "program/Tasks.h"

class TaskTurns {
public:
    TaskTurns(GameWorld& w, int task, const char* request) : w_(w), request_(QString::fromLatin1(request))
    {
        w.role.TaskList = QString(TaskCount, QLatin1Char('0'));
        w.role.TaskList[task] = QLatin1Char('1');
        w.role.ServerDayStart = w.p.clock->now();
        w.role.QuizStart = w.p.clock->now() + 1;
        w.p.RoleTicked[w.R] = true;
        for (const TaskRow& row : EconomyTaskRows())
            if (row.task == task)
                rows_.push_back(row);
    }
    // A turn `minutesLater` than the last; the requests sent so far.
    qsizetype operator()(int minutesLater)
    {
        w_.tp.clock.advanceMs(qint64(minutesLater) * 60 * 1000);
        SchedulerTick(w_.p, rows_);
        return w_.bodiesWith(request_).size();
    }

private:
    GameWorld& w_;
    QString request_;
    std::vector<TaskRow> rows_;
};
