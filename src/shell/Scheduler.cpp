#include "shell/Scheduler.h"

#include "shell/Clock.h"
#include "shell/Dates.h"
#include "shell/GameError.h"
#include "shell/Host.h"
#include "shell/Program.h"
#include "shell/TaskTable.h"
#include "shell/Tasks.h"
#include "net/ActivityLog.h"
#include "net/WinInetHttp.h"
#include "ops/Ops.h"
#include "session/PlayerStatus.h"
#include "session/SessionKeeper.h"

#include <algorithm>

namespace {
constexpr double LoginFailurePause = 10 * OneMinute;
constexpr double TaskFailurePause = 10 * OneMinute;
constexpr qint16 SchedulerNation = 5;

// Reports a success or an ErrLogin failure to NoteLoginVisit; other exceptions pass through
// without a note.
void Login(Program& p, quint8 role)
{
    qint16 nation = SchedulerNation;
    try {
        EnsureLogin(p, role, false, nation);
    } catch (const GameError& error) {
        if (error.code == ErrLogin)
            NoteLoginVisit(p, role, false);
        throw;
    }
    NoteLoginVisit(p, role, true);
}

// In the minute before the quiz the start stays "under a minute away" however often it is read:
// one reading a minute is enough, or every role's turn would log the role in to read it again.
bool QuizClockStale(const RoleRecord& role, double now)
{
    if (now - role.QuizClockReadAt < OneMinute)
        return false;
    return role.ServerDayStart < now - 1.0 || role.QuizStart < now + OneMinute;
}

void RefreshQuizClockIfStale(Program& p, quint8 role)
{
    if (!QuizClockStale(p.role(role), p.clock->now()))
        return;
    Login(p, role);
    RefreshQuizClock(p, role);
}

// A task whose operation failed waits as long as a refused one: the next tick serves the same
// role again and must not send the same failing request straight away. One log line names
// the failure; a network failure has logged its own ("网络超时").
void NoteTaskFailure(Program& p, quint8 r, int task, const std::exception& error)
{
    // A requested stop is no failure of the task, so its due time stays as it was.
    if (dynamic_cast<const PlayStopped*>(&error))
        return;
    double& due = TaskDue(p.role(r), task);
    // Moves the due time only later: an overdue task goes to now plus 10 minutes, while one
    // already set 30 minutes ahead stays there.
    due = std::max(due, p.clock->now() + TaskFailurePause);
    const auto* game = dynamic_cast<const GameError*>(&error);
    if (game && game->code == ErrNetwork)
        return;
    const QString reason = game && !game->description.isEmpty() ? game->description : QStringLiteral("游戏的回答无法读取");
    WriteLog(p, r, TaskName(task).trimmed() + QStringLiteral("：") + reason + QStringLiteral("，10分钟后再试"));
}

// Runs the role's due tasks in table order. False when a step ended the turn early.
bool RunDueTasks(Program& p, quint8 r, const std::vector<TaskRow>& table)
{
    RefreshQuizClockIfStale(p, r);
    // This can log in role 1 during another role's turn; the Login before each timed row below
    // asks for r again.
    if (p.RoleTicked[1])
        RefreshQuizClockIfStale(p, 1);
    for (const TaskRow& row : table) {
        // Rows marked everyTurn bypass the task switch, the due time and the login, but still obey
        // their also condition.
        if (!row.everyTurn && !GetDoTask(p, r, static_cast<quint8>(row.task)))
            continue;
        if (!row.everyTurn && !(TaskDue(p.role(r), row.task) < p.clock->now()))
            continue;
        if (row.also && !row.also(p, r))
            continue;
        // Outside the try block, so a failed login ends the turn without postponing the task.
        if (!row.everyTurn)
            Login(p, r);
        TaskOutcome outcome = TaskOutcome::Continue;
        try {
            outcome = row.run(p, r);
        } catch (const std::exception& error) {
            NoteTaskFailure(p, r, row.task, error);
            throw;   // the role's turn ends here
        }
        if (outcome == TaskOutcome::EndTurn)
            return false;
    }
    return true;
}

void EndOfTick(Program& p)
{
    // Without a client the outcome counts as 0, and only LoginFailures can start the pause. The
    // counter is cleared so that one series of failures causes one pause.
    const int outcome = p.Http ? p.Http->IsTimeOut : 0;
    if (p.LoginFailures != 0 || outcome == 2) {
        p.LoginFailures = 0;
        p.PauseUntil = p.clock->now() + LoginFailurePause;
        const QString pause = QStringLiteral("多次登录失败，等待10分钟后继续！") + FormatGeneralDate(p.PauseUntil);
        WriteLog(p, 0, pause);
        Notify(p, pause);
    }
    p.host->setStatusLabel(3, QString::number(p.clock->tickCount() - p.TickStart));
}
}

qint16 NextRole(const Program& p, qint16 start)
{
    if (p.RoleCount <= 0)
        return 0;
    if (start < 1 || start > p.RoleCount)
        start = p.RoleCount;   // the role list shrank under the cycle
    qint16 i = start;
    // Steps before it tests, so start itself comes last. With 3 roles of which 1 and 3 are ticked,
    // start 1 passes 2 and gives 3, and start 3 wraps to 1.
    do {
        i = (i >= p.RoleCount) ? 1 : static_cast<qint16>(i + 1);
    } while (!p.RoleTicked[static_cast<size_t>(i)] && i != start);
    return p.RoleTicked[static_cast<size_t>(i)] ? i : 0;
}

void SchedulerTick(Program& p)
{
    static const std::vector<TaskRow> table = TaskTable();
    SchedulerTick(p, table);
}

void SchedulerTick(Program& p, const std::vector<TaskRow>& table)
{
    // Comes before the guard, so it also runs while a tick is busy or play is paused.
    TickOps(p);
    if (!p.SchedulerIdle || p.PauseUntil > p.clock->now())
        return;
    SchedulerBusy busy(p);
    p.TickStart = p.clock->tickCount();
    if (p.CycleRole == 0)
        p.CycleRole = 1;
    if (p.CycleRole > p.RoleCount || !p.RoleTicked[static_cast<size_t>(p.CycleRole)]) {
        p.CycleRole = NextRole(p, p.CycleRole);
        if (p.CycleRole == 0) {
            p.host->pressStart();
            return;
        }
    }
    const auto r = static_cast<quint8>(p.CycleRole);
    try {
        if (RunDueTasks(p, r, table)) {
            p.host->refreshTaskView();
            p.CycleRole = NextRole(p, p.CycleRole);
            if (p.CycleRole == 0) {
                p.host->pressStart();
                return;
            }
        }
    } catch (const std::exception&) {
        // The role's turn ends here; the next tick serves the same role again.
    }
    EndOfTick(p);
}
