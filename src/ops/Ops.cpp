/*
 * Runs the housekeeping around play: webhook notices, the status file and the daily pruning of
 * logs. InstallOps creates the shared Ops state, TickOps then keeps it going from the scheduler's
 * tick, and FinishOps closes it down. Failures on the webhook's thread are only collected there;
 * LogWebhookFailures moves them into the activity log on the caller's thread. Without Ops or a
 * webhook, Notify returns at once.
 */
#include "ops/Ops.h"

#include "ground/Clock.h"
#include "ground/Dates.h"
#include "ops/LogRetention.h"
#include "ops/PlayStatus.h"
#include "ops/Webhook.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "program/Settings.h"

#include <QSysInfo>
#include <cmath>

// Defined here because the unique_ptr member needs the complete Webhook type to delete it, and the
// header only declares it.
Ops::~Ops() = default;

namespace {
void LogWebhookFailures(Program& p)
{
    if (p.ops && p.ops->webhook)
        for (const QString& line : p.ops->webhook->takeFailures())
            WriteLog(p, 0, line);
}

void PruneLogsOnce(Program& p)
{
    Ops& ops = *p.ops;
    const double today = std::floor(p.clock->now());
    if (today == ops.prunedDay)
        return;
    // Set before the work, so files that fail are tried again on the next day, not on every tick.
    ops.prunedDay = today;
    const LogPruning done = PruneDailyLogs(p.dataDir(), today, ops.keepLogDays);
    if (done.compressed + done.removed + done.failed > 0)
        WriteLog(p, 0, QStringLiteral("旧日志：压缩 %1 个，删除 %2 个（保留 %3 天）%4")
                           .arg(done.compressed)
                           .arg(done.removed)
                           .arg(ops.keepLogDays)
                           .arg(done.failed ? QStringLiteral("，%1 个无法处理").arg(done.failed) : QString()));
}

void WriteStatus(Program& p)
{
    // Taken before the attempt, so a failed write also waits the full interval before the next
    // one.
    p.ops->statusWritten = p.clock->now();
    if (!WritePlayStatus(p))
        TellWriteFailure(p, PlayStatusPath(p), QStringLiteral("'quillmoor status' does not see this play"));
}
}

void InstallOps(Program& p)
{
    p.ops = std::make_shared<Ops>();
    Ops& ops = *p.ops;
    ops.sender = QStringLiteral("Quillmoor@") + QSysInfo::machineHostName();
    // A negative setting becomes 0, which keeps the logs for ever.
    ops.keepLogDays = std::max(0, ReadIniInt32(p, UserInfoSection, LogKeepDaysKey, Ops::DefaultKeepLogDays));
    const QString url = ReadIniSecret(p, UserInfoSection, WebhookUrlKey).trimmed();
    if (!url.isEmpty()) {
        const QString problem = Webhook::UrlProblem(url);
        if (problem.isEmpty())
            ops.webhook = std::make_unique<Webhook>(url);
        else
            p.warn(QStringLiteral("通知已关闭：") + problem);
    }
    // Both calls dereference p.ops, and pruning uses keepLogDays, so they come after the settings
    // are read.
    PruneLogsOnce(p);
    WriteStatus(p);
}

void TickOps(Program& p)
{
    if (!p.ops)
        return;
    LogWebhookFailures(p);
    PruneLogsOnce(p);
    if (p.clock->now() - p.ops->statusWritten >= Ops::StatusEverySeconds * OneSecond)
        WriteStatus(p);
}

void Notify(Program& p, const QString& text)
{
    if (!p.ops || !p.ops->webhook)
        return;
    LogWebhookFailures(p);
    p.ops->webhook->post(p.ops->sender + QStringLiteral("：") + text);
}

namespace {
// "【server】 3.name": the role a notice is about.
QString RoleInNotice(Program& p, quint8 role)
{
    const RoleRecord& r = p.role(role);
    return QStringLiteral("【%1】 %2.%3").arg(r.GameServer).arg(role).arg(r.GamePlayerName.isEmpty() ? r.GameUser : r.GamePlayerName);
}
}

void NoteLoginVisit(Program& p, quint8 role, bool loggedIn)
{
    RoleRecord& r = p.role(role);
    if (loggedIn) {
        r.failedLoginVisits = 0;
        return;
    }
    // The count stops at 255, so a one-byte counter cannot wrap to 0 and reach the notice again.
    if (r.failedLoginVisits < 255)
        ++r.failedLoginVisits;
    // Equality gives one notice per run of failures: the third tells, the fourth and later stay
    // silent until a login resets the count.
    if (r.failedLoginVisits == Ops::FailedVisitsNotice)
        Notify(p, RoleInNotice(p, role) + QStringLiteral(" 连续%1次登录失败").arg(Ops::FailedVisitsNotice));
}

// The caller keeps this to once per pause: PauseRole sets pauseTold and a successful login clears
// it.
void NoteRolePaused(Program& p, quint8 role, double until)
{
    Notify(p, RoleInNotice(p, role) + QStringLiteral(" 登录失败，本帐号暂停到") + FormatGeneralDate(until)
                  + QStringLiteral("，其他帐号继续"));
}

void NotePlayStarted(Program& p)
{
    if (p.ops)
        WriteStatus(p);
}

void NotePlayStopped(Program& p)
{
    Notify(p, QStringLiteral("停止挂机"));
    if (p.ops)
        WriteStatus(p);
}

void FinishOps(Program& p)
{
    if (!p.ops)
        return;
    // Waiting comes first, so that failures of the last notices are there to be logged below.
    if (p.ops->webhook)
        p.ops->webhook->waitIdle(Webhook::ShutdownMs);
    LogWebhookFailures(p);
    WriteStatus(p);
}
