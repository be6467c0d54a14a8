/*
 * Lays out a player's city from a seed and afterwards moves it through time on demand.
 * Economy::city creates a city at its first request, and City::advance compares the stored times
 * with `now` and settles what has come due, so no timers run. Economy::city hands a city over as
 * it was last left, so advance has to run before the state is used. The backpack methods keep the
 * item list stacked and sorted, and small tables at the end give durations and prices.
 */
#include "sim/City.h"

#include "sim/World.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>

namespace sim {

namespace {

constexpr int kOfficeTile = 50;
constexpr int kWallTile = 51;
constexpr qint64 kNeighbourHarvestDelayMs = 3 * kHourMs;   // neighbours take their ripe crops
constexpr qint64 kMarketPeriodMs = 4 * kHourMs;
// A tree's cycle is three steps and 18 hours, so 64 steps cover more than 15 days. Anything beyond
// that is caught up by later calls.
constexpr int kMaxSteps = 64;                                // bounds catching up after a long pause

const char* const kFriendNames[] = {"张飞燕", "关小羽", "马孟起", "黄汉升", "赵子龙", "诸葛明"};
const char* const kEnemyNames[] = {"董仲颖", "吕奉先", "袁本初"};

// A crop planted so that `ripeInMs` from now it is ripe (negative: ripe that long ago).
Crop CropRipeIn(int tile, int cropId, qint64 now, qint64 ripeInMs)
{
    return Crop{tile, cropId, now + ripeInMs - CropMinutes(cropId) * kMinuteMs};
}

// The draws share one generator, so adding, removing or reordering one changes what the later ones
// give for the same seed.
void LayOut(City& c, Rng& rng, qint64 now, const QString& playerId)
{
    c.buildings = {{1, kOfficeTile, 6, 0}, {2, kWallTile, 4, 0}};
    int tile = 1;
    auto add = [&](int kind, int count) {
        for (int i = 0; i < count; ++i)
            c.addBuilding({kind, tile++, rng.draw(1, 5), 0});
    };
    add(3, 8);
    add(4, 6);
    add(5, 2);
    for (int kind = 6; kind <= 10; ++kind)
        add(kind, 1);

    // Four lots ripe (the first for so long that thieves came by), three growing, the rest of
    // the thirteen free.
    const int lots[] = {17, 18, 19, 24, 25, 26, 31};
    for (int i = 0; i < 7; ++i) {
        // Ids run in fours per resource: a draw of 2 gives 2 * 4 + 1 = 9, and a growing lot takes
        // the next longer crop, 10. Its 120 minutes exceed the 110 that may remain, so the
        // planting time lies in the past.
        const int cropId = rng.draw(0, 2) * 4 + 1 + (i < 4 ? 0 : 1);
        const qint64 ripeIn = i < 4 ? -rng.draw(1, 20) * kMinuteMs - (i == 0 ? kRobbedAfterMs : 0)
                                    : rng.draw(20, 110) * kMinuteMs;
        c.crops.push_back(CropRipeIn(lots[i], cropId, now, ripeIn));
    }
    c.tree = MoneyTree{2, now, 0, false};

    int serial = 1;
    auto neighbour = [&](const char* name, int relation) {
        Neighbour n;
        n.fid = QString::number(Fnv1a(playerId) % 90000 + 100000 + serial++);
        n.name = QString::fromUtf8(name);
        n.relation = relation;
        for (int lot : {17, 18, 19, 24}) {
            const int cropId = rng.draw(0, 2) * 4 + 1 + rng.draw(0, 1);
            n.crops.push_back(CropRipeIn(lot, cropId, now, rng.draw(-60, 90) * kMinuteMs));
        }
        const int state = rng.draw(0, 2);
        n.tree = MoneyTree{state, now, state == 1 ? now + rng.draw(10, 240) * kMinuteMs : 0, false};
        c.neighbours.push_back(n);
    };
    for (const char* name : kFriendNames)
        neighbour(name, 1);
    for (const char* name : kEnemyNames)
        neighbour(name, 2);

    c.give(QStringLiteral("南海玄晶"), 3);
    c.give(QStringLiteral("回生丹"), 2);
    c.give(QStringLiteral("小回生丹"), 1);
    c.give(QStringLiteral("3级木材箱"), 2);
    c.give(QStringLiteral("2级粮食箱"), 1);
    c.give(QStringLiteral("礼金宝箱"), 1);
    c.give(QStringLiteral("成就礼包"), 1);
    c.give(QStringLiteral("青铜剑"), 1);
    c.give(QStringLiteral("精钢甲"), 1);
    c.give(QStringLiteral("五级混元石"), 1);
    c.give(QStringLiteral("铁甲图纸"), 1);

    c.offerings = {{QStringLiteral("香火"), now + 2 * kHourMs}, {}, {}};
    c.defences = {20, 10, 5, 0, 0};
}

// A neighbour harvests a crop some hours after it is ripe and plants the same again.
void TendNeighbourCrop(Crop& crop, qint64 now)
{
    const qint64 cycle = CropMinutes(crop.cropId) * kMinuteMs + kNeighbourHarvestDelayMs;
    const qint64 harvestAt = crop.ripeAt() + kNeighbourHarvestDelayMs;
    if (now < harvestAt)
        return;
    // Skips whole cycles at once instead of looping. For a 30-minute crop the cycle is 210
    // minutes: 500 minutes past the harvest, two cycles have gone and the current crop was planted
    // 80 minutes ago.
    crop.plantedAt = harvestAt + (now - harvestAt) / cycle * cycle;
    crop.stolen = false;
}

// A neighbour's tree: ripe after eight hours of growing, shaken by its owner four hours later,
// watered by its owner when nobody did for six hours.
void TendNeighbourTree(MoneyTree& t, qint64 now)
{
    // A change is dated from the moment it was due, not from `now`, so several missed changes
    // replay with the right times.
    for (int step = 0; step < kMaxSteps; ++step) {
        if (t.state == 1 && now >= t.readyAt) {
            t = MoneyTree{2, t.readyAt, 0, false};
        } else if (t.state == 2 && now >= t.since + 4 * kHourMs) {
            t = MoneyTree{0, t.since + 4 * kHourMs, 0, false};
        } else if (t.state == 0 && now >= t.since + 6 * kHourMs) {
            const qint64 watered = t.since + 6 * kHourMs;
            t = MoneyTree{1, watered, watered + 8 * kHourMs, false};
        } else {
            return;
        }
    }
}

const char* const kMarketPool[][2] = {
    {"铁甲图纸", "打造铁甲的图纸"},     {"青龙刀图纸", "打造青龙刀的图纸"}, {"五级混元石", "强化装备的材料"},
    {"三级混元石", "强化装备的材料"},   {"南海玄晶", "建筑加速十分钟"},     {"回生丹", "恢复行动力50点"},
    {"鲁班手札", "增加两个建筑队列"},   {"3级矿石箱", "打开获得矿石"},
};

void RenewMarket(City& c, qint64 period)
{
    // Seeding from the city and the period makes the goods the same whenever within the period the
    // city is first looked at.
    Rng rng(c.seed ^ static_cast<quint64>(period) * 0x9E3779B97F4A7C15ull);
    c.market.clear();
    c.marketPeriod = period;
    const int n = static_cast<int>(std::size(kMarketPool));
    const int first = rng.draw(0, n - 1);
    for (int i = 0; i < 5; ++i) {
        // Steps of 3 through 8 goods do not meet again within five picks: from 6 they give 6, 1,
        // 4, 7, 2. A pool of 9 would repeat after three.
        const auto& good = kMarketPool[(first + i * 3) % n];
        c.market.push_back({QString::fromUtf8(good[0]), QString::fromUtf8(good[1]), rng.draw(5, 40) * 100, false});
    }
}

struct CatalogueEntry {
    int category;
    bool canUse;
    QString style;
};

CatalogueEntry Catalogue(const QString& name)
{
    if (name.endsWith(QStringLiteral("图纸")))
        return {4, false, {}};
    if (name.endsWith(QStringLiteral("箱")) || name.endsWith(QStringLiteral("礼包")))
        return {1, true, {}};
    if (name == QStringLiteral("青铜剑"))
        return {2, false, QStringLiteral("name_l")};
    if (name == QStringLiteral("精钢甲"))
        return {2, false, QStringLiteral("name_e")};
    if (name.endsWith(QStringLiteral("混元石")) || name == QStringLiteral("强化石"))
        return {3, false, {}};
    const bool usable = name.contains(QStringLiteral("回生丹")) || name == QStringLiteral("鲁班手札");
    return {0, usable, {}};
}

}  // namespace

qint64 Crop::ripeAt() const { return plantedAt + CropMinutes(cropId) * kMinuteMs; }

bool Crop::robbedByOthers(qint64 now) const { return now >= ripeAt() + kRobbedAfterMs; }

int Crop::seedState(qint64 now) const
{
    if (!ripe(now))
        return 0;
    return stolen || robbedByOthers(now) ? 2 : 1;
}

void City::advance(qint64 now)
{
    for (Building& b : buildings) {
        // Clearing busyUntil keeps the level from rising again at the next call. A new building
        // starts at level 0 and reaches 1 here.
        if (b.busyUntil != 0 && b.busyUntil <= now) {
            ++b.level;
            b.busyUntil = 0;
        }
    }
    std::erase_if(effects, [now](const auto& e) { return e.second <= now; });
    for (Offering& o : offerings)
        if (!o.name.isEmpty() && o.until <= now)
            o = Offering{};
    if (defenceOrder > 0 && defenceReadyAt <= now) {
        defences[static_cast<size_t>(std::clamp(defenceOrderKind, 1, 5) - 1)] += defenceOrder;
        defenceOrder = 0;
    }
    // The player's own tree ripens by itself and then waits. Shaking and watering it are left to
    // requests, unlike the neighbours' trees below.
    if (tree.state == 1 && now >= tree.readyAt)
        tree = MoneyTree{2, tree.readyAt, 0, false};
    for (Neighbour& n : neighbours) {
        for (Crop& crop : n.crops)
            TendNeighbourCrop(crop, now);
        TendNeighbourTree(n.tree, now);
    }
    // Periods are counted from 1970. The initial marketPeriod of -1 makes the first call stock the
    // market.
    const qint64 period = now / kMarketPeriodMs;
    if (period != marketPeriod)
        RenewMarket(*this, period);
    // The first call on a new day resets the counters, however many days have passed. nextAwardAt
    // is left alone, so the wait for the next award runs on over midnight.
    const QString day = ServerDay(now);
    if (awardDay != day) {
        awardDay = day;
        awardsToday = 0;
    }
    if (visitDay != day) {
        visitDay = day;
        visitsToday = 0;
        visitTiersClaimed.clear();
    }
}

// The effect sets the queues to 4 and does not add up with a second one, while VIP queues come on
// top: VIP 5 with the effect has 6.
int City::constructionSlots(qint64 now) const
{
    int queues = 2;
    for (const auto& [name, until] : effects)
        if (name.contains(QStringLiteral("鲁班")) && until > now)
            queues = 4;
    if (vipLevel == 4)
        queues += 1;
    else if (vipLevel == 5 || vipLevel == 6)
        queues += 2;
    return queues;
}

int City::constructionsRunning(qint64 now) const
{
    return static_cast<int>(std::count_if(buildings.begin(), buildings.end(),
                                          [now](const Building& b) { return b.busyUntil > now; }));
}

Building* City::buildingOnTile(int tile)
{
    for (Building& b : buildings)
        if (b.tile == tile)
            return &b;
    return nullptr;
}

// Relies on the sort by kind, which puts the office, kind 1, in front.
int City::officeLevel() const { return buildings.empty() ? 0 : buildings.front().level; }

int City::wallLevel() const
{
    for (const Building& b : buildings)
        if (b.kind == 2)
            return b.level;
    return 0;
}

void City::addBuilding(const Building& b)
{
    // upper_bound places the new building behind those of its own kind, so the earlier ones keep
    // their order.
    const auto at = std::upper_bound(buildings.begin(), buildings.end(), b,
                                     [](const Building& x, const Building& y) { return x.kind < y.kind; });
    buildings.insert(at, b);
}

int City::prosperity() const
{
    int sum = 0;
    for (const Building& b : buildings)
        sum += b.level * 20;
    return sum;
}

Item* City::item(const QString& aid)
{
    for (Item& i : items)
        if (i.aid == aid)
            return &i;
    return nullptr;
}

int City::countOf(const QString& name) const
{
    int n = 0;
    for (const Item& i : items)
        n += i.name == name ? i.num : 0;
    return n;
}

// Gives the lowest gap: with cells 0, 1 and 3 taken it is 2. It ignores maxCells, so `give` checks
// for room first.
int City::freeCell() const
{
    for (int cell = 0;; ++cell) {
        if (std::none_of(items.begin(), items.end(), [cell](const Item& i) { return i.cell == cell; }))
            return cell;
    }
}

bool City::give(const QString& name, int num)
{
    const CatalogueEntry kind = Catalogue(name);
    for (Item& i : items) {
        // An existing stack grows even when the backpack is full. Equipment, category 2, is not
        // stacked and needs a new cell.
        if (i.name == name && kind.category != 2) {
            i.num += num;
            return true;
        }
    }
    if (cellsUsed() >= maxCells)
        return false;
    Item it;
    it.aid = QString::number(nextItemId++);
    it.name = name;
    it.category = kind.category;
    it.num = num;
    it.cell = freeCell();
    it.canUse = kind.canUse;
    it.blueprint = kind.category == 4;
    it.style = kind.style;
    items.push_back(it);
    // Sorting moves items, so a pointer from `item` may name another item afterwards.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return a.category != b.category ? a.category < b.category : a.cell < b.cell;
    });
    return true;
}

void City::take(Item& it, int num)
{
    it.num -= num;
    if (it.num <= 0) {
        // The copy is needed because `it` refers into the vector, and erasing shifts other items
        // into its place while the comparison still runs. The caller's reference must not be used
        // afterwards.
        const QString aid = it.aid;
        std::erase_if(items, [&aid](const Item& i) { return i.aid == aid; });
    }
}

bool City::removeUnits(const QString& name, int num)
{
    // Checked first, so a shortage takes nothing and the search below finds an entry as long as
    // units are still wanted.
    if (countOf(name) < num)
        return false;
    while (num > 0) {
        auto it = std::find_if(items.begin(), items.end(), [&name](const Item& i) { return i.name == name; });
        const int n = std::min(num, it->num);
        num -= n;
        take(*it, n);
    }
    return true;
}

Neighbour* City::neighbour(const QString& fid, int relation)
{
    for (Neighbour& n : neighbours)
        if (n.fid == fid && n.relation == relation)
            return &n;
    return nullptr;
}

City& Economy::city(World& world, const Player& player)
{
    const QString key = player.serverId + u'/' + player.id;
    auto it = cities_.find(key);
    if (it == cities_.end()) {
        City c;
        // The seed depends on the world and the key, not on the order in which cities are opened.
        // The start times do follow the clock at the first request.
        c.seed = world.seed() ^ Fnv1a(key);
        Rng rng(c.seed);
        LayOut(c, rng, NowMs(world), player.id);
        it = cities_.emplace(key, std::move(c)).first;
    }
    return it->second;
}

City* Economy::find(const QString& serverId, const QString& playerId)
{
    const auto it = cities_.find(serverId + u'/' + playerId);
    return it == cities_.end() ? nullptr : &it->second;
}

qint64 NowMs(const World& world) { return world.clock().now().toMSecsSinceEpoch(); }

QString ServerDay(qint64 nowMs)
{
    // 17:00 UTC plus eight hours is 01:00, so it already counts as the next day.
    return QDateTime::fromMSecsSinceEpoch(nowMs, QTimeZone::utc())
        .addSecs(WorldClock::kServerUtcOffsetSeconds)
        .date()
        .toString(Qt::ISODate);
}

qint64 ServerMsOfDay(qint64 nowMs)
{
    constexpr qint64 day = 24 * kHourMs;
    // The second modulo brings times before 1970 into range. 17:00 UTC gives 25 hours, which wraps
    // to one.
    return ((nowMs + WorldClock::kServerUtcOffsetSeconds * 1000) % day + day) % day;
}

QString BuildingName(int kind)
{
    static const char* const names[] = {"官府", "城墙", "民居", "军营", "仓库", "酒馆", "书院", "医馆", "较场", "铁匠铺"};
    return kind >= 1 && kind <= 10 ? QString::fromUtf8(names[kind - 1]) : QString();
}

int CropMinutes(int cropId)
{
    static const int minutes[] = {30, 120, 360, 720};
    // The remainder picks the duration and the quotient the resource: id 7 gives (7 - 1) % 4 = 2,
    // so 360 minutes. SeedCost and CropYield index the same way.
    return cropId >= 1 && cropId <= 12 ? minutes[(cropId - 1) % 4] : 30;
}

int SeedCost(int cropId)
{
    static const int costs[] = {50, 100, 200, 500};
    return cropId >= 1 && cropId <= 12 ? costs[(cropId - 1) % 4] : 0;
}

int CropYield(int cropId)
{
    static const int yields[] = {150, 450, 1100, 2000};
    return cropId >= 1 && cropId <= 12 ? yields[(cropId - 1) % 4] : 0;
}

qint64 UpgradeSeconds(int level) { return 60 * (level + 1); }

}  // namespace sim
