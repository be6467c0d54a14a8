/*
 * Builds the JSON state for the page and carries out its actions on the program. WebState()
 * extends the status report role by role and task by task. The action functions test their
 * conditions in order, change Program and answer with a WebReply: 404 for an unknown role or task,
 * 409 for what the present state does not allow. Nothing here takes a lock, so it depends on being
 * called on the program's thread.
 */
#include "web/WebPlay.h"

#include "ground/Clock.h"
#include "ground/Dates.h"
#include "ground/Host.h"
#include "ops/PlayStatus.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "program/Tasks.h"
#include "quiz/Quiz.h"

#include <QCoreApplication>
#include <QJsonArray>

namespace {
WebReply Ok(const QString& message) { return {200, {{QStringLiteral("ok"), true}, {QStringLiteral("message"), message}}}; }
WebReply Refused(int status, const QString& error) { return {status, {{QStringLiteral("error"), error}}}; }

bool AnyRoleTicked(const Program& p)
{
    // RoleTicked is indexed by the role number itself, which starts at 1; slot 0 is not looked at.
    for (int n = 1; n <= p.RoleCount; ++n)
        if (p.RoleTicked[static_cast<size_t>(n)])
            return true;
    return false;
}

QString RoleCaption(Program& p, int n)
{
    const RoleRecord& r = p.role(n);
    return QStringLiteral("【%1】%2.%3").arg(r.GameServer).arg(n).arg(r.GamePlayerName.isEmpty() ? r.GameUser : r.GamePlayerName);
}

bool IsRole(const Program& p, int n) { return n >= 1 && n <= p.RoleCount; }
}

qint64 EpochMs(double days) { return FromOleDate(days).toMSecsSinceEpoch(); }

// The order of the tests sets the priority: a program that is not running is never shown as
// paused, and an active quiz hides a pause. A PauseUntil that has passed counts as running.
QString PlayState(const Program& p)
{
    if (!p.Running)
        return p.SchedulerIdle ? QStringLiteral("stopped") : QStringLiteral("stopping");
    if (p.Quiz.active)
        return QStringLiteral("quiz");
    return p.PauseUntil > p.clock->now() ? QStringLiteral("paused") : QStringLiteral("running");
}

QJsonObject WebState(Program& p)
{
    QJsonObject state = StatusReport(p, PlayStatusJson(p), QCoreApplication::applicationPid());
    const double now = p.clock->now();
    const QDateTime clock = FromOleDate(now);
    // Qt's JSON arrays and objects are read out here as copies. Each changed task, task list and
    // role therefore has to be written back into its container, from the inside out, or the
    // additions are lost.
    QJsonArray roles = state.value(QStringLiteral("roles")).toArray();
    for (qsizetype i = 0; i < roles.size(); ++i) {
        QJsonObject role = roles[i].toObject();
        const int n = role.value(QStringLiteral("role")).toInt();
        QJsonArray tasks = role.value(QStringLiteral("tasks")).toArray();
        for (qsizetype k = 0; k < tasks.size(); ++k) {
            QJsonObject task = tasks[k].toObject();
            const int t = task.value(QStringLiteral("task")).toInt();
            const double due = TaskDue(p.role(n), t);
            // 0 stands for due now and is passed on as it is; converted as a date it would land in
            // 1899.
            task.insert(QStringLiteral("next_ms"), due == 0 ? 0 : EpochMs(due));
            // Matches the refusal of QuizTask in RunTaskNowFromWeb().
            task.insert(QStringLiteral("can_run"), t != QuizTask);
            tasks[k] = task;
        }
        role.insert(QStringLiteral("tasks"), tasks);
        role.insert(QStringLiteral("ticked"), bool(p.RoleTicked[static_cast<size_t>(n)]));
        roles[i] = role;
    }
    state.insert(QStringLiteral("roles"), roles);
    state.insert(QStringLiteral("state"), PlayState(p));
    state.insert(QStringLiteral("paused_until_ms"), p.PauseUntil > now ? EpochMs(p.PauseUntil) : 0);
    state.insert(QStringLiteral("server_time"), clock.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    state.insert(QStringLiteral("server_ms"), clock.toMSecsSinceEpoch());
    // offsetFromUtc() is in seconds: 28800 for UTC+8 becomes 480 minutes.
    state.insert(QStringLiteral("server_utc_offset_minutes"), clock.offsetFromUtc() / 60);
    return state;
}

// Works on its own copy, so the caller's state keeps its clock. A new field that moves with the
// clock has to be listed here too, or two otherwise equal states would differ.
QJsonObject WithoutClock(QJsonObject state)
{
    for (const char* key : {"updated", "server_time", "server_ms"})
        state.remove(QLatin1String(key));
    return state;
}

WebReply StartPlayFromWeb(Program& p, const PlayControl& control)
{
    // A repeated start is answered as a success and changes nothing.
    if (p.Running)
        return Ok(QStringLiteral("正在挂机"));
    if (!AnyRoleTicked(p))
        return Refused(409, QStringLiteral("没有勾选的角色：请先勾选要挂机的角色"));
    // Logged before start() is called, so the line stands ahead of anything starting may log, and
    // it stays there when the start is refused.
    WriteLog(p, 0, QStringLiteral("网页操作：开始挂机"));
    const QString refusal = control.start();
    if (!refusal.isEmpty())
        return Refused(409, refusal);
    return Ok(QStringLiteral("已开始挂机"));
}

WebReply StopPlayFromWeb(Program& p, const PlayControl& control)
{
    if (!p.Running)
        return Ok(p.SchedulerIdle ? QStringLiteral("挂机已停止") : QStringLiteral("正在停止挂机"));
    const QString refusal = control.stop();
    if (!refusal.isEmpty())
        return Refused(409, refusal);
    WriteLog(p, 0, QStringLiteral("网页操作：停止挂机"));
    // SchedulerIdle is read after stop(), so the answer tells whether play has already ended or a
    // tick is still finishing.
    return Ok(p.SchedulerIdle ? QStringLiteral("挂机已停止") : QStringLiteral("正在停止挂机：当前的请求完成后停止"));
}

WebReply TickRoleFromWeb(Program& p, int role, bool ticked)
{
    if (!IsRole(p, role))
        return Refused(404, QStringLiteral("没有第 %1 个角色").arg(role));
    // Only a real change reaches the host and the log; repeating the same tick still gets a
    // success.
    if (p.RoleTicked[static_cast<size_t>(role)] != ticked) {
        p.RoleTicked[static_cast<size_t>(role)] = ticked;
        p.host->setRoleTicked(role, ticked);
        WriteLog(p, static_cast<quint8>(role), ticked ? QStringLiteral("网页操作：勾选挂机") : QStringLiteral("网页操作：取消勾选"));
    }
    return Ok(RoleCaption(p, role) + (ticked ? QStringLiteral(" 已勾选") : QStringLiteral(" 已取消勾选")));
}

WebReply RunTaskNowFromWeb(Program& p, int role, int task)
{
    if (!IsRole(p, role))
        return Refused(404, QStringLiteral("没有第 %1 个角色").arg(role));
    // Both numbers are checked before they are used to look up a name, a due time or a tick.
    if (task < 0 || task >= TaskCount)
        return Refused(404, QStringLiteral("没有这个任务"));
    const QString name = QStringLiteral("“%1”").arg(TaskName(task).trimmed());
    if (!TaskTicked(p.role(role).TaskList, task))
        return Refused(409, name + QStringLiteral("没有勾选，不会执行"));
    if (task == QuizTask)
        return Refused(409, QStringLiteral("文策天下按活动时间开始，不能立即执行"));
    if (!p.RoleTicked[static_cast<size_t>(role)])
        return Refused(409, RoleCaption(p, role) + QStringLiteral(" 没有勾选挂机：请先勾选它"));
    // TaskDue() gives access to the stored time, so this changes the role's record. All refusals
    // come before it, which leaves the schedule untouched when one applies.
    TaskDue(p.role(role), task) = 0;
    // Between ticks the cycle may go straight to the role; during one, the tick's own advance
    // would skip it.
    if (p.Running && p.SchedulerIdle)
        p.CycleRole = static_cast<qint16>(role);
    p.host->refreshTaskView();
    WriteLog(p, static_cast<quint8>(role), QStringLiteral("网页操作：立即执行") + name);
    const QString when = !p.Running        ? QStringLiteral("将在开始挂机后执行")
                         : p.Quiz.active ? QStringLiteral("将在文策天下结束后、轮到该角色时执行")
                                         : QStringLiteral("将在轮到该角色时执行");
    return Ok(name + when);
}
