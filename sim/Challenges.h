#pragma once
// The special challenges of one player: the pass challenge (过关斩将, eight passes a single
// general fights through, two attempts a server day), the tower (修罗塔) and the tomb (洛神古墓),
// which a team climbs floor after floor with the soldiers of the challenge's own reserve pool,
// and the escort (镖行天下), open from 11:00 to 11:30 server time once a day with a cart the
// government office's level allows. Fights take their time on the world's clock.
#include <QJsonObject>
#include <QString>

#include <array>
#include <vector>

namespace sim {

class World;
struct Player;
struct Army;

// Soldiers moved out of the barracks into a challenge, by soldier id (1..20).
using SoldierPool = std::array<qint64, 21>;

struct PassReward {
    QString aid;
    QString name;
};

constexpr int kPasses = 8;           // 0..3 the first difficulty ("qx"), 4..7 the second ("sf")
constexpr int kPassAttemptsPerDay = 2;
constexpr int kPassFightMarchMinutes = 2;

struct PassChallenge {
    QString day;                      // server day of attemptsToday
    int attemptsToday = 0;
    int cleared = 0;                  // passes won in the running attempt
    bool lost = false;                // its last fight was lost: retry or give up
    int fighting = -1;                // the pass being fought
    QString fighter;
    qint64 fightEndsAt = 0;
    std::vector<PassReward> rewards;  // earned in the running attempt, or waiting after it
    bool rewardsWaiting = false;      // the attempt is over; a new one drops unclaimed rewards
    int nextRewardId = 1;

    // 0 idle, 1 rewards waiting, 2 a pass is being fought, 3 the last pass was lost.
    int type() const;
    // canTz of pass i: 3 won, 1 or 2 open, 4 lost, 0 not open yet.
    int canTz(int pass) const;
};
QString PassRewardName(int pass);
qint64 PassStrength(int pass);

struct TowerReward {
    int floor = 0;
    QString item;
};

constexpr int kTowerChancesPerDay = 2;
constexpr int kTombChancesPerDay = 1;
constexpr int kExtraChancesPerDay = 1;   // extra-chance items a day (tower only)
constexpr int kFloorMarchMinutes = 1;
const QString kExtraChanceItem = QStringLiteral("修罗令");

struct Tower {
    QString day;                      // server day of the counts
    int fightsToday = 0;
    int extraToday = 0;               // extra chances bought with items
    int bestFloor = 0;                // highest floor ever cleared
    qint64 climbEndsAt = 0;
    std::vector<TowerReward> rewards; // of the last climb (waiting once it has ended)
    SoldierPool pool{};

    // 0 idle, 1 climbing, 3 rewards waiting.
    int type(qint64 now) const;
};
qint64 FloorStrength(int floor);
QString FloorRewardItem(int floor);
// A floor's reward as the state lists it: "11层奖励：精铁" (the floor's reward, then the item).
QString FloorRewardName(const TowerReward& reward);

constexpr int kEscortMarchMinutes = 20;
struct Escort {
    QString day;                      // server day of the last start
    int cart = -1;                    // -1 = none started that day
    qint64 endsAt = 0;
    bool awardClaimed = false;
    SoldierPool pool{};

    // 0 closed (before or after the window), 3 open and ready, 4 under way, 1 award waiting,
    // 2 today's escort done.
    int type(qint64 now) const;
};
bool EscortOpen(qint64 nowMs);       // 11:00-11:30 server time
int HighestCart(int officeLevel);   // -1 below level 10
qint64 CartAward(int cart);         // copper

struct Challenges {
    PassChallenge pass;
    Tower tower;
    Tower tomb;
    Escort escort;

    // Ends fights whose time is up and starts a new server day's counts.
    void advance(World& world, Army& army, qint64 now);

    static Challenges layOut(World& world, const Player& player);
    QJsonObject toJson() const;
    static Challenges fromJson(const QJsonObject& json);   // throws std::runtime_error
};

}  // namespace sim
