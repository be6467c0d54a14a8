#pragma once
// What the game keeps for a player beside the city and the army: the timed quests, the pending
// notifications ("hotspots") and war reports, and what the player's generals can attack
// (roaming bandits, surprise-attack targets). Laid out at the first request from the world's
// generator, then moved by the clock and the player's requests; saved with the world.
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <utility>
#include <vector>

namespace sim {

class World;
struct Player;
struct City;

// ---- quests --------------------------------------------------------------------------------

enum QuestKind { kLordQuest = 0, kPrestigeQuest = 1, kAllianceQuest = 2 };
constexpr int kQuestKinds = 3;
enum QuestState { kQuestOffered = 0, kQuestRunning = 1, kQuestFinished = 2 };

struct Award {
    QString name;     // 铜币, 粮食, 木材, 铁矿, 声望, or an item
    qint64 num = 0;
};

struct Quest {
    QString id;
    int stars = 1;
    int state = kQuestOffered;
    qint64 durationMs = 0;   // how long it runs once started
    qint64 endsAt = 0;       // while running
    std::vector<Award> awards;
};

struct QuestOffer {
    std::vector<Quest> quests;   // empty: the kind offers nothing until it is renewed
    int refreshesToday = 0;      // item refreshes of the server day
    QString refreshDay;
    qint64 renewAt = 0;          // the game renews the offer then
};

QString QuestKindName(int kind);            // "junzhu", "shengwang", "lianmeng"
int MaxQuestRefreshes(int kind);            // item refreshes a day
int QuestOfficeLevel(int stars);            // government office level a lord quest needs
int QuestActionPoints(int stars);           // action points a lord quest costs
inline const QString kRefreshItem = QStringLiteral("无字天书");

// ---- notifications and war reports -----------------------------------------------------------

enum HotspotKind { kPlainMessage = 1, kWarReportAlert = 4, kFriendRequest = 14, kEventPrompt = 16 };

struct Hotspot {
    QString id;
    int type = kPlainMessage;
    QString text;
    QString from;          // friend request: who asks; event prompt: the event's name
    QString fromId;        // friend request: the asking player's id (or a stranger's)
    bool done = false;     // accepted, or its reward claimed
};

struct WarReport {
    QString id;
    int kind = 0;          // "junqingType": 3 attack on the way, 5 plunder, 8 battle, 10 prestige battle, 13 relief
    QString title;
    bool read = false;
    bool lottery = false;  // a battle won with a lottery still to draw
    QString side;          // "attack" or "defend"
    QString enemy;
    QString enemyOfficer;
    QString result;        // battles: "W" or "L"; prestige battles: "0" won
    qint64 amount = 0;     // prestige won
    std::vector<std::pair<int, qint64>> rewards;   // resource (0 wood, 1 iron, 2 food, 3 copper), amount
};
inline const QString kWarReportAlertId = QStringLiteral("4000");
constexpr int kReliefReport = 13;   // an ally's relief army: a bonus the game's own window claims

// ---- targets --------------------------------------------------------------------------------

struct Bandit {
    QString id;
    int level = 1;
    qint64 fight = 0;
};

struct SurpriseTarget {
    QString id;
    QString name;
    bool attacked = false;   // still listed, but no longer open to a surprise attack
};

inline const QString kSurpriseItem = QStringLiteral("偷袭令");
constexpr int kSurpriseAttacksPerDay = 3;

// ---- one player -------------------------------------------------------------------------------

struct PlayerAffairs {
    std::array<QuestOffer, kQuestKinds> quests;
    std::vector<Hotspot> hotspots;
    std::vector<WarReport> reports;
    std::vector<Bandit> bandits;   // roaming bandits of the current round
    qint64 banditsUntil = 0;
    std::vector<SurpriseTarget> surprise;
    qint64 surpriseUntil = 0;
    int surpriseDone = 0;
    QString surpriseDay;
    int nextId = 1;

    // Moves everything to `now`: running quests end, offers and bandits are renewed, the day's
    // counters start again.
    void advance(World& world, const City& city, qint64 now);
    Quest* quest(int kind, const QString& id);
    Hotspot* hotspot(const QString& id);
    WarReport* report(const QString& id);
    bool warReportsPending() const;
    // A new offer of `kind` in place of the quests not started (a new lord offer has three).
    void renewOffer(World& world, int kind, qint64 now);
    void renewBandits(World& world, const City& city, qint64 now);
    QString newId();   // ids are numbers, as the game's are
};

class Affairs {
public:
    PlayerAffairs& of(World& world, const Player& player);
    PlayerAffairs* find(const QString& serverId, const QString& playerId);

    QJsonObject toJson() const;
    static Affairs fromJson(const QJsonObject& json);   // throws std::runtime_error

private:
    std::map<QString, PlayerAffairs> players_;
};

// ---- the map around the cities ------------------------------------------------------------------

enum TileType { kEmptyTile = 0, kStrongholdTile = 1, kCityTile = 2 };
struct MapTile {
    int x = 0;
    int y = 0;
    int type = kEmptyTile;
    QString text;      // a stronghold: "土匪据点Lv" + level; a city: its name
    QString cityId;    // empty for an empty tile
    int level = 0;     // strongholds
};
constexpr int kMapRadius = 3;   // the map answer shows 7 x 7 tiles around the city

// The player's city on the server's map.
std::pair<int, int> CityPosition(const Player& player);
// A tile of the server's map, the same for every player (the world's seed lays it out).
MapTile TileAt(const World& world, const Player& viewer, int x, int y);
// The stronghold with this city id on the server, if it is one.
bool StrongholdById(const World& world, const Player& viewer, const QString& cityId, MapTile& out);

}  // namespace sim
