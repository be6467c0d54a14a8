// The escort 镖行天下 (mode 5).
#include "ground/Dates.h"
#include "military/ChallengeRules.h"
#include "military/Challenges.h"
#include "military/ExpeditionSteps.h"
#include "military/MilitaryAnswers.h"
#include "military/Queues.h"
#include "military/Roster.h"
#include "military/RosterRules.h"
#include "military/Troops.h"
#include "session/GameRequests.h"

namespace {

const QString StatusQuery = QStringLiteral("serverType=onlyBiaoche&eventID=1");
// Times are counted in days, so 30 minutes is about 0.0208.
constexpr double StartedWait = 30 * OneMinute;
// A refused award claim is asked again after an hour, not at every visit of the engine.
constexpr double RefusedClaimWait = 60 * OneMinute;

enum EscortState : int { NotStarted = 0, AwardWaiting = 1, DoneToday = 2, Ready = 3, UnderWay = 4, Closed = 5 };

// The answer stays in JsSlots[0] after the return, and DoBiaoChe reads the remaining time from it,
// so nothing may load that slot in between.
int ReadStatus(Program& p)
{
    Js& js = p.JsSlots[0];
    js.SetJs(SendGameRequest(p, StatusQuery));
    return JsInteger<int>(OptionalValue(js, QStringLiteral("block.type")));
}

// The award of a finished escort; tomorrow's escort next, or another try in an hour.
void ClaimAward(EntryRun& run)
{
    const QString answer = SendGameRequest(run.p, QStringLiteral("serverType=onlyBiaoche&eventID=7"));
    Js& js = run.p.JsSlots[0];
    js.SetJs(answer);
    // Read before the judgement because the award text is part of the label passed to it.
    const QString award = JsText(OptionalValue(js, QStringLiteral("block.obav.award")));
    double unused = 0;
    const bool claimed = CheckGameResult(run.p, run.role, answer, unused, QStringLiteral("镖行天下[") + award + u']', true);
    run.setNextRun(claimed ? EscortOpensTomorrow(run.r().ServerDayStart) : run.now() + RefusedClaimWait);
}

// The generals on the road are shown as coming back when the entry is due again.
void MarkEscortReturn(EntryRun& run, double back)
{
    run.setNextRun(back);
    GetWjList(run.p, run.role, back, run.field(QueueField::OfficerIds));
}

}  // namespace

void DoBiaoChe(Program& p, quint8 role, int entry)
{
    RoleRecord& r = p.role(role);
    if (entry < 0 || static_cast<size_t>(entry) >= r.ChuZhengList.size())
        return;
    EntryRun run{p, role, entry, r.ChuZhengList[static_cast<size_t>(entry)].definition};
    // Without a cart for the first building's level, the game is not asked at all and the entry
    // waits for tomorrow's opening.
    const std::optional<int> cart = EscortCart(r.buildings[0].level);
    if (!cart) {
        run.setNextRun(EscortOpensTomorrow(r.ServerDayStart));
        return;
    }
    const int state = ReadStatus(p);
    // A waiting award, a finished day and a running escort are handled whatever the hour; the
    // opening hours matter just for starting one.
    switch (state) {
    case AwardWaiting:
        ClaimAward(run);
        return;
    case DoneToday:
        run.setNextRun(EscortOpensTomorrow(r.ServerDayStart));
        return;
    case UnderWay: {
        const double left = JsNumber(OptionalValue(p.JsSlots[0], QStringLiteral("block.obv.leftTime")));
        // The remaining time comes in milliseconds: 600000 is 10 minutes, or about 0.0069 days.
        // The 2 extra seconds put the next visit after the arrival.
        MarkEscortReturn(run, run.now() + left / MsPerDay + 2 * OneSecond);
        return;
    }
    case NotStarted:
    case Ready:
    case Closed:
        if (const EscortTime t = EscortTimeOf(run.now(), r.ServerDayStart); t != EscortTime::Open) {
            // Too early waits for today's opening, too late for tomorrow's.
            run.setNextRun(t == EscortTime::Before ? EscortOpens(r.ServerDayStart) : EscortOpensTomorrow(r.ServerDayStart));
            return;
        }
        break;
    default:
        break;
    }
    if (state != NotStarted && state != Ready)
        ReadStatus(p);
    const QString officerIds = run.field(QueueField::OfficerIds);
    // The listed generals leave together, so the last one to return decides. A return still ahead
    // becomes the next run and ends the visit.
    const double back = GetWjReturnTime(p, role, officerIds, LatestReturn);
    run.setNextRun(back);
    if (back > run.now())
        return;
    // The result is not checked, so failed troop allocation does not postpone the escort as it
    // does a battle.
    SetPeiBing(p, role, run.definition);
    RecruitBiaoCheBing(p, role, run.definition);
    const QString answer = SendGameRequest(p, QStringLiteral("serverType=onlyBiaoche&eventID=6&officerIDs=") + IdListQuery(officerIds)
                                                 + QStringLiteral("&fightBiaocheId=%1").arg(*cart));
    double next = run.entry() ? run.entry()->nextRun : 0;
    CheckGameResult(p, role, answer, next, QStringLiteral("镖行天下"), true);
    // Replaces the next run set above, whether the start was accepted or refused. After an
    // accepted start, the next visit finds the escort under way and sets the real return; after a
    // refusal, the wait keeps the request from being repeated at once.
    MarkEscortReturn(run, run.now() + StartedWait);
}

void RecruitBiaoCheBing(Program& p, quint8 role, const QString& definition)
{
    // The answers of these three requests are not read.
    SendGameRequest(p, QStringLiteral("serverType=tower&eventID=13"));
    SendGameRequest(p, QStringLiteral("serverType=towerTwo&eventID=13"));
    SendGameRequest(p, QStringLiteral("serverType=onlyBiaoche&eventID=8"));
    // An arm with no shortage is skipped, so training is requested just for what the definition
    // still lacks.
    for (int arm = 1; arm <= 5; ++arm)
        if (const qint32 need = ReserveNeed(definition, arm); need > 0)
            TrainBing(p, role, arm, need);   // whatever it gave goes along
    // Comes after the training so that newly trained soldiers can be moved as well.
    MoveReserveSoldiers(p, definition, QStringLiteral("serverType=onlyBiaoche&eventID=4&clientType=0"),
                        QStringLiteral("serverType=onlyBiaoche&eventID=5"));
}
