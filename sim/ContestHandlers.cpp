// The daily competitions' gateway requests: the arena ("jingji" 1 state, 3 challenge) and the
// ring ("jiangjunsha" 1 state, 5 a room's candidates, 2 place a general, 9 claim the reward).
#include "sim/ArmyCall.h"
#include "sim/CityCall.h"
#include "sim/Contests.h"
#include "sim/GatewayHandlers.h"
#include "sim/World.h"

namespace sim {

namespace {

// Compared literally with General::status, so it has to stay the exact text the army code stores
// for a free general.
const QString kIdle = QStringLiteral("空闲");

// The handlers below reach the contests through here, so a fight whose time is up is settled and
// the day's counters are reset before anything is read or refused. The result is a reference into
// the world's state; what a handler writes through it stays.
Contests& ContestsOf(ArmyCall& c)
{
    Contests& contests = c.world().contests().of(c.world(), c.player);
    contests.advance(c.world(), c.army, c.now);
    return contests;
}

Json ArenaState(ArmyCall& c)
{
    const ArenaSeat& a = ContestsOf(c).arena;
    Json rivals = Json::array();
    // The window is cut off at rank 1. A player at rank 150 sees 145 to 149, one at rank 3 sees 1
    // and 2, and the leader gets an empty list.
    for (int rank = std::max(a.rank - kArenaRivals, 1); rank < a.rank; ++rank)
        rivals.append(Json::object({{"playerName", ArenaName(rank)}, {"playerID", ArenaPlayerId(rank)}, {"rank", rank}}));
    const bool fighting = a.fighting(c.now);
    return Json::object({{"error", 0},
                         {"jingjichangType", fighting ? 1 : 0},
                         {"block", Json::object({{"todayNum", a.challengesToday},
                                                 {"todayTotalNum", kArenaChallengesPerDay},
                                                 {"cooldownTime", std::max<qint64>(a.cooldownUntil - c.now, 0)},
                                                 {"ownerRank", a.rank},
                                                 {"officerList", rivals},
                                                 {"target", fighting ? Json::object({{"playerName", a.targetName}}) : Json()}})}});
}

// One idle general with soldiers is enough. An army without generals gives false.
bool HasSoldiers(const Army& army)
{
    return std::any_of(army.generals.begin(), army.generals.end(),
                       [](const General& g) { return g.status == kIdle && g.soldiers() > 0; });
}

// Only books the fight. The outcome is drawn by Contests::advance on the first request after
// fightEndsAt, with the army as it stands then.
Json Challenge(ArmyCall& c)
{
    ArenaSeat& a = ContestsOf(c).arena;
    const int target = ArenaRankOf(c.param("targetID"));
    // ArenaRankOf gives 0 for an id outside the ladder, which must be caught first because a
    // player near the top would otherwise pass the last test: at rank 3 the lower bound is -2.
    if (target == 0 || target >= a.rank || target < a.rank - kArenaRivals)
        return Refusal(1, QStringLiteral("只能挑战排名比自己高5名以内的玩家"));
    if (a.fighting(c.now))
        return Refusal(2, QStringLiteral("正在挑战中"));
    if (a.cooldownUntil > c.now)
        return Refusal(3, QStringLiteral("挑战冷却中"));
    if (a.challengesToday >= kArenaChallengesPerDay)
        return Refusal(4, QStringLiteral("今日挑战次数已用完"));
    if (!HasSoldiers(c.army))
        return Refusal(5, QStringLiteral("没有可以出战的武将"));
    // Counted at the start, so a lost fight uses up an attempt just like a won one.
    ++a.challengesToday;
    a.targetId = c.param("targetID");
    a.targetName = ArenaName(target);
    a.targetRank = target;
    // The cool-down is added to this time on settling, so with 3 and 10 minutes the next challenge
    // is possible 13 minutes after this one began.
    a.fightEndsAt = c.now + kArenaFightMs;
    return Done(QStringLiteral("挑战开始"));
}

// Points into the static list behind RingRooms, so the result stays valid after the call. An
// unknown id gives null, which callers must test.
const RingRoom* Room(const QString& id)
{
    for (const RingRoom& r : RingRooms())
        if (QLatin1String(r.id) == id)
            return &r;
    return nullptr;
}

// The map is keyed by room, so finding a general means scanning the values.
bool Placed(const RingEntry& ring, const QString& officerId)
{
    return std::any_of(ring.placed.begin(), ring.placed.end(), [&officerId](const auto& e) { return e.second == officerId; });
}

Json RingState(ArmyCall& c)
{
    const RingEntry& ring = ContestsOf(c).ring;
    const int status = RingStatus(c.now);
    Json rooms = Json::array();
    Json awards = Json::array();
    for (const RingRoom& r : RingRooms()) {
        const QString id = QString::fromLatin1(r.id);
        const auto placed = ring.placed.find(id);
        // Null for an empty room and also when the army lookup finds no such general; the room is
        // then listed without a name.
        const General* g = placed == ring.placed.end() ? nullptr : c.army.general(placed->second);
        rooms.append(Json::object({{"id", id}, {"isHaveMatching", r.open ? 1 : 0}, {"officerName", g ? Json(g->name) : Json()}}));
        // Rewards appear only after the ring has ended and only for rooms filled today. They stay
        // listed after claiming; "islingjiang" tells the client that they are gone.
        const bool earned = status == 0 && placed != ring.placed.end();
        awards.append(Json::object({{"roomId", id}, {"aiv", earned ? Json(QStringLiteral("铜币*%1").arg(kRingRewardMoney)) : Json()}}));
    }
    return Json::object({{"error", 0},
                         {"JiangJunSha", Json::object({{"status", status},
                                                       {"roomList", rooms},
                                                       {"awardList", awards},
                                                       {"islingjiang", ring.claimed}})}});
}

Json Candidates(ArmyCall& c)
{
    const RingEntry& ring = ContestsOf(c).ring;
    if (!Room(c.param("roomId")))
        return Refusal(1, QStringLiteral("擂台房间不存在"));
    Json generals = Json::array();
    for (const General& g : c.army.generals) {
        // The ring is asked first because placing a general leaves its own status unchanged, so a
        // placed one would otherwise still read as not taking part.
        const QString status = Placed(ring, g.id) ? QStringLiteral("已参战")
                               : g.status == kIdle ? QStringLiteral("未参战")
                                                   : g.status;
        generals.append(Json::object({{"id", g.id}, {"name", g.name}, {"fight", g.fightValue()}, {"status", status}}));
    }
    return Json::object({{"error", 0}, {"block", generals}});
}

Json Place(ArmyCall& c)
{
    RingEntry& ring = ContestsOf(c).ring;
    const QString roomId = c.param("roomId");
    const RingRoom* room = Room(roomId);
    const General* g = c.general();
    // Both lookups may give null and both are dereferenced below, so this has to come before the
    // other checks.
    if (!room || !g)
        return BadParameters();
    if (RingStatus(c.now) != 2)
        return Refusal(2, QStringLiteral("擂台报名已经结束"));
    if (!room->open)
        return Refusal(3, QStringLiteral("该房间未开放"));
    // A placing is final for the day: a taken room refuses even the same general.
    if (ring.placed.count(roomId))
        return Refusal(4, QStringLiteral("该房间已有武将参战"));
    // The second test keeps one general from filling two rooms, since its status alone would not
    // show the first placing.
    if (g->status != kIdle || Placed(ring, g->id))
        return Refusal(5, QStringLiteral("该武将不能参战"));
    ring.placed[roomId] = g->id;
    return Done(QStringLiteral("参战成功"));
}

Json Claim(ArmyCall& c)
{
    RingEntry& ring = ContestsOf(c).ring;
    if (RingStatus(c.now) != 0)
        return Refusal(1, QStringLiteral("擂台尚未结束"));
    if (ring.claimed)
        return Refusal(2, QStringLiteral("奖励已经领取"));
    // Entries of earlier days are already gone here, so a reward not claimed by midnight server
    // time is lost.
    if (ring.placed.empty())
        return Refusal(3, QStringLiteral("没有可以领取的奖励"));
    const int rooms = static_cast<int>(ring.placed.size());
    // The chests go first because this step can fail. On a full backpack neither the money nor the
    // claimed flag has changed, so the player can make space and claim again. Two filled rooms
    // give 2 chests and 4000 coins.
    if (!c.city.give(QStringLiteral("2级粮食箱"), rooms))
        return Refusal(4, QStringLiteral("背包已满"));
    c.player.money += kRingRewardMoney * rooms;
    ring.claimed = true;
    return Done(QStringLiteral("领取成功，获得铜币%1").arg(kRingRewardMoney * rooms));
}

}  // namespace

void AddContestHandlers(Gateway& gateway)
{
    AddArmyHandler(gateway, "jingji", 1, ArenaState);
    AddArmyHandler(gateway, "jingji", 3, Challenge);
    AddArmyHandler(gateway, "jiangjunsha", 1, RingState);
    AddArmyHandler(gateway, "jiangjunsha", 5, Candidates);
    AddArmyHandler(gateway, "jiangjunsha", 2, Place);
    AddArmyHandler(gateway, "jiangjunsha", 9, Claim);
}

}  // namespace sim
