#pragma once
// The economy of one player's city in the simulated world: buildings with timed constructions,
// the farm and money tree, friends' and enemies' farms, the backpack, the black market, the
// offerings and the wall. Everything is derived from the world's seed and clock: a city is
// laid out at its first request and then only moves with time and with the player's requests.
#include "sim/Rng.h"

#include <QJsonObject>
#include <QString>

#include <map>
#include <set>
#include <vector>

namespace sim {

class World;
struct Player;

constexpr qint64 kSecondMs = 1000;
constexpr qint64 kMinuteMs = 60 * kSecondMs;
constexpr qint64 kHourMs = 60 * kMinuteMs;
constexpr qint64 kRobbedAfterMs = kHourMs;   // a ripe crop left this long has been robbed

struct Building {
    int kind = 0;          // 1 office, 2 wall, 3 民居 ... 10 铁匠铺
    int tile = 0;
    int level = 0;
    qint64 busyUntil = 0;  // a construction runs until then; 0 = idle
};

struct Crop {
    int tile = 0;
    int cropId = 0;        // 1..12: kind (ore, food, wood) x duration (30 min .. 12 h)
    qint64 plantedAt = 0;
    bool stolen = false;   // a neighbour's crop: the city's owner took his share of it

    qint64 ripeAt() const;
    bool ripe(qint64 now) const { return now >= ripeAt(); }
    // Ripe for an hour: other players have come by and taken their share.
    bool robbedByOthers(qint64 now) const;
    // As the farm answers show it: 0 growing, 1 ripe, 2 ripe and robbed.
    int seedState(qint64 now) const;
};

struct MoneyTree {
    int state = 0;         // 0 waiting for water, 1 growing, 2 ripe
    qint64 since = 0;      // when the current state began
    qint64 readyAt = 0;    // growing: when it is ripe
    bool shakenByOwner = false;   // neighbours' trees: the city's owner shook this crop of coins
};

struct Neighbour {
    QString fid;
    QString name;
    int relation = 1;      // 1 friend, 2 enemy
    std::vector<Crop> crops;
    MoneyTree tree;
    QString visitedDay;    // server day of the owner's last visit
};

struct Item {
    QString aid;
    QString name;
    int category = 0;      // 0..4, the backpack's five pages
    int num = 0;
    int cell = 0;
    bool canUse = true;
    bool blueprint = false;
    QString style;         // equipment: "name_" + quality letter of "lehcd"
};

struct MarketGood {
    QString name;
    QString desc;
    qint64 price = 0;
    bool sold = false;
};

struct Offering {
    QString name;          // empty = a free cell
    qint64 until = 0;
};

struct City {
    quint64 seed = 0;                  // draws of this city (market goods) start from it
    std::vector<Building> buildings;   // sorted by kind, the office first
    int vipLevel = 0;
    std::map<QString, qint64> effects; // construction effects and when they end
    int awardsToday = 0;
    QString awardDay;
    qint64 nextAwardAt = 0;

    int farmLevel = 2;                 // expendLV
    std::vector<Crop> crops;
    MoneyTree tree;
    std::vector<Neighbour> neighbours;
    QString visitDay;
    int visitsToday = 0;
    std::set<int> visitTiersClaimed;

    std::vector<Item> items;
    int maxCells = 30;
    qint64 lijing = 0;
    int nextItemId = 1;
    std::set<QString> learned;         // blueprints
    std::vector<QString> messages;     // confirmations waiting for "serverType=message"

    std::vector<MarketGood> market;
    qint64 marketPeriod = -1;

    std::vector<Offering> offerings;
    std::vector<int> defences;         // five kinds
    int defenceOrder = 0;              // defences ordered and not delivered yet
    int defenceOrderKind = 5;          // of which kind, 1..5
    qint64 defenceReadyAt = 0;

    // Moves the city to `now`: finished constructions, ended effects and offerings, ripe crops,
    // neighbours tending their own farms, a renewed market, delivered defences.
    void advance(qint64 now);

    // Buildings.
    int constructionSlots(qint64 now) const;
    int constructionsRunning(qint64 now) const;
    Building* buildingOnTile(int tile);
    int officeLevel() const;
    int wallLevel() const;
    void addBuilding(const Building& b);   // keeps the list sorted by kind
    int prosperity() const;

    // Backpack.
    Item* item(const QString& aid);
    int countOf(const QString& name) const;
    // Adds units (stacking on a stack of the same name); false when no cell is free.
    bool give(const QString& name, int num);
    void take(Item& item, int num);
    bool removeUnits(const QString& name, int num);
    int freeCell() const;
    int cellsUsed() const { return static_cast<int>(items.size()); }

    Neighbour* neighbour(const QString& fid, int relation);
};

// Every city of the world, made on first use from the world's seed.
class Economy {
public:
    City& city(World& world, const Player& player);
    City* find(const QString& serverId, const QString& playerId);

    // The cities as a state file keeps them; fromJson throws std::runtime_error on a member
    // of the wrong kind.
    QJsonObject toJson() const;
    static Economy fromJson(const QJsonObject& json);

private:
    std::map<QString, City> cities_;
};

// World time in milliseconds since 1970.
qint64 NowMs(const World& world);
// The server's day ("2026-12-13", UTC+8), for daily counters.
QString ServerDay(qint64 nowMs);
// Milliseconds since the server day began (UTC+8).
qint64 ServerMsOfDay(qint64 nowMs);

// Tables the handlers share.
QString BuildingName(int kind);
int CropMinutes(int cropId);
int SeedCost(int cropId);
int CropYield(int cropId);
qint64 UpgradeSeconds(int level);   // from level to level + 1

}  // namespace sim
