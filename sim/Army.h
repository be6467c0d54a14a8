#pragma once
// The military side of one player in the simulated world: generals with their troop troops,
// loyalty, health and missions, the barracks (recruits and trained soldiers per kind), the
// treasures that raise loyalty and the cities the player dispatches to. Laid out from the
// world's seed at first use, then moved only by the clock and the player's requests.
#include "sim/Battle.h"

#include <QJsonObject>
#include <QString>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace sim {

class World;
struct Player;
struct City;

constexpr int kArms = 5;
constexpr int kTiers = 4;
constexpr int kSoldierKinds = kArms * kTiers;   // soldier ids 1..20
constexpr int kTroopSlots = 5;
constexpr int kFullLoyalty = 100;

struct TroopSlot {
    int soldierId = 0;   // 0 = empty
    qint64 count = 0;
};

struct General {
    QString id;
    QString name;
    QString quality;     // 普通 优秀 精良 史诗 传说
    int star = 0;        // 传说 only, 0..5
    int level = 1;
    int arm = 0;         // 0 步兵将 .. 4 器械将
    int loyalty = 80;
    qint64 capacity = 100;   // soldiers it can lead
    QString state;       // "" healthy, 中毒, 濒死
    QString status;      // 空闲, 出征, 支援
    qint64 busyUntil = 0;    // on a mission until then (0 = no timer)
    std::array<TroopSlot, kTroopSlots> troops{};

    qint64 soldiers() const;
    qint64 fightValue() const;
    qint64 curePrice() const;   // 0 when healthy
};

struct Treasure {
    QString aid;
    QString name;
    int gain = 0;        // loyalty it adds
    int num = 0;
};

struct Army {
    std::vector<General> generals;
    int maxGenerals = 8;
    int nextOfficerId = 101;
    std::vector<Treasure> treasures;                  // sorted by gain, the smallest first
    std::array<qint64, kSoldierKinds + 1> free{};     // trained, unassigned; index = soldier id
    qint64 recruits = 0;                              // new recruits, not trained yet
    qint64 recruitsAt = 0;                            // recruits last grew then
    std::vector<QString> dispatchCities;
    std::vector<BattleRecord> battles;                // the newest kBattlesKept, oldest first
    int nextBattleId = 1;

    // Moves the army to `now`: missions end, recruits grow.
    void advance(qint64 now);
    General* general(const QString& id);
    Treasure* treasure(const QString& aid);
    // Trained soldiers, in the barracks and with the generals.
    qint64 soldiersHeld() const;
    // Sends an idle general out until `until` (a battle's fight time).
    bool dispatch(const QString& id, qint64 until);
    // A general recruited at the tavern joins at level 1, idle and without soldiers.
    General& enlist(const QString& name, const QString& quality, int star, int arm);
    // Keeps a battle's record (the oldest go beyond kBattlesKept) and gives it its id.
    BattleRecord& record(BattleRecord battle);
};

// The game's rules the army follows.
QString ArmName(int arm);                      // 步兵将 .. 器械将
QString SoldierName(int soldierId);            // 单刀兵 .. 井栏
int UnlockedTiers(int officeLevel, int arm);   // 0..4
bool SoldierUnlocked(int officeLevel, int soldierId);
qint64 TrainingCost(int soldierId);            // copper per recruit
qint64 SoldierRoom(const City& city);          // trained soldiers the barracks hold
// Recruits a conscription order brings; nothing for other items.
std::optional<qint64> ConscriptionRecruits(const QString& itemName);

// Every player's army, made on first use from the world's seed.
class Armies {
public:
    Army& army(World& world, const Player& player);
    Army* find(const QString& serverId, const QString& playerId);

    // How long a minute of march time takes on the world's clock: a minute, unless a demo
    // wants its battles back sooner. Saved with the armies.
    qint64 marchMinuteMs() const { return marchMinuteMs_; }
    void setMarchMinuteMs(qint64 ms);   // throws std::invalid_argument outside 100 ms .. an hour

    QJsonObject toJson() const;
    static Armies fromJson(const QJsonObject& json);   // throws std::runtime_error

private:
    std::map<QString, Army> armies_;
    qint64 marchMinuteMs_ = 60'000;
};

}  // namespace sim
