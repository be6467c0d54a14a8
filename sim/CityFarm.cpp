// The farm, the money trees, friends' and enemies' farms, and visits of friends' cities.
#include "sim/CityCall.h"
#include "sim/World.h"

#include <algorithm>

namespace sim {

namespace {

constexpr qint64 kOwnTreeGrowthMs = 20 * kHourMs;
constexpr qint64 kNeighbourTreeGrowthMs = 8 * kHourMs;
constexpr qint64 kShakeCost = 2;                 // action points for a neighbour's tree
// Used on both sides: for what the player takes from neighbours and for what thieves take from the
// player's own crops.
constexpr int kStealPercent = 20;
constexpr int kVisitsPerTier = 5;

// The lots each farm level may use (the centre first, four more per level).
std::vector<int> FarmLots(int level)
{
    // The order matters, since a farm level opens the front part of this list. The seven lots
    // planted in a new city are its first seven.
    static const int order[] = {17, 18, 19, 24, 25, 26, 31, 32, 33, 11, 23, 27, 39, 12, 16, 34, 38,
                                10, 20, 30, 40, 9, 37, 41, 13, 4, 28, 22, 46, 5, 35, 45, 15, 3, 21, 47, 29};
    // Level 2 gives 9 + 4 * 1 = 13 lots. Level 8 gives 37, the whole list; higher levels get no
    // more, and levels below 1 count as 1.
    const int n = std::min<int>(9 + 4 * std::max(0, std::min(level, 8) - 1), std::size(order));
    return std::vector<int>(order, order + n);
}

Json CropList(const std::vector<Crop>& crops, qint64 now)
{
    Json block = Json::array();
    for (const Crop& crop : crops) {
        block.append(Json::object({{"tileID", crop.tile},
                                   {"cropID", crop.cropId},
                                   {"time", crop.ripe(now) ? 0 : crop.ripeAt() - now},
                                   {"seedState", crop.seedState(now)}}));
    }
    return block;
}

Json TreeState(const MoneyTree& tree, qint64 now)
{
    // Other states answer 0, as readyAt has a meaning only while the tree grows.
    return Json::object({{"state", tree.state}, {"time", tree.state == 1 ? std::max<qint64>(tree.readyAt - now, 0) : 0}});
}

// "wood/food/ore" brought in, as the harvest answers show it.
struct Haul {
    qint64 amount[3] = {0, 0, 0};   // ore, food, wood
    // Ids 1 to 4 are ore, 5 to 8 food, 9 to 12 wood: id 7 gives (7 - 1) / 4 = 1. The id must be in
    // 1 to 12, which Plant checks before it makes a crop.
    void add(int cropId, qint64 n) { amount[(cropId - 1) / 4] += n; }
    bool empty() const { return amount[0] + amount[1] + amount[2] == 0; }
    void store(Player& p) const
    {
        p.ore += amount[0];
        p.food += amount[1];
        p.wood += amount[2];
    }
    Json answer(const QString& message) const
    {
        // The text runs against the array order: 450 food and 150 wood read "150/450/0".
        return Json::object({{"error", 0},
                             {"value", QStringLiteral("%1/%2/%3").arg(amount[2]).arg(amount[1]).arg(amount[0])},
                             {"message", message}});
    }
};

// Whose farm a request names: the own one ("haoyouID=-1&relation=0"), a neighbour's (its fid
// and relation), or one the game does not know.
enum class Whose { Own, Neighbour, Unknown };

// The own farm needs both "-1" and relation "0". Any other haoyouID, an empty one included, counts
// as a neighbour's and is left to Other to look up.
Whose FarmOf(const CityCall& c)
{
    if (c.param("haoyouID") != QStringLiteral("-1"))
        return Whose::Neighbour;
    return c.param("relation") == QStringLiteral("0") ? Whose::Own : Whose::Unknown;
}

// The relation must match too, so a friend's fid sent with relation 2 finds nothing. The handlers
// turn the null into a refusal.
Neighbour* Other(CityCall& c) { return c.city.neighbour(c.param("haoyouID"), static_cast<int>(c.number("relation"))); }

// What thieves leave of an own crop that stayed ripe too long.
constexpr int kOwnerPercentAfterThieves = 100 - kStealPercent;

Json Farm(CityCall& c)
{
    const Whose whose = FarmOf(c);
    if (whose == Whose::Unknown)
        return BadParameters();
    if (whose == Whose::Own) {
        return Json::object({{"error", 0},
                             {"execution", c.player.execution},
                             {"value", c.player.money},
                             {"expendLV", c.city.farmLevel},
                             {"block", CropList(c.city.crops, c.now)},
                             {"yqs", TreeState(c.city.tree, c.now)}});
    }
    const Neighbour* n = Other(c);
    if (!n)
        return Refusal(1, QStringLiteral("该玩家不存在"));
    return Json::object({{"error", 0},
                         {"name", n->name},
                         {"block", CropList(n->crops, c.now)},
                         {"yqs", TreeState(n->tree, c.now)}});
}

Json Harvest(CityCall& c)
{
    const Whose whose = FarmOf(c);
    if (whose == Whose::Unknown)
        return BadParameters();
    Haul haul;
    if (whose == Whose::Own) {
        // The predicate both sums and selects. erase_if calls it once per crop, so a ripe crop is
        // counted once, and growing ones stay.
        std::erase_if(c.city.crops, [&](const Crop& crop) {
            if (!crop.ripe(c.now))
                return false;
            // Crop 2 yields 450, or 450 * 80 / 100 = 360 once it has been ripe for an hour.
            const int percent = crop.robbedByOthers(c.now) ? kOwnerPercentAfterThieves : 100;
            haul.add(crop.cropId, CropYield(crop.cropId) * percent / 100);
            return true;
        });
        // A ripe crop brings at least 120 units, so an empty haul means that nothing was erased.
        if (haul.empty())
            return Refusal(1, QStringLiteral("没有可以收获的作物"));
        haul.store(c.player);
        return haul.answer(QStringLiteral("收获成功"));
    }
    Neighbour* n = Other(c);
    if (!n)
        return Refusal(1, QStringLiteral("该玩家不存在"));
    // Crops stay in place here and are marked instead. The mark blocks a second taking until
    // TendNeighbourCrop replants the lot. Crop 1 gives 150 * 20 / 100 = 30.
    for (Crop& crop : n->crops) {
        if (crop.ripe(c.now) && !crop.stolen) {
            haul.add(crop.cropId, CropYield(crop.cropId) * kStealPercent / 100);
            crop.stolen = true;   // the rest stays for its owner, who harvests it later
        }
    }
    if (haul.empty())
        return Refusal(2, QStringLiteral("没有可以采集的资源"));
    haul.store(c.player);
    return haul.answer(QStringLiteral("采集成功"));
}

Json Plant(CityCall& c)
{
    const int tile = static_cast<int>(c.number("tileID"));
    const int cropId = static_cast<int>(c.number("cropID"));
    const std::vector<int> lots = FarmLots(c.city.farmLevel);
    // A missing cropID reads as -1 and stops here. The range test also keeps out ids for which
    // SeedCost and CropYield give 0.
    if (cropId < 1 || cropId > 12 || std::find(lots.begin(), lots.end(), tile) == lots.end())
        return Refusal(1, QStringLiteral("不能在这里种植"));
    // A ripe crop blocks its lot as well, until it is harvested or removed.
    if (std::any_of(c.city.crops.begin(), c.city.crops.end(), [tile](const Crop& crop) { return crop.tile == tile; }))
        return Refusal(2, QStringLiteral("该土地已经种植了作物"));
    if (c.player.money < SeedCost(cropId))
        return Refusal(3, QStringLiteral("铜币不足"));
    c.player.money -= SeedCost(cropId);
    c.city.crops.push_back({tile, cropId, c.now});
    return Done(QStringLiteral("种植成功"));
}

// Clearing a lot of the own farm; a crop still growing gives its seed money back.
Json Remove(CityCall& c)
{
    if (c.param("haoyouID") != QStringLiteral("-1") || c.param("clientType") != QStringLiteral("farmBG"))
        return BadParameters();
    const int tile = static_cast<int>(c.number("tileID"));
    const auto it = std::find_if(c.city.crops.begin(), c.city.crops.end(), [tile](const Crop& crop) { return crop.tile == tile; });
    if (it == c.city.crops.end())
        return Refusal(1, QStringLiteral("该土地没有作物"));
    // The refund reads the crop, so it has to come before the erase, which invalidates the
    // iterator. A ripe crop goes without refund or yield.
    if (!it->ripe(c.now))
        c.player.money += SeedCost(it->cropId);
    c.city.crops.erase(it);
    return Done(QStringLiteral("移除成功"));
}

Json Relations(CityCall& c)
{
    const int relation = static_cast<int>(c.number("relation"));
    if (relation != 1 && relation != 2)
        return BadParameters();
    const QString today = ServerDay(c.now);
    Json block = Json::array();
    for (const Neighbour& n : c.city.neighbours) {
        if (n.relation != relation)
            continue;
        Json icons = Json::array();
        // Something ripe the city's owner has not taken a share of yet.
        if (std::any_of(n.crops.begin(), n.crops.end(), [&c](const Crop& crop) { return crop.ripe(c.now) && !crop.stolen; }))
            icons.append("icon_steal");
        if (n.tree.state == 0)
            icons.append("icon_water");
        if (relation == 1 && n.visitedDay != today)
            icons.append("icon_visit");
        block.append(Json::object({{"fid", n.fid}, {"name", n.name}, {"action", icons}}));
    }
    return Json::object({{"error", 0}, {"block", block}});
}

Json Shake(CityCall& c)
{
    const Whose whose = FarmOf(c);
    if (whose == Whose::Unknown)
        return BadParameters();
    if (whose == Whose::Own) {
        MoneyTree& tree = c.city.tree;
        if (tree.state != 2)
            return Refusal(1, QStringLiteral("摇钱树还没有成熟"));
        c.player.money += 1000;
        c.city.give(QStringLiteral("1级木材箱"), 1);
        // Back to waiting for water: the own tree does not grow again until a Water request.
        tree = MoneyTree{0, c.now, 0, false};
        return Done(QStringLiteral("摇钱树收获成功，获得铜币1000和1级木材箱"));
    }
    Neighbour* n = Other(c);
    if (!n)
        return Refusal(1, QStringLiteral("该玩家不存在"));
    if (n->tree.state != 2)
        return Refusal(2, QStringLiteral("摇钱树还没有成熟"));
    // A neighbour's tree stays ripe after a shake, so this flag is what stops a second one. It
    // falls back to false when TendNeighbourTree moves the tree to its next state.
    if (n->tree.shakenByOwner)
        return Refusal(3, QStringLiteral("已经摇过这棵摇钱树了"));
    if (c.player.execution < kShakeCost)
        return Refusal(4, QStringLiteral("行动力不足"));
    c.player.execution -= kShakeCost;
    c.player.money += 200;
    n->tree.shakenByOwner = true;
    return Done(QStringLiteral("获得铜币200"));
}

Json Water(CityCall& c)
{
    MoneyTree* tree = nullptr;
    // Own trees take 20 hours to ripen and neighbours' trees 8, so the growth time is chosen
    // together with the tree and the rest is shared by both cases.
    qint64 growth = kOwnTreeGrowthMs;
    const Whose whose = FarmOf(c);
    if (whose == Whose::Unknown)
        return BadParameters();
    if (whose == Whose::Own) {
        tree = &c.city.tree;
    } else if (Neighbour* n = Other(c)) {
        tree = &n->tree;
        growth = kNeighbourTreeGrowthMs;
    } else {
        return Refusal(1, QStringLiteral("该玩家不存在"));
    }
    // Watering works in the waiting state alone. Otherwise a repeated request would restart the
    // growth time.
    if (tree->state != 0)
        return Refusal(2, QStringLiteral("摇钱树不需要浇水"));
    *tree = MoneyTree{1, c.now, c.now + growth, false};
    return Done(QStringLiteral("浇水成功"));
}

Json Visit(CityCall& c)
{
    if (c.param("relation") != QStringLiteral("1"))
        return BadParameters();
    Neighbour* n = c.city.neighbour(c.param("haoyouID"), 1);
    const QString today = ServerDay(c.now);
    if (!n)
        return Refusal(1, QStringLiteral("该玩家不是您的好友"));
    // The day is kept per neighbour and the count per city, so visits to different friends add up
    // while a second one to the same friend is refused.
    if (n->visitedDay == today)
        return Refusal(2, QStringLiteral("今天已经访问过了"));
    n->visitedDay = today;
    ++c.city.visitsToday;
    return Done(QStringLiteral("访问成功"));
}

struct VisitReward {
    const char* what;
    int amount;
};
// The index is the tier number a client sends as hufangID, and the switch in ClaimVisitReward
// follows the same order. Reordering the rewards needs the same change there.
const VisitReward kVisitRewards[] = {{"铜币", 500}, {"粮食", 1000}, {"回生丹", 1}};

Json VisitRewards(CityCall& c)
{
    Json list = Json::array();
    for (int j = 0; j < 3; ++j) {
        // The tiers open at 5, 10 and 15 visits of the day.
        const bool reached = c.city.visitsToday >= kVisitsPerTier * (j + 1);
        // Claimed is tested first, so a tier already taken shows 2 and not 1.
        const int state = c.city.visitTiersClaimed.count(j) ? 2 : (reached ? 1 : 0);
        list.append(Json::object({{"isChange", state}, {"jiangliInfo", kVisitRewards[j].what}, {"value", kVisitRewards[j].amount}}));
    }
    return Json::object({{"error", 0}, {"block", Json::object({{"todayVisitNum", c.city.visitsToday}, {"list", list}})}});
}

Json ClaimVisitReward(CityCall& c)
{
    const int j = static_cast<int>(c.number("hufangID"));
    // Accepts the tiers that VisitRewards shows with state 1. A missing hufangID reads as -1 and
    // is refused.
    if (j < 0 || j > 2 || c.city.visitsToday < kVisitsPerTier * (j + 1) || c.city.visitTiersClaimed.count(j))
        return Refusal(1, QStringLiteral("奖励还不能领取"));
    // Stays marked until City::advance clears the set on a new server day.
    c.city.visitTiersClaimed.insert(j);
    switch (j) {
    case 0: c.player.money += kVisitRewards[0].amount; break;
    case 1: c.player.food += kVisitRewards[1].amount; break;
    // Tier 2 is what is left here, since numbers outside 0 to 2 were refused above.
    default: c.city.give(QString::fromUtf8(kVisitRewards[2].what), kVisitRewards[2].amount); break;
    }
    return Done(QStringLiteral("领取成功"));
}

}  // namespace

void AddFarmHandlers(Gateway& gateway, const EconomyOf& economyOf)
{
    AddCityHandler(gateway, economyOf, "farm", 1, Farm);
    AddCityHandler(gateway, economyOf, "farm", 3, Plant);
    AddCityHandler(gateway, economyOf, "farm", 6, Remove);
    AddCityHandler(gateway, economyOf, "farm", 8, Harvest);
    AddCityHandler(gateway, economyOf, "farm", 13, Relations);
    AddCityHandler(gateway, economyOf, "farm", 17, Water);
    AddCityHandler(gateway, economyOf, "farm", 18, Shake);
    AddCityHandler(gateway, economyOf, "hufang", 1, Visit);
    AddCityHandler(gateway, economyOf, "hufang", 3, VisitRewards);
    AddCityHandler(gateway, economyOf, "hufang", 5, ClaimVisitReward);
}

}  // namespace sim
