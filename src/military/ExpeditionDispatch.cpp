// The dispatch of a queue entry by its mode group: the battle requests and the entry's next run.
#include "economy/Backpack.h"
#include "ground/Dates.h"
#include "military/Challenges.h"
#include "military/Equipment.h"
#include "military/ExpeditionRules.h"
#include "military/ExpeditionSteps.h"
#include "military/Queues.h"
#include "military/Roster.h"
#include "military/RosterRules.h"
#include "military/TargetRules.h"
#include "military/Troops.h"
#include "program/ActivityLog.h"
#include "program/Settings.h"
#include "session/GameRequests.h"

#include <algorithm>
#include <optional>

namespace {

constexpr double TroopFailureWait = 30 * OneMinute;
constexpr double LackWait = 60 * OneMinute;
constexpr qint32 PlunderWithoutTroopsBelow = 10000;   // copper: a poor player is plundered anyway
const QString TributeArm = QStringLiteral("骑兵将");

// The target the search chose for the entry; nothing when its index no longer fits the list.
std::optional<TargetRecord> ChosenTarget(const EntryRun& run)
{
    const QueueEntry* e = run.entry();
    const auto listed = ListedTargets(run.r());
    if (!e || e->targetIndex < 1 || static_cast<size_t>(e->targetIndex) > listed.size())
        return std::nullopt;
    return listed[static_cast<size_t>(e->targetIndex - 1)];
}

size_t RosterSize(const RoleRecord& r) { return std::min<size_t>(r.generalCount, r.generals.size()); }

// One battle request, judged against the entry's next run. A success counts for the day
// (prestige bandits excepted) and re-reads the roster, which now shows the generals away.
bool Battle(EntryRun& run, const TargetRecord& target, const QString& officerIds, const QString& names)
{
    const QString answer = SendGameRequest(run.p, BattleQuery(run.definition, target.id, officerIds));
    double next = run.entry() ? run.entry()->nextRun : 0;
    const bool ok = CheckGameResult(run.p, run.role, answer, next, BattleLabel(run.definition, target.name, names), true);
    run.setNextRun(next);
    run.judged = true;
    run.lastSucceeded = ok;
    run.lastRefusedForLack = !ok && RefusedForLack(answer, run.p.LastMessage);
    if (!ok)
        return false;
    ++run.dispatches;
    if (QueueEntry* e = run.entry()) {
        if (run.mode != PrestigeBandits)
            ++e->runsToday;
        e->dayStamp = run.r().ServerDayStart;
    }
    GetWjList(run.p, run.role);
    return true;
}

// After the battles: an hour's wait when the game lacked resources or action points for the
// last one, else until the first of the entry's generals is back.
void Finish(EntryRun& run)
{
    run.setNextRun(run.lastRefusedForLack
                       ? run.now() + LackWait
                       : GetWjReturnTime(run.p, run.role, run.field(QueueField::OfficerIds), EarliestReturn));
}

enum class OnTroopFailure { Postpone, KeepNextRun };

// The generals get their troops, and the target the search chose is still at hand; nothing
// when either fails. A poor player is plundered even when the troops could not be given.
std::optional<TargetRecord> ReadyToFight(EntryRun& run, OnTroopFailure onFailure = OnTroopFailure::Postpone)
{
    if (!SetPeiBing(run.p, run.role, run.definition)
        && !(run.mode == PlunderPlayer && run.r().money < PlunderWithoutTroopsBelow)) {
        if (onFailure == OnTroopFailure::Postpone)
            run.setNextRun(run.now() + TroopFailureWait);
        return std::nullopt;
    }
    return ChosenTarget(run);
}

// The lead general has outgrown the queue list: it is deleted and saved, and the run ends.
void RetireQueueList(EntryRun& run, const GeneralRecord& lead)
{
    RoleRecord& r = run.r();
    r.ChuZhengList.clear();
    r.ChuZhengCount = 0;
    SaveRoleSettings(run.p, run.role, SaveRewrite);
    WriteLog(run.p, run.role, QStringLiteral("武将") + lead.name + QStringLiteral("已达%1级，挂机队列已全部删除").arg(lead.level));
    run.endsRun = true;
}

// Modes 1, 2, 3, 11, 12 (and 6, 10, which never get this far): every listed general at once.
void JointDispatch(EntryRun& run)
{
    const QString officerIds = run.field(QueueField::OfficerIds);
    if (WantsGearFirst(run.definition)) {
        EquipBest(run.p, run.role, false);
        AutoUseItems(run.p, run.role);
        if (const GeneralRecord* lead = LeadGeneral(run.r(), officerIds); RetiresQueue(lead)) {
            RetireQueueList(run, GeneralRecord(*lead));
            return;
        }
    }
    if (const auto target = ReadyToFight(run)) {
        Battle(run, *target, officerIds, GeneralNamesText(run.definition));
        Finish(run);
    }
}

// Mode 4: idle generals one by one while the day's surprise attacks last.
void SurpriseDispatch(EntryRun& run)
{
    RoleRecord& r = run.r();
    if (r.surpriseDone >= r.surpriseAllowed) {
        if (QueueEntry* e = run.entry()) {
            e->runsToday = r.surpriseDone;
            e->dayStamp = r.ServerDayStart;
            e->nextRun = NextGameDay(r.ServerDayStart);
        }
        return;
    }
    const auto target = ReadyToFight(run);
    if (!target)
        return;
    int left = std::min<int>(r.surpriseAllowed - r.surpriseDone, r.generalCount);
    for (size_t i = 0; left > 0 && i < RosterSize(r); ++i) {
        const GeneralRecord g = r.generals[i];   // a success reads the roster anew
        if (g.status == IdleStatus && Battle(run, *target, g.id, g.name))
            --left;
    }
    // A borrowed target the game turned down is gone: the lender's list is read again next time.
    if (run.judged && run.dispatches == 0 && !run.lastRefusedForLack && r.surpriseLender != 0)
        run.p.role(r.surpriseLender).surpriseSeen.until = 0;
    Finish(run);
}

// Mode 13: the first idle listed general, one run per interval.
void PacedTributeDispatch(EntryRun& run)
{
    const double pacedUntil = run.entry() ? PacedUntil(run.definition, run.entry()->paceStamp) : 0;
    if (pacedUntil > run.now()) {
        run.setNextRun(pacedUntil);
        return;
    }
    const auto target = ReadyToFight(run);
    if (!target)
        return;
    const QStringList ids = run.field(QueueField::OfficerIds).split(QStringLiteral("%2C"));
    const QStringList names = run.field(QueueField::GeneralNames).split(QStringLiteral("%2C"));
    for (qsizetype c = 0; c < ids.size(); ++c) {
        if (ids[c].isEmpty() || !IsWjIdle(run.p, run.role, ids[c]))
            continue;
        if (Battle(run, *target, ids[c], names.value(c))) {
            if (QueueEntry* e = run.entry())
                e->paceStamp = PacedUntil(run.definition, run.now());
            break;
        }
    }
    Finish(run);
}

// Mode 14: a small account recruits up to its capacity and sends every idle general, until
// the game has no resources or action points left for it.
void SmallTributeDispatch(EntryRun& run)
{
    RoleRecord& r = run.r();
    if (r.generalCount < r.generalCapacity && run.p.RecruitGeneralsByArm)
        run.p.RecruitGeneralsByArm(run.p, run.role, TributeArm, 0);
    const auto target = ReadyToFight(run, OnTroopFailure::KeepNextRun);   // tried again at the next run
    if (!target)
        return;
    for (size_t i = 0; i < RosterSize(r); ++i) {
        const GeneralRecord g = r.generals[i];
        if (g.status == IdleStatus && !Battle(run, *target, g.id, g.name) && run.lastRefusedForLack)
            break;
    }
    Finish(run);
}

// Modes 5, 7, 8, 9: the escort, pass challenge, tower and tomb set the entry's next run
// themselves; a climb changes what the roster shows.
void HandOff(EntryRun& run)
{
    switch (run.mode) {
    case Escort:
        DoBiaoChe(run.p, run.role, run.index);
        break;
    case PassChallenge:
        DoGuoGuan(run.p, run.role, run.index);
        break;
    case Tower:
        DoTower(run.p, run.role, run.index);
        GetWjList(run.p, run.role);
        break;
    case Tomb:
        DoTowerTwo(run.p, run.role, run.index);
        GetWjList(run.p, run.role);
        break;
    default:
        break;
    }
}

}  // namespace

void DispatchEntry(EntryRun& run)
{
    switch (DispatchKindOf(run.mode)) {
    case DispatchKind::Joint:
        JointDispatch(run);
        break;
    case DispatchKind::Surprise:
        SurpriseDispatch(run);
        break;
    case DispatchKind::PacedTribute:
        PacedTributeDispatch(run);
        break;
    case DispatchKind::SmallTribute:
        SmallTributeDispatch(run);
        break;
    case DispatchKind::HandOff:
        HandOff(run);
        break;
    }
}
