// The pass challenge ("guoguan" 1 state, 7 line-up, 2 start a pass, 8 retry, 3 give up, 4 claim
// rewards) and the tower and tomb ("tower"/"towerTwo" 1 state, 4 climb, 9 claim by floor, 10
// leave the rewards, 13 barracks, 5 pool, 6 move soldiers; "useArticle" 2 "tower" an extra
// chance), with what the challenges and the escort share.
#include "sim/AffairsCall.h"
#include "sim/ChallengeCall.h"
#include "sim/CityCall.h"
#include "sim/GatewayHandlers.h"
#include "sim/World.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace sim {

// Settles what is due at c.now before handing the record out: a pass fight whose time is up is
// decided and the daily counts roll over. Handlers that fetch the record directly from the world
// would test yesterday's counts or see a finished fight as still running.
Challenges& ChallengesOf(ArmyCall& c)
{
    Challenges& ch = c.world().challenges().of(c.world(), c.player);
    ch.advance(c.world(), c.army, c.now);
    return ch;
}

QStringList OfficerIds(const ArmyCall& c, const char* key) { return c.param(key).split(u',', Qt::SkipEmptyParts); }

// The length of a march minute belongs to the world, so a faster world shortens fights too: at
// 1000 ms a march minute, a pass fight of 2 minutes lasts 2000 ms.
qint64 MarchMs(const ArmyCall& c, int marchMinutes) { return marchMinutes * c.call.world.armies().marchMinuteMs(); }

Json PoolView(const ArmyCall& c, const SoldierPool& pool)
{
    Json soldiers = Json::array();
    // Soldier ids start at 1, so slot 0 of both arrays is skipped.
    for (int id = 1; id <= kSoldierKinds; ++id)
        soldiers.append(Json::object({{"soldierID", id},
                                      {"name", SoldierName(id)},
                                      {"junyingNum", c.army.free[size_t(id)]},
                                      {"num", pool[size_t(id)]}}));
    return Json::object({{"error", 0}, {"block", Json::object({{"soldier", soldiers}})}});
}

Json MoveIntoPool(ArmyCall& c, SoldierPool& pool)
{
    const qint64 id = c.number("soldierID");
    const qint64 num = c.number("num");
    // The request names the soldier kind twice, and both must agree: soldierID 7 needs clientType
    // 6. The range test has to come before id indexes the arrays, and a negative num would move
    // soldiers from the pool back to the barracks.
    if (id < 1 || id > kSoldierKinds || num <= 0 || c.number("clientType") != id - 1)
        return BadParameters();
    if (c.army.free[size_t(id)] < num)
        return Refusal(2, QStringLiteral("兵营士兵不足"));
    // The same number leaves one side and enters the other, so the total stays constant; the test
    // above keeps the barracks from going below zero.
    c.army.free[size_t(id)] -= num;
    pool[size_t(id)] += num;
    return Done(QStringLiteral("调入成功"));
}

Json Barracks(ArmyCall&) { return Json::object({{"error", 0}}); }

qint64 PoolStrength(const SoldierPool& pool)
{
    qint64 strength = 0;
    // A soldier adds 3 points times its tier, and the tier starts again after each run of kTiers
    // ids. 100 soldiers of id 1 add 100 * 1 * 3 = 300, and so do 100 of id kTiers + 1.
    for (int id = 1; id <= kSoldierKinds; ++id)
        strength += pool[size_t(id)] * ((id - 1) % kTiers + 1) * 3;
    return strength;
}

namespace {

enum class EmptyClaim { Refused, DropsAll };

// Takes the offered rewards (key, item) that the list parameter names into the backpack; the
// game drops the others (all of them for an empty list, where the claim takes one). The
// refusal, or nothing when every named one was given.
std::optional<Json> GiveNamedRewards(ArmyCall& c, const char* param, const std::vector<std::pair<QString, QString>>& offered,
                                     EmptyClaim empty = EmptyClaim::Refused)
{
    if (!c.call.req.has(QString::fromLatin1(param)))
        return BadParameters();
    const QStringList keys = c.param(param).split(u',', Qt::SkipEmptyParts);
    if (keys.isEmpty() && empty == EmptyClaim::Refused)
        return BadParameters();
    std::vector<QString> items;
    for (const QString& key : keys) {
        const auto it = std::find_if(offered.begin(), offered.end(), [&key](const auto& o) { return o.first == key; });
        if (it == offered.end())
            return Refusal(3, QStringLiteral("奖励不存在"));
        items.push_back(it->second);
    }
    for (const QString& item : items)
        if (!c.city.give(item, 1))
            return Refusal(4, QStringLiteral("背包已满"));
    return std::nullopt;
}

// The pass challenge.

Json PassList(const PassChallenge& p, int first)
{
    Json list = Json::array();
    // Covers one difficulty of four passes: PassState asks for 0 to 3 and then for 4 to 7.
    for (int i = first; i < first + 4; ++i)
        list.append(Json::object({{"tid", i}, {"canTz", p.canTz(i)}}));
    return list;
}

Json PassState(ArmyCall& c)
{
    const PassChallenge& p = ChallengesOf(c).pass;
    Json rewards = Json::array();
    // Rewards already earned in a running attempt stay out of the answer until the attempt is
    // over.
    if (p.type() == 1)
        for (const PassReward& r : p.rewards)
            rewards.append(Json::object({{"aid", r.aid}, {"name", r.name}}));
    return Json::object({{"error", 0},
                         {"block", Json::object({{"type", p.type()},
                                                 {"useNum", p.attemptsToday},
                                                 {"totalNum", kPassAttemptsPerDay},
                                                 {"qx", PassList(p, 0)},
                                                 {"sf", PassList(p, 4)},
                                                 {"av", Json::object({{"aiv", rewards}})}})}});
}

// The pass challenge is fought by one general of the player's.
std::variant<General*, Json> PassFighter(ArmyCall& c)
{
    const QStringList ids = OfficerIds(c, "officerIDs");
    if (ids.size() > 1)
        return Refusal(2, QStringLiteral("过关斩将只能派出一名武将"));
    auto marchers = Marchers(c.army, ids);
    // Marchers returns either the generals or a finished refusal, which goes to the player
    // unchanged.
    if (const Json* refusal = std::get_if<Json>(&marchers))
        return *refusal;
    const auto& generals = std::get<std::vector<General*>>(marchers);
    // Calling front() on an empty vector is undefined, so a request that yields no general ends
    // here.
    if (generals.empty())
        return BadParameters();
    return generals.front();
}

Json LineUp(ArmyCall& c)
{
    // Stores no line-up: StartPass reads the officer from its own request and checks it again.
    // Whether the pass exists and is open is also left to StartPass.
    if (c.number("tid") < 0)
        return BadParameters();
    auto fighter = PassFighter(c);
    if (const Json* refusal = std::get_if<Json>(&fighter))
        return *refusal;
    return Done(QStringLiteral("布阵完成"));
}

Json StartPass(ArmyCall& c)
{
    PassChallenge& p = ChallengesOf(c).pass;
    const qint64 pass = c.number("tid");
    // The upper bound must hold before the value is narrowed to int and used as a pass number.
    // "type" only has to be present; its value is not used.
    if (pass < 0 || pass >= kPasses || c.param("type").isEmpty())
        return BadParameters();
    auto fighter = PassFighter(c);
    if (const Json* refusal = std::get_if<Json>(&fighter))
        return *refusal;
    // Values 1 and 2 both mean open. The current pass reads 4 while it is fought or after a loss,
    // so a second start is refused, and a lost pass needs RetryPass first.
    const int canTz = p.canTz(int(pass));
    if (canTz != 1 && canTz != 2)
        return Refusal(3, p.type() == 2 ? QStringLiteral("正在闯关中") : QStringLiteral("该关卡不能挑战"));
    // Passes 1 to 7 continue the running attempt and cost nothing. Resetting rewardsWaiting
    // matters beyond the display: canTz opens only pass 0 while it is set, so a win would not open
    // pass 1.
    if (pass == 0 && p.cleared == 0) {   // a new attempt: unclaimed rewards are gone
        if (p.attemptsToday >= kPassAttemptsPerDay)
            return Refusal(4, QStringLiteral("今日闯关次数已用完"));
        ++p.attemptsToday;
        p.rewards.clear();
        p.rewardsWaiting = false;
    }
    // Only the fight's data is recorded here. Challenges::advance decides the result on the first
    // request at or after fightEndsAt, and it looks the general up again by this id.
    p.fighting = int(pass);
    p.fighter = std::get<General*>(fighter)->id;
    p.fightEndsAt = c.now + MarchMs(c, kPassFightMarchMinutes);
    return Done(QStringLiteral("开始闯关"));
}

Json RetryPass(ArmyCall& c)
{
    PassChallenge& p = ChallengesOf(c).pass;
    if (!p.lost)
        return Refusal(2, QStringLiteral("没有失败的关卡"));
    // The count of cleared passes stays, so the player resumes at the same pass: with 2 cleared,
    // pass 2 goes from 4 (lost) back to 1 (open).
    p.lost = false;
    return Done(QStringLiteral("可以重新挑战"));
}

Json GiveUpPass(ArmyCall& c)
{
    PassChallenge& p = ChallengesOf(c).pass;
    // A fight under way has to finish first; otherwise its result would later be booked to an
    // attempt that has already been closed.
    if (p.type() == 2)
        return Refusal(3, QStringLiteral("正在闯关中"));
    if (p.cleared == 0 && !p.lost)
        return Refusal(2, QStringLiteral("没有进行中的闯关"));
    p.cleared = 0;
    p.lost = false;
    // Rewards won before giving up become claimable. Without any, the flag stays false and the
    // challenge returns to idle.
    p.rewardsWaiting = !p.rewards.empty();
    return Done(QStringLiteral("已退出闯关"));
}

Json ClaimPassRewards(ArmyCall& c)
{
    PassChallenge& p = ChallengesOf(c).pass;
    if (p.type() != 1)
        return Refusal(2, QStringLiteral("没有可以领取的奖励"));
    std::vector<std::pair<QString, QString>> offered;
    for (const PassReward& r : p.rewards)
        offered.emplace_back(r.aid, r.name);
    if (auto refusal = GiveNamedRewards(c, "ids", offered, EmptyClaim::DropsAll))
        return *refusal;
    p.rewards.clear();   // the others are dropped
    p.rewardsWaiting = false;
    return Done(QStringLiteral("领取成功"));
}

// The tower and the tomb.

template <bool kTomb>
Tower& TowerOf(ArmyCall& c)
{
    // The flag is fixed at compile time, so each handler below exists once for the tower and once
    // for the tomb, working on separate records.
    Challenges& ch = ChallengesOf(c);
    return kTomb ? ch.tomb : ch.tower;
}

// With one extra chance used, the tower allows 2 + 1 = 3 climbs a day. UseExtraChance raises only
// the tower's count.
int Chances(const Tower& t, bool tomb) { return (tomb ? kTombChancesPerDay : kTowerChancesPerDay) + t.extraToday; }

template <bool kTomb>
Json TowerState(ArmyCall& c)
{
    const Tower& t = TowerOf<kTomb>(c);
    const int type = t.type(c.now);
    Json rewards = Json::array();
    if (type == 3)
        for (const TowerReward& r : t.rewards)
            rewards.append(Json::object({{"articleName", FloorRewardName(r)}, {"floorId", r.floor}}));
    const Item* item = kTomb ? nullptr : FirstItemNamed(c.city, kExtraChanceItem);
    return Json::object({{"error", 0},
                         {"block", Json::object({{"type", type},
                                                 {"rewardArticles", rewards},
                                                 {"fightNum", t.fightsToday},
                                                 {"fightChanceNum", Chances(t, kTomb)},
                                                 {"maxFloor", t.bestFloor},
                                                 {"daoju", Json::object({{"hasDaoju", item ? 1 : 0},
                                                                         {"articleID", item ? Json(item->aid) : Json()}})}})}});
}

// "autoCure=true": the team's poisoned or dying generals at home are cured first, at the
// hospital's price; nothing is cured when the copper does not cover them all.
std::optional<Json> CureTeam(ArmyCall& c, const QStringList& ids)
{
    std::vector<General*> hurt;
    qint64 price = 0;
    for (const QString& id : ids)
        if (General* g = c.army.general(id); g && g->curePrice() > 0 && g->status == QStringLiteral("空闲")) {
            hurt.push_back(g);
            price += g->curePrice();
        }
    if (c.player.money < price)
        return Refusal(6, QStringLiteral("铜币不足，无法治疗武将"));
    c.player.money -= price;
    for (General* g : hurt)
        g->state.clear();
    return std::nullopt;
}

template <bool kTomb>
Json Climb(ArmyCall& c)
{
    Tower& t = TowerOf<kTomb>(c);
    const qint64 start = c.number("start");
    const QStringList ids = OfficerIds(c, "officerIds");
    if (start < 1 || ids.isEmpty() || c.param("isValid") != QStringLiteral("1"))
        return BadParameters();
    if (t.type(c.now) == 1)
        return Refusal(2, QStringLiteral("正在挑战中"));
    if (t.type(c.now) == 3)
        return Refusal(3, QStringLiteral("请先领取奖励"));
    if (t.fightsToday >= Chances(t, kTomb))
        return Refusal(4, QStringLiteral("今日挑战次数已用完"));
    if (start > t.bestFloor + 1)
        return Refusal(5, QStringLiteral("该层尚未开放"));
    if (c.param("autoCure") == QStringLiteral("true"))
        if (std::optional<Json> refusal = CureTeam(c, ids))
            return *refusal;
    auto marchers = Marchers(c.army, ids);
    if (const Json* refusal = std::get_if<Json>(&marchers))
        return *refusal;
    qint64 power = PoolStrength(t.pool);
    for (const General* g : std::get<std::vector<General*>>(marchers))
        power += g->fightValue();
    t.pool.fill(0);   // the reserve replaces the climb's losses
    constexpr int kMostFloorsAClimb = 10;
    int floor = int(start);
    for (; floor < start + kMostFloorsAClimb && FloorStrength(floor) <= power; ++floor)
        t.rewards.push_back({floor, FloorRewardItem(floor)});
    t.bestFloor = std::max(t.bestFloor, floor - 1);
    ++t.fightsToday;
    t.climbEndsAt = c.now + MarchMs(c, kFloorMarchMinutes * std::max(floor - int(start), 1));
    for (const QString& id : ids)
        c.army.dispatch(id, t.climbEndsAt);
    return Done(QStringLiteral("开始挑战"));
}

template <bool kTomb>
Json ClaimFloors(ArmyCall& c)
{
    Tower& t = TowerOf<kTomb>(c);
    if (t.type(c.now) != 3)
        return Refusal(2, QStringLiteral("没有可以领取的奖励"));
    std::vector<std::pair<QString, QString>> offered;
    for (const TowerReward& r : t.rewards)
        offered.emplace_back(QString::number(r.floor), r.item);
    if (auto refusal = GiveNamedRewards(c, "floorIds", offered))
        return *refusal;
    // Floors the player did not name are dropped too. The empty list takes the type back to 0,
    // which lets Climb accept a new start.
    t.rewards.clear();
    return Done(QStringLiteral("领取成功"));
}

template <bool kTomb>
Json LeaveRewards(ArmyCall& c)
{
    Tower& t = TowerOf<kTomb>(c);
    if (t.type(c.now) != 3)
        return Refusal(2, QStringLiteral("没有可以领取的奖励"));
    // Frees the player to climb again without room in the backpack, since Climb refuses while
    // rewards wait.
    t.rewards.clear();
    return Done(QStringLiteral("已放弃奖励"));
}

template <bool kTomb>
Json TowerPool(ArmyCall& c)
{
    return PoolView(c, TowerOf<kTomb>(c).pool);
}

template <bool kTomb>
Json MoveIntoTower(ArmyCall& c)
{
    return MoveIntoPool(c, TowerOf<kTomb>(c).pool);
}

Json UseExtraChance(ArmyCall& c)
{
    Tower& t = TowerOf<false>(c);
    Item* item = c.city.item(c.param("articleID"));
    // The id can point to any item in the backpack, so its name decides whether it grants a
    // chance.
    if (!item || item->name != kExtraChanceItem || item->num <= 0)
        return Refusal(1, QStringLiteral("物品不存在"));
    // Tested before the item is taken, so a refused request does not consume it.
    if (t.extraToday >= kExtraChancesPerDay)
        return Refusal(2, QStringLiteral("已达当日限制"));
    c.city.take(*item, 1);
    ++t.extraToday;
    return Done(QStringLiteral("使用成功，增加1次挑战机会"));
}

template <bool kTomb>
void AddTower(Gateway& gateway, const char* kind)
{
    AddArmyHandler(gateway, kind, 1, TowerState<kTomb>);
    AddArmyHandler(gateway, kind, 4, Climb<kTomb>);
    AddArmyHandler(gateway, kind, 9, ClaimFloors<kTomb>);
    AddArmyHandler(gateway, kind, 10, LeaveRewards<kTomb>);
    AddArmyHandler(gateway, kind, 13, Barracks);   // the barracks' view before recruiting
    AddArmyHandler(gateway, kind, 5, TowerPool<kTomb>);
    AddArmyHandler(gateway, kind, 6, MoveIntoTower<kTomb>);
}

}  // namespace

void AddChallengeHandlers(Gateway& gateway)
{
    AddArmyHandler(gateway, "guoguan", 1, PassState);
    AddArmyHandler(gateway, "guoguan", 7, LineUp);
    AddArmyHandler(gateway, "guoguan", 2, StartPass);
    AddArmyHandler(gateway, "guoguan", 8, RetryPass);
    AddArmyHandler(gateway, "guoguan", 3, GiveUpPass);
    AddArmyHandler(gateway, "guoguan", 4, ClaimPassRewards);
    AddTower<false>(gateway, "tower");
    AddTower<true>(gateway, "towerTwo");
    gateway.addOperation(QStringLiteral("useArticle"), 2, QStringLiteral("tower"), Gateway::Needs::Player, ArmyRequest(UseExtraChance));
}

}  // namespace sim
