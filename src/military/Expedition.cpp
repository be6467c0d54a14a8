// DoChuZheng: the entry steps before a dispatch, and the role's military due times.
#include "military/Expedition.h"

#include "ground/Dates.h"
#include "ground/GameError.h"
#include "ground/Wait.h"
#include "military/ExpeditionRules.h"
#include "military/ExpeditionSteps.h"
#include "military/Hospital.h"
#include "military/Queues.h"
#include "military/Roster.h"
#include "military/Targets.h"

#include <algorithm>
#include <vector>

namespace {

constexpr double NoTargetWait = 30 * OneMinute;   // modes up to 4 without a target
constexpr double CureFailureWait = 30 * OneMinute;
constexpr double RetryWait = 10 * OneMinute;     // an entry that got nothing out

size_t EntryCount(const RoleRecord& r)
{
    return std::min<size_t>(static_cast<size_t>(std::max<qint16>(r.ChuZhengCount, 0)), r.ChuZhengList.size());
}

// Step 7 without a target: the search may have set the next run itself; else the generals'
// return (a small account's tribute waits a day).
void NoTarget(EntryRun& run)
{
    const QueueEntry* e = run.entry();
    if (!e || e->nextRun > run.now())
        return;
    if (run.mode == SmallTribute) {
        run.setNextRun(run.now() + 1);
        return;
    }
    double next = GetWjReturnTime(run.p, run.role, run.field(QueueField::OfficerIds), LatestReturn);
    if (run.mode <= SurpriseAttack && next <= run.now())
        next = run.now() + NoTargetWait;
    run.setNextRun(next);
}

// Steps 7 to 9: target, hospital, dispatch.
void SearchCureAndDispatch(EntryRun& run)
{
    QueueEntry* e = run.entry();
    qint16 targetIndex = e->targetIndex;
    const bool found = SelectTarget(run.p, run.role, run.definition, targetIndex, run.index);
    if (!(e = run.entry()))
        return;
    e->targetIndex = targetIndex;
    if (!found) {
        NoTarget(run);
        return;
    }
    WaitMs(run.p, 0);
    if (CuresBeforeDispatch(run.mode) && !CureWj(run.p, run.role)) {
        run.setNextRun(run.now() + CureFailureWait);
        return;
    }
    DispatchEntry(run);
}

// An entry that got nothing out and would be due again at once waits a little: a refusal the
// game keeps giving must not be asked at every visit of the role.
void HoldBackIfStuck(const EntryRun& run)
{
    const QueueEntry* e = run.entry();
    if (e && run.dispatches == 0 && e->nextRun <= run.now())
        run.setNextRun(run.now() + RetryWait);
}

// Steps 1 to 9 for one entry.
void RunEntry(EntryRun& run)
{
    QueueEntry* e = run.entry();
    RoleRecord& r = run.r();
    if (e->dayStamp != r.ServerDayStart)
        e->runsToday = 0;
    WaitMs(run.p, 0);
    if (!(e = run.entry()) || PauseEntryIfGeneralGone(run.p, run.role, run.index))
        return;
    const double start = GetQueueStart(run.p, run.role, run.definition);
    if (run.now() < start) {
        e->nextRun = start;
        return;
    }
    if (e->nextRun > run.now())
        return;
    if (DayQuotaUsed(run.definition, e->runsToday)) {
        e->nextRun = NextGameDay(r.ServerDayStart);
        return;
    }
    try {
        SearchCureAndDispatch(run);
    } catch (const PlayStopped&) {
        throw;
    } catch (...) {
        HoldBackIfStuck(run);
        throw;
    }
    if (!run.endsRun)
        HoldBackIfStuck(run);
}

void SetMilitaryDueTimes(Program& p, quint8 role)
{
    RoleRecord& r = p.role(role);
    std::vector<double> nextRuns;
    for (size_t j = 0; j < EntryCount(r); ++j)
        nextRuns.push_back(r.ChuZhengList[j].nextRun);
    if (nextRuns.empty()) {   // no entry: look again tomorrow
        r.ExpeditionDue = r.secondExpeditionTime = p.clock->now() + 1;
        return;
    }
    const MilitaryDueTimes due = DueTimesOf(nextRuns);
    r.ExpeditionDue = due.earliest;
    r.secondExpeditionTime = due.second;
}

}  // namespace

bool DoChuZheng(Program& p, quint8 role)
{
    p.role(role).ExpeditionDue = 0;
    GetWjList(p, role);
    bool lastJudgement = false;
    for (size_t j = 0; j < EntryCount(p.role(role)); ++j) {
        EntryRun run{p, role, static_cast<int>(j), p.role(role).ChuZhengList[j].definition};
        run.mode = DefinitionMode(run.definition);
        RunEntry(run);
        if (run.judged)
            lastJudgement = run.lastSucceeded;
        if (run.endsRun)
            return lastJudgement;
    }
    SetMilitaryDueTimes(p, role);
    return lastJudgement;
}
