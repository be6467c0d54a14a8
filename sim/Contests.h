#pragma once
// The daily competitions of one player. The arena (竞技场): a ladder of ranks; the player may
// challenge the five ranked just above, a few times a day; a fight takes a while, a win takes
// the opponent's rank, and every fight is followed by a cool-down. The ring (擂台): each day
// the open rooms take one general of the player until noon, fight until one o'clock, and then
// give a reward for every room the player had a general in, claimed once.
#include <QJsonObject>
#include <QString>

#include <map>
#include <vector>

namespace sim {

class World;
struct Player;
struct Army;

constexpr int kArenaChallengesPerDay = 5;
constexpr int kArenaRivals = 5;   // ranks above the player it may challenge

struct ArenaSeat {
    int rank = 0;
    QString day;               // server day of challengesToday
    int challengesToday = 0;
    qint64 cooldownUntil = 0;
    // The running challenge (fightEndsAt 0 = none).
    QString targetId;
    QString targetName;
    int targetRank = 0;
    qint64 fightEndsAt = 0;

    bool fighting(qint64 now) const { return fightEndsAt > now; }
};

struct RingEntry {
    QString day;                          // server day of the placings
    std::map<QString, QString> placed;    // room id -> officer id
    bool claimed = false;
};

struct Contests {
    ArenaSeat arena;
    RingEntry ring;

    // Ends a fight whose time is up (the army's strength against the opponent's) and starts
    // a new day's counts.
    void advance(World& world, const Army& army, qint64 now);

    static Contests layOut(World& world, const Player& player);
    QJsonObject toJson() const;
    static Contests fromJson(const QJsonObject& json);
};

// The other arena players, one per rank.
QString ArenaName(int rank);
QString ArenaPlayerId(int rank);
int ArenaRankOf(const QString& playerId);   // 0 for an id that is nobody's
qint64 ArenaStrength(int rank);
constexpr qint64 kArenaFightMs = 3 * 60 * 1000;
constexpr qint64 kArenaCooldownMs = 10 * 60 * 1000;

// The ring's day: 2 placing generals (until 12:00 server time), 1 fighting (until 13:00),
// 0 ended.
int RingStatus(qint64 nowMs);
struct RingRoom {
    const char* id;
    bool open;
};
const std::vector<RingRoom>& RingRooms();
constexpr qint64 kRingRewardMoney = 2000;   // per room with a general

}  // namespace sim
