/*
 * Decides when a role next recruits and with which settings text, and carries out that recruitment
 * when the role's turn comes. RunRecruitmentTask runs the settings kept in RecruitState, then
 * PickNextRecruitment stores the due time and settings for the following turn. Times are counted
 * in days, so a slot's start is the server's day start plus a fraction of a day.
 */
#include "recruit/RecruitSchedule.h"

#include "ground/Clock.h"
#include "ground/Dates.h"
#include "ground/LeadingNumber.h"
#include "program/Program.h"
#include "recruit/Tavern.h"
#include "session/PlayerStatus.h"
#include "session/SessionKeeper.h"

#include <QTime>

#include <optional>

namespace {

// The time of day a slot starts at, as a fraction of a day ("12:30", "00:00:01").
std::optional<double> SlotTimeOfDay(const QString& text)
{
    for (const QString& format : {QStringLiteral("H:mm:ss"), QStringLiteral("H:mm")}) {
        const QTime t = QTime::fromString(text.trimmed(), format);
        if (t.isValid())
            return t.msecsSinceStartOfDay() / MsPerDay;
    }
    return std::nullopt;
}

}  // namespace

QString FreeRefreshSettings(int quality) { return QStringLiteral(",0,%1,0").arg(quality); }

RecruitmentPick ChooseNextRecruitment(const std::vector<QString>& slots, double dayStart, double lastRun, double now,
                                      double nextFreeRefresh, const QString& freeSettings)
{
    std::optional<RecruitmentPick> best;
    for (const QString& slot : slots) {
        const QString when = slot.section(u',', 0, 0);
        const std::optional<double> time = SlotTimeOfDay(when.section(u';', 0, 0));
        if (!time)
            continue;
        // A slot "12:30;5" starts at dayStart + 0.5208 and ends five minutes later. Looked at
        // 12:32 with no run since 12:30, it is still chosen, with a due time already past.
        const double start = dayStart + *time;
        const double end = start + LeadingCount(when.section(u';', 1, 1)) * OneMinute;
        if (lastRun < start && now < end && (!best || start < best->due))
            best = RecruitmentPick{start, slot};
    }
    // With no slot left the pick falls to the start of the next day with empty settings, which
    // RunRecruitmentTask replaces by the free-refresh ones.
    RecruitmentPick pick = best ? *best : RecruitmentPick{dayStart + 1, QString()};
    if (pick.due > nextFreeRefresh)
        pick = {nextFreeRefresh, freeSettings};
    return pick;
}

void PickNextRecruitment(Program& p, quint8 role)
{
    if (p.role(role).ServerDayStart == 0) {
        EnsureLogin(p, role);
        RefreshQuizClock(p, role);
    }
    RoleRecord& r = p.role(role);
    const RecruitmentPick pick = ChooseNextRecruitment(r.AutoShuaJiangStr, r.ServerDayStart, r.lastRecruitmentRun,
                                                       p.clock->now(), r.nextFreeTavernRefresh,
                                                       FreeRefreshSettings(r.AutoShuaJiangQ));
    r.RecruitDue = pick.due;
    r.RecruitState = pick.state;
}

TaskOutcome RunRecruitmentTask(Program& p, quint8 role)
{
    if (p.role(role).RecruitState.isEmpty())
        p.role(role).RecruitState = FreeRefreshSettings(p.role(role).AutoShuaJiangQ);
    RunRecruitment(p, role);
    PickNextRecruitment(p, role);
    if (p.role(role).RecruitDue < p.clock->now()) {   // a slot that has begun already
        RunRecruitment(p, role);
        // A timed run moves lastRecruitmentRun past the slot's start, so this pick passes over the
        // slot just run.
        PickNextRecruitment(p, role);
    }
    // A tavern the game would not show leaves the free refresh behind: look again later, not
    // at every turn of the role.
    RoleRecord& r = p.role(role);
    // RecruitState keeps what was picked, so the postponed run still uses those settings.
    if (r.RecruitDue < p.clock->now())
        r.RecruitDue = p.clock->now() + 10 * OneMinute;
    return TaskOutcome::Continue;
}

std::vector<TaskRow> RecruitTaskRows() { return {{1, 20, RunRecruitmentTask}}; }

void InstallRecruit(Program& p) { p.RecruitGeneralsByArm = RecruitByArm; }
