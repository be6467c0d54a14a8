// The tower 修罗塔 (mode 8) and the tomb 洛神古墓 (mode 9), and the reserve soldiers the
// challenges take along.
#include "economy/Backpack.h"
#include "ground/Dates.h"
#include "military/ChallengeRules.h"
#include "military/Challenges.h"
#include "military/Equipment.h"
#include "military/ExpeditionRules.h"
#include "military/ExpeditionSteps.h"
#include "military/MilitaryAnswers.h"
#include "military/Queues.h"
#include "military/RosterRules.h"
#include "military/Troops.h"
#include "net/UrlEncoding.h"
#include "program/ActivityLog.h"
#include "session/GameRequests.h"

#include <array>
#include <vector>

namespace {

// Wait after a refused claim, a shortage of soldiers or a refused start.
constexpr double RefusedWait = 30 * OneMinute;
// Wait after an accepted start. The next turn then finds the challenge Climbing and replaces this
// wait with the generals' latest return.
constexpr double StartedWait = 5 * OneMinute;
// After an extra-chance item the turn is taken once more; a game that keeps answering
// "成功" without granting a climb does not get another item in the same turn.
constexpr int ItemsPerTurn = 1;

struct Challenge {
    QString kind;            // "tower", "towerTwo"
    QString name;            // 修罗塔, 洛神古墓
    bool tower;              // the tower has floor discards, a climbs-per-day field and items
    QString shortOfSoldiers;
    // A pointer to member, because the two constants below serve all roles: Climb stores the
    // chances in the record of the role it runs for, through r.*c.limit.
    quint8 RoleRecord::*limit;
};
const Challenge TowerChallenge{QStringLiteral("tower"), QStringLiteral("修罗塔"), true,
                               QStringLiteral("修罗塔：未招募到足够的士兵"), &RoleRecord::towerLimit};
const Challenge TombChallenge{QStringLiteral("towerTwo"), QStringLiteral("洛神古墓"), false,
                              QStringLiteral("洛神古墓：未招募到足够士兵"), &RoleRecord::tombLimit};

enum TowerState : int { Idle = 0, Climbing = 1, RewardsWaiting = 3 };

QString Query(const Challenge& c, const QString& rest) { return QStringLiteral("serverType=") + c.kind + u'&' + rest; }

// Leaves the parsed status in JsSlots[0], where Number, ClaimRewards and UseExtraChance read it.
// MoveReserveSoldiers and SetPeiBing load other answers into the same slot, so status fields must
// be read before those run.
QString ReadStatus(Program& p, const Challenge& c)
{
    const QString answer = SendGameRequest(p, Query(c, QStringLiteral("eventID=1")));
    p.JsSlots[0].SetJs(answer);
    return answer;
}

int Number(Program& p, const QString& path) { return JsInteger<int>(OptionalValue(p.JsSlots[0], path)); }

// The waiting rewards: the wanted ones are claimed by floor, the others left to the game.
// False when the game refused.
bool ClaimRewards(EntryRun& run, const Challenge& c)
{
    Js& js = run.p.JsSlots[0];
    const QString& unwantedList = run.r().AutoDiuList;
    std::vector<Reward> rewards;
    const int count = ListLength(js, QStringLiteral("block.rewardArticles"));
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("block.rewardArticles[%1].").arg(i);
        const RewardName name = SplitRewardName(JsText(OptionalValue(js, path + QStringLiteral("articleName"))));
        const bool unwanted = c.tower ? TowerRewardUnwanted(unwantedList, name) : ItemUnwanted(unwantedList, name.item);
        rewards.push_back({name.item, JsText(OptionalValue(js, path + QStringLiteral("floorId"))), unwanted});
    }
    const RewardSplit split = SplitRewards(rewards);
    // With no wanted reward no floor ids can be sent, so eventID=10 goes out instead of eventID=9.
    // Either answer must pass the check below before anything is logged as discarded.
    const QString answer = SendGameRequest(
        run.p, split.claimIds.isEmpty() ? Query(c, QStringLiteral("eventID=10"))
                                        : Query(c, QStringLiteral("eventID=9&floorIds=")) + IdListQuery(split.claimIds));
    double unused = 0;
    if (!CheckGameResult(run.p, run.role, answer, unused, c.name + u'【' + split.claimNames + u'】', true))
        return false;
    if (!split.discarded.isEmpty())
        WriteLog(run.p, run.role, c.name + u'【' + split.discarded + QStringLiteral("】：自动丢弃"));
    EquipBest(run.p, run.role, false);
    if (!c.tower)
        AutoUseItems(run.p, run.role);
    return true;
}

enum class ItemUse { Granted, DayLimit, None };

// The tower's extra-chance item, when the backpack has one.
ItemUse UseExtraChance(Program& p)
{
    // Works on the status in slot 0, so a status read must come first. Anything but 1 here ends
    // the attempt without a request.
    if (Number(p, QStringLiteral("block.daoju.hasDaoju")) != 1)
        return ItemUse::None;
    const QString item = JsText(OptionalValue(p.JsSlots[0], QStringLiteral("block.daoju.articleID")));
    const QString answer = SendGameRequest(p, QStringLiteral("serverType=useArticle&eventID=2&operateName=tower&articleID=") + EncodeQueryValue(item));
    if (answer.contains(QStringLiteral("成功")))
        return ItemUse::Granted;
    return answer.contains(QStringLiteral("已达当日限制")) ? ItemUse::DayLimit : ItemUse::None;
}

// Trains the missing soldiers arm by arm, then moves them. The first arm that falls short ends it
// before any move; what was trained until then stays in the barracks.
bool RecruitReserves(Program& p, quint8 role, const QString& definition, const Challenge& c)
{
    SendGameRequest(p, QStringLiteral("serverType=tower&eventID=13"));
    SendGameRequest(p, QStringLiteral("serverType=towerTwo&eventID=13"));
    for (int arm = 1; arm <= 5; ++arm) {
        const qint32 need = ReserveNeed(definition, arm);
        // TrainBing counts free soldiers first: a need of 300 with 120 free trains 180. If
        // recruits allow only 100, it trains those and still returns false, so a later try has
        // only 80 left to find.
        if (need > 0 && !TrainBing(p, role, arm, need)) {
            WriteLog(p, role, c.shortOfSoldiers);
            return false;
        }
    }
    MoveReserveSoldiers(p, definition, Query(c, QStringLiteral("eventID=5&clientType=0")), Query(c, QStringLiteral("eventID=6")));
    return true;
}

void Start(EntryRun& run, const Challenge& c)
{
    // The id list is joined on from outside arg(), which works on the last literal alone: a "%2C"
    // between ids would otherwise be taken for a place marker.
    const QString answer = SendGameRequest(
        run.p, Query(c, QStringLiteral("eventID=4&officerIds=")) + IdListQuery(run.field(QueueField::OfficerIds))
                   + QStringLiteral("&start=%1&autoCure=true&isValid=1").arg(TowerStartFloor(run.definition)));
    double unused = 0;
    const bool started = CheckGameResult(run.p, run.role, answer, unused, c.name, true);
    if (started)
        WriteLog(run.p, run.role, c.name + QStringLiteral("挑战开始！"));
    // A refused start (a hurt team without the copper to cure it) waits as the other refusals
    // of a climb do; asked again every five minutes it is refused again all evening.
    run.setNextRun(run.now() + (started ? StartedWait : RefusedWait));
}

// Takes one turn of the entry: read the status, settle a running climb or waiting rewards, store
// the day's counts, check the limits, then equip and start. Past the readable-status checks, each
// way out sets the next run, so a new early return must do so too.
void Climb(EntryRun& run, const Challenge& c, int itemsLeft)
{
    Program& p = run.p;
    RoleRecord& r = run.r();
    if (ReadStatus(p, c).isEmpty() || !StatusReadable(run, p.JsSlots[0], c.name))
        return;
    const int state = Number(p, QStringLiteral("block.type"));
    const QString officerIds = run.field(QueueField::OfficerIds);
    if (state == Climbing) {
        run.setNextRun(GetWjReturnTime(p, run.role, officerIds, LatestReturn));
        return;
    }
    if (state == RewardsWaiting && !ClaimRewards(run, c)) {
        run.setNextRun(run.now() + RefusedWait);
        return;
    }
    // Claiming changes the state and its follow-up calls may reuse slot 0, so the counts below
    // need a fresh status. An idle challenge keeps the first answer and saves a request.
    if (state != Idle) {
        ReadStatus(p, c);
        if (!StatusReadable(run, p.JsSlots[0], c.name))
            return;
    }
    const int climbed = Number(p, QStringLiteral("block.fightNum"));
    r.*c.limit = JsInteger<quint8>(OptionalValue(p.JsSlots[0], QStringLiteral("block.fightChanceNum")));
    // The count is stored with the server day it belongs to; entry() may give nothing, in which
    // case only the role's limit is updated.
    if (QueueEntry* e = run.entry()) {
        e->runsToday = ClampedInteger<qint16>(climbed);
        e->dayStamp = r.ServerDayStart;
    }
    const double back = GetWjReturnTime(p, run.role, officerIds, LatestReturn);
    // Set even when the time has passed: generals still away end the turn here, and otherwise a
    // later branch overwrites it.
    run.setNextRun(back);
    if (back > run.now())
        return;
    // The player's own daily number, for the tower only: with 3 in the field and a fightNum of 3,
    // the entry rests until the next game day.
    if (c.tower && LeadingCount(run.field(QueueField::RunsPerDay)) == climbed) {
        run.setNextRun(NextGameDay(r.ServerDayStart));
        return;
    }
    if (r.*c.limit == climbed) {   // the day's chances are used
        if (!c.tower) {
            run.setNextRun(NextGameDay(r.ServerDayStart));
            return;
        }
        // Example: fightNum 2 of 2 chances uses an item and calls Climb with itemsLeft 0. That
        // call reads the status again; if it now shows 3 chances the start goes ahead, and if it
        // still shows 2 no second item is spent.
        const ItemUse use = itemsLeft > 0 ? UseExtraChance(p) : ItemUse::None;
        if (use == ItemUse::Granted) {
            Climb(run, c, itemsLeft - 1);
            return;
        }
        if (use == ItemUse::DayLimit) {
            run.setNextRun(NextGameDay(r.ServerDayStart));
            return;
        }
    }
    // The order matters: the generals' own slots are filled from the barracks first, and reserves
    // are trained only once that succeeded.
    if (!SetPeiBing(p, run.role, run.definition) || !RecruitReserves(p, run.role, run.definition, c)) {
        run.setNextRun(run.now() + RefusedWait);
        return;
    }
    Start(run, c);
}

void DoClimb(Program& p, quint8 role, int entry, const Challenge& c)
{
    const auto& list = p.role(role).ChuZhengList;
    // Stops an index that is negative or past the end before the list is read; an entry equal to
    // the size is already outside.
    if (entry < 0 || static_cast<size_t>(entry) >= list.size())
        return;
    EntryRun run{p, role, entry, list[static_cast<size_t>(entry)].definition};
    Climb(run, c, ItemsPerTurn);
}

}  // namespace

void DoTower(Program& p, quint8 role, int entry) { DoClimb(p, role, entry, TowerChallenge); }
void DoTowerTwo(Program& p, quint8 role, int entry) { DoClimb(p, role, entry, TombChallenge); }

// Trains and moves the reserves without starting a climb; false means some arm fell short, which
// is already logged.
bool RecruitTowerBing(Program& p, quint8 role, const QString& definition)
{
    return RecruitReserves(p, role, definition, TowerChallenge);
}

bool RecruitTowerTwoBing(Program& p, quint8 role, const QString& definition)
{
    return RecruitReserves(p, role, definition, TombChallenge);
}

// The callers pass both queries, so the same steps serve either challenge. The pool is read once,
// before the first move, and the answers to the moves are not checked.
void MoveReserveSoldiers(Program& p, const QString& definition, const QString& poolQuery, const QString& moveQuery)
{
    Js& js = p.JsSlots[0];
    js.SetJs(SendGameRequest(p, poolQuery));
    std::array<qint32, SoldierKinds> pool{};
    for (int i = 0; i < SoldierKinds; ++i)
        pool[static_cast<size_t>(i)] = JsInteger<qint32>(OptionalValue(js, QStringLiteral("block.soldier[%1].junyingNum").arg(i)));
    for (int arm = 1; arm <= 5; ++arm) {
        // An arm for which ReserveMove yields nothing sends no request. The clientType is the
        // soldier id less one: id 7 goes out with clientType=6.
        if (const auto move = ReserveMove(arm, ReserveNeed(definition, arm), pool))
            SendGameRequest(p, moveQuery + QStringLiteral("&soldierID=%1&num=%2&clientType=%3").arg(move->soldier).arg(move->count).arg(move->soldier - 1));
    }
}
