// Buildings: the city list, constructions and their speed-ups, the office's details, the
// construction effects and the online award.
#include "sim/CityCall.h"
#include "sim/World.h"

namespace sim {

namespace {

constexpr int kOfficeKind = 1;
constexpr int kMaxOfficeLevel = 20;
constexpr int kAwardsPerDay = 5;
// Award ids run from 0 to 4, so 5 cannot be taken for one. It must stay outside that range if
// kAwardsPerDay changes.
constexpr int kNoAward = 5;
constexpr qint64 kAwardIntervalMs = 20 * kMinuteMs;
constexpr qint64 kSpeedUpItemMs = 10 * kMinuteMs;
const QString kSpeedUpItem = QStringLiteral("南海玄晶");
constexpr qint64 kSpeedUpItemId = 0;   // "jiasuID" of the one speed-up item the game sells
constexpr qint64 kOfficeDetailsType = 8;

// The id on offer is the number of awards already taken today, so they are handed out in order.
int ReceiveId(const City& city, qint64 now)
{
    return city.awardsToday < kAwardsPerDay && now >= city.nextAwardAt ? city.awardsToday : kNoAward;
}

// What an upgrade from `level` costs: wood, ore, food and money.
bool Pay(Player& p, int level)
{
    // Level 5 has a unit of 600: 900 wood and 600 each of ore, food and money. The four amounts
    // are checked before any is taken, so a refusal costs nothing.
    const qint64 unit = 100 * (level + 1);
    if (p.wood < unit * 3 / 2 || p.ore < unit || p.food < unit || p.money < unit)
        return false;
    p.wood -= unit * 3 / 2;
    p.ore -= unit;
    p.food -= unit;
    p.money -= unit;
    return true;
}

// The building a request names by its lot and kind; null when the city has none such.
Building* Addressed(CityCall& c)
{
    // A missing parameter reads as -1, which matches no lot.
    Building* b = c.city.buildingOnTile(static_cast<int>(c.number("tileID")));
    return b && b->kind == c.number("buildingID") ? b : nullptr;
}

Json NoSuchBuilding() { return Refusal(1, QStringLiteral("建筑不存在")); }

Json Upgrade(CityCall& c)
{
    Building* b = Addressed(c);
    if (!b)
        return NoSuchBuilding();
    if (b->busyUntil > c.now)
        return Refusal(2, QStringLiteral("该建筑还处于升级状态"));
    // Other buildings may reach the office's level but not pass it: under an office of level 6,
    // level 5 can still rise and level 6 is refused.
    if (b->kind == kOfficeKind ? b->level >= kMaxOfficeLevel : b->level >= c.city.officeLevel())
        return Refusal(3, QStringLiteral("建筑等级不能超过官府等级"));
    if (c.city.constructionsRunning(c.now) >= c.city.constructionSlots(c.now))
        return Refusal(4, QStringLiteral("建筑队列已满"));
    // Payment is the last test because it already takes the resources. A refusal after it would
    // have to give them back.
    if (!Pay(c.player, b->level))
        return Refusal(5, QStringLiteral("资源不足"));
    // The level does not change here. City::advance raises it once this time has passed.
    b->busyUntil = c.now + UpgradeSeconds(b->level) * kSecondMs;
    return Done(QStringLiteral("开始升级"));
}

Json Construct(CityCall& c)
{
    const int tile = static_cast<int>(c.number("tileID"));
    const int kind = static_cast<int>(c.number("buildingID"));
    // The office and the wall stand on lots 50 and 51, beyond both limits, so they cannot be built
    // over.
    const int lots = c.city.officeLevel() < 10 ? 25 : 34;
    if (kind != 3 && kind != 4)
        return Refusal(1, QStringLiteral("不能新建该建筑"));
    if (tile < 1 || tile > lots || c.city.buildingOnTile(tile))
        return Refusal(2, QStringLiteral("该位置不能建造"));
    if (c.city.constructionsRunning(c.now) >= c.city.constructionSlots(c.now))
        return Refusal(4, QStringLiteral("建筑队列已满"));
    if (!Pay(c.player, 0))
        return Refusal(5, QStringLiteral("资源不足"));
    // The building is in the list from now on at level 0, so it holds its lot and a queue during
    // the 60 seconds of work. Inserting it invalidates pointers into the list.
    c.city.addBuilding({kind, tile, 0, c.now + UpgradeSeconds(0) * kSecondMs});
    return Done(QStringLiteral("开始建造"));
}

Json SpeedUpOffer(CityCall& c)
{
    const Building* b = Addressed(c);
    if (!b)
        return NoSuchBuilding();
    const qint64 left = b->busyUntil > c.now ? b->busyUntil - c.now : 0;
    return Json::object({{"error", 0}, {"block", Json::object({{"daojuNum", c.city.countOf(kSpeedUpItem)}, {"leftTime", left}})}});
}

Json SpeedUp(CityCall& c)
{
    if (c.number("jiasuID") != kSpeedUpItemId)
        return Refusal(3, QStringLiteral("加速道具不存在"));
    Building* b = Addressed(c);
    if (!b)
        return NoSuchBuilding();
    if (b->busyUntil <= c.now)
        return Refusal(1, QStringLiteral("该建筑没有在升级"));
    // Rounds up to whole items: 25 minutes left need 3, exactly 20 minutes need 2, and one
    // millisecond needs 1.
    const qint64 needed = (b->busyUntil - c.now + kSpeedUpItemMs - 1) / kSpeedUpItemMs;
    if (!c.city.removeUnits(kSpeedUpItem, static_cast<int>(needed)))
        return Refusal(2, QStringLiteral("南海玄晶不足"));
    // Finishes the work here in place of City::advance. busyUntil must be cleared too, or the
    // level would rise a second time later.
    ++b->level;
    b->busyUntil = 0;
    return Done(QStringLiteral("加速成功"));
}

Json OfficeDetails(CityCall& c)
{
    const Building* office = Addressed(c);
    if (!office || office->kind != kOfficeKind)
        return NoSuchBuilding();
    if (c.number("type") != kOfficeDetailsType)
        return BadParameters();
    const int level = office->level;
    return Json::object({{"error", 0},
                         {"block", Json::object({{"level", level}, {"needPalmy", level * 200}, {"maxPalmy", 5000}})}});
}

Json Effects(CityCall& c)
{
    Json list = Json::array();
    // City::advance drops ended effects, so leftTime is above zero once it has run for this `now`.
    for (const auto& [name, until] : c.city.effects)
        list.append(Json::object({{"name", name}, {"leftTime", until - c.now}}));
    return Json::object({{"error", 0}, {"block", list}});
}

Json OnlineAward(CityCall& c)
{
    const int id = ReceiveId(c.city, c.now);
    // The request must name the award on offer, so a repeated request with the old id is refused.
    // kNoAward is tested apart, since a client may send 5 itself.
    if (id == kNoAward || c.number("awardId") != id)
        return Refusal(1, QStringLiteral("奖励还不能领取"));
    // Ids 0 to 4 pay 300 to 1500, together 4500 a day.
    const qint64 money = 300 * (id + 1);
    c.player.money += money;
    ++c.city.awardsToday;
    c.city.nextAwardAt = c.now + kAwardIntervalMs;
    return Done(QStringLiteral("领取成功，获得铜币%1").arg(money));
}

}  // namespace

// The city must be advanced to `now` first. Otherwise a building whose time has passed would show
// as idle at its old level.
Json CityAnswer(const Player& p, City& city, qint64 now)
{
    Json block = Json::array();
    for (const Building& b : city.buildings) {
        const bool busy = b.busyUntil > now;
        block.append(Json::object({{"buildID", b.kind},
                                   {"tileID", b.tile},
                                   {"buildState", busy ? 1 : 0},
                                   {"buildLv", b.level},
                                   {"leftTime", busy ? b.busyUntil - now : 0}}));
    }
    return Json::object({{"error", 0},
                         {"playerID", p.id},
                         {"playerName", p.name},
                         {"step", p.step},
                         {"nation", NationName(p.nation)},
                         {"nowPalmy", city.prosperity()},
                         {"money", p.money},
                         {"ore", p.ore},
                         {"food", p.food},
                         {"wood", p.wood},
                         {"yuanbao", p.yuanbao},
                         {"vipLevel", city.vipLevel},
                         {"receiveId", ReceiveId(city, now)},
                         {"block", block}});
}

void AddBuildHandlers(Gateway& gateway, const EconomyOf& economyOf)
{
    AddCityHandler(gateway, economyOf, "build", 6, OfficeDetails);
    AddCityHandler(gateway, economyOf, "build", 7, Construct);
    AddCityHandler(gateway, economyOf, "build", 8, Upgrade);
    AddCityHandler(gateway, economyOf, "build", 9, SpeedUp);
    AddCityHandler(gateway, economyOf, "build", 13, SpeedUpOffer);
    AddCityHandler(gateway, economyOf, "build", 14, Effects);
    AddCityHandler(gateway, economyOf, "player", 6, OnlineAward);
}

}  // namespace sim
