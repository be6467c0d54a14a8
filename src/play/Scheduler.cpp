#include "play/Scheduler.h"

#include "ground/Clock.h"
#include "ground/Dates.h"
#include "ground/GameError.h"
#include "ground/Host.h"
#include "net/WinInetHttp.h"
#include "ops/Ops.h"
#include "play/Features.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "program/Tasks.h"
#include "program/TurnRules.h"
#include "session/PlayerStatus.h"
#include "session/SessionKeeper.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double TaskFailurePause = 10 * OneMinute;
constexpr qint16 SchedulerNation = 5;

void Login(Program& p, quint8 role)
{
    RoleTurns& turns = p.role(role).turns;
    if (!SessionAtHand(p, role))
        turns.loggedIn = true;
    qint16 nation = SchedulerNation;
    try {
        EnsureLogin(p, role, false, nation);
    } catch (const GameError& error) {
        if (error.code == ErrLogin)
            NoteLoginVisit(p, role, false);
        throw;
    }
    NoteLoginVisit(p, role, true);
    turns.pauseTold = false;
}

// Runs a step of the role's turn in its session. A kept session that the game has ended
// meanwhile shows at the step's first request: the role logs in once and the step runs again.
template <class Step>
auto InSession(Program& p, quint8 role, Step step)
{
    Login(p, role);
    try {
        return step();
    } catch (const SessionEnded&) {
        Login(p, role);
        return step();
    }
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
    InSession(p, role, [&] { RefreshQuizClock(p, role); });
}

// A task whose operation failed waits as long as a refused one (or longer, when the task put
// itself off further): the role's next turn must not send the same failing request straight
// away. One log line names the failure and the wait; a network failure has logged its own
// ("网络超时").
void NoteTaskFailure(Program& p, quint8 r, int task, const std::exception& error)
{
    if (dynamic_cast<const PlayStopped*>(&error))
        return;
    double& due = TaskDue(p.role(r), task);
    due = std::max(due, p.clock->now() + TaskFailurePause);
    const auto* game = dynamic_cast<const GameError*>(&error);
    if (game && game->code == ErrNetwork)
        return;
    const QString reason = game && !game->description.isEmpty() ? game->description : QStringLiteral("游戏的回答无法读取");
    const auto minutes = std::lround((due - p.clock->now()) / OneMinute);
    WriteLog(p, r, TaskName(task).trimmed() + QStringLiteral("：") + reason + QStringLiteral("，%1分钟后再试").arg(minutes));
}

bool EveryTickedRoleLoginPaused(const Program& p)
{
    const double now = p.clock->now();
    for (int n = 1; n <= p.RoleCount; ++n)
        if (p.RoleTicked[static_cast<size_t>(n)] && !LoginPaused(p.Roles[static_cast<size_t>(n)].turns, now))
            return false;
    return true;
}

// A failed login (or a transport failure: the role's proxy may be down) rests that role alone;
// only when every ticked role has failed so does play as a whole.
void PauseRole(Program& p, quint8 r)
{
    RoleTurns& turns = p.role(r).turns;
    NoteFailedLogin(turns, p.clock->now());
    WriteLog(p, r, QStringLiteral("登录失败，本帐号暂停到") + FormatGeneralDate(turns.restUntil) + QStringLiteral("，其他帐号继续"));
    if (EveryTickedRoleLoginPaused(p)) {
        p.PauseUntil = p.clock->now() + LoginFailurePause;
        const QString pause = QStringLiteral("多次登录失败，等待10分钟后继续！") + FormatGeneralDate(p.PauseUntil);
        WriteLog(p, 0, pause);
        Notify(p, pause);
    } else if (!turns.pauseTold) {
        turns.pauseTold = true;
        NoteRolePaused(p, r, turns.restUntil);
    }
}

// The role's turn ended in an error: it rests (a failed login longer), and the next role gets
// the next tick.
void NoteTurnFailure(Program& p, quint8 r, const std::exception& error)
{
    const auto* game = dynamic_cast<const GameError*>(&error);
    if ((game && game->code == ErrLogin) || (p.Http && p.Http->IsTimeOut == 2))
        PauseRole(p, r);
    else
        NoteFailedTurn(p.role(r).turns, p.clock->now());
    p.LoginFailures = 0;
}

// Role 1's quiz clock is kept in every role's turn; a role 1 that fails must not end the
// turns of the others.
void RefreshRoleOneQuizClock(Program& p, quint8 r)
{
    if (r == 1 || !p.RoleTicked[1] || Resting(p.role(1).turns, p.clock->now()))
        return;
    try {
        RefreshQuizClockIfStale(p, 1);
    } catch (const PlayStopped&) {
        throw;
    } catch (const std::exception& error) {
        NoteTurnFailure(p, 1, error);
    }
}

// Runs the role's due tasks in table order. False when a step ended the turn early.
bool RunDueTasks(Program& p, quint8 r, const std::vector<TaskRow>& table)
{
    RefreshQuizClockIfStale(p, r);
    RefreshRoleOneQuizClock(p, r);
    for (const TaskRow& row : table) {
        if (!row.everyTurn && !GetDoTask(p, r, static_cast<quint8>(row.task)))
            continue;
        if (!row.everyTurn && !(TaskDue(p.role(r), row.task) < p.clock->now()))
            continue;
        if (row.also && !row.also(p, r))
            continue;
        TaskOutcome outcome = TaskOutcome::Continue;
        try {
            // A step of every turn needs no login.
            outcome = row.everyTurn ? row.run(p, r) : InSession(p, r, [&] { return row.run(p, r); });
        } catch (const std::exception& error) {
            NoteTaskFailure(p, r, row.task, error);
            throw;   // the role's turn ends here
        }
        if (outcome == TaskOutcome::EndTurn)
            return false;
    }
    return true;
}

// The ticked role the tick serves: CycleRole, or the next one that is not resting; 0 when
// every ticked role rests.
qint16 RoleToServe(const Program& p)
{
    const double now = p.clock->now();
    qint16 r = p.CycleRole;
    do {
        if (!Resting(p.Roles[static_cast<size_t>(r)].turns, now))
            return r;
        r = NextRole(p, r);
    } while (r != p.CycleRole && r != 0);
    return 0;
}

void EndOfTick(Program& p)
{
    // A login that failed without an error (play was stopping) has nothing left to pause.
    p.LoginFailures = 0;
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
    const qint16 serve = RoleToServe(p);
    if (serve == 0)
        return;   // every ticked role rests after failed turns
    p.CycleRole = serve;
    const auto r = static_cast<quint8>(p.CycleRole);
    p.role(r).turns.loggedIn = false;
    try {
        const bool done = RunDueTasks(p, r, table);
        NoteTurnDone(p.role(r).turns);
        if (done) {
            p.host->refreshTaskView();
            p.CycleRole = NextRole(p, p.CycleRole);
            if (p.CycleRole == 0) {
                p.host->pressStart();
                return;
            }
        }
    } catch (const PlayStopped&) {
        // Play stops; nothing failed.
    } catch (const std::exception& error) {
        // The role's turn ends here and it rests a while; the next role gets the next tick.
        NoteTurnFailure(p, r, error);
        p.CycleRole = NextRole(p, p.CycleRole);
    }
    EndOfTick(p);
}
