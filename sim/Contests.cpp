/*
 * Moves one player's arena seat and ring entry forward by the clock, without a timer: advance
 * settles a fight that has run out and then starts a new day, and it must run before the state is
 * read. Opponents are not stored; their names, ids and strengths are computed from the rank, so a
 * rank always meets the same opponent. toJson and fromJson carry the state between runs and have
 * to use the same member names.
 */
#include "sim/Contests.h"

#include "sim/Army.h"
#include "sim/StateReader.h"
#include "sim/World.h"

namespace sim {

namespace {

// Ids are this base plus the rank, so rank 145 is "900145" and the ladder covers 900001 to 905000.
constexpr int kFirstPlayerId = 900000;
constexpr int kLowestRank = 5000;

const char* const kSurnames[] = {"司马", "诸葛", "夏侯", "公孙", "上官", "欧阳", "慕容", "东方", "皇甫", "令狐", "长孙", "宇文"};
const char* const kGivenNames[] = {"云", "峰", "羽", "霖", "骁", "策", "昭", "朗", "越", "澈", "岳", "翔"};

// Sums over all generals whatever their status; an empty army gives 0.
qint64 ArmyStrength(const Army& army)
{
    qint64 strength = 0;
    for (const General& g : army.generals)
        strength += g.fightValue();
    return strength;
}

}  // namespace

QString ArenaName(int rank)
{
    // Also used to index kGivenNames, so that table needs at least as many entries as kSurnames.
    // With 12 each, rank 145 takes surname 1, given name 0 and, being past 143, the extra given
    // name 1: 诸葛云峰. Names repeat from rank 1872 on, so only the id identifies an opponent.
    const int n = static_cast<int>(std::size(kSurnames));
    const QString name = QString::fromUtf8(kSurnames[rank % n]) + QString::fromUtf8(kGivenNames[(rank / n) % n]);
    return rank < n * n ? name : name + QString::fromUtf8(kGivenNames[(rank / (n * n)) % n]);
}

QString ArenaPlayerId(int rank) { return QString::number(kFirstPlayerId + rank); }

int ArenaRankOf(const QString& playerId)
{
    bool ok = false;
    const int rank = playerId.toInt(&ok) - kFirstPlayerId;
    return ok && rank >= 1 && rank <= kLowestRank ? rank : 0;
}

// Higher up the ladder, stronger players.
qint64 ArenaStrength(int rank) { return 8000 + 20 * qint64(std::max(kLowestRank - rank, 0)) / 10; }

int RingStatus(qint64 nowMs)
{
    const qint64 t = ServerMsOfDay(nowMs);
    // The limits belong to the later phase: exactly 12:00 is already 1 and exactly 13:00 is 0.
    return t < 12 * kHourMs ? 2 : t < 13 * kHourMs ? 1 : 0;
}

const std::vector<RingRoom>& RingRooms()
{
    static const std::vector<RingRoom> rooms = {{"11", true}, {"12", true}, {"13", false}};
    return rooms;
}

void Contests::advance(World& world, const Army& army, qint64 now)
{
    ArenaSeat& a = arena;
    if (a.fightEndsAt != 0 && now >= a.fightEndsAt) {
        const double own = double(ArmyStrength(army));
        // The chance is the army's share of both strengths. Rank 145 has 8000 + 2 * 4855 = 17710,
        // so an equal army wins half the time. The opponent's part is at least 8000, which keeps
        // the divisor above zero even for an empty army.
        const bool won = world.rng().uniform() < own / (own + double(ArenaStrength(a.targetRank)));
        if (won && a.targetRank < a.rank)
            a.rank = a.targetRank;
        // Runs from the end of the fight, not from now, so a player who returns much later finds
        // it already over.
        a.cooldownUntil = a.fightEndsAt + kArenaCooldownMs;
        a.fightEndsAt = 0;
        a.targetId.clear();
        a.targetName.clear();
        a.targetRank = 0;
    }
    const QString today = ServerDay(now);
    if (a.day != today) {
        a.day = today;
        a.challengesToday = 0;
    }
    // Replaces the whole entry, dropping the old placings and any unclaimed reward.
    if (ring.day != today)
        ring = RingEntry{today, {}, false};
}

Contests Contests::layOut(World& world, const Player&)
{
    Contests c;
    // Starting ranks run from 150 to 249.
    c.arena.rank = 150 + static_cast<int>(world.rng().next() % 100);
    return c;
}

QJsonObject Contests::toJson() const
{
    const QJsonObject placed = WriteEachMember(ring.placed, [](const QString& officer) { return officer; });
    return {{"arena", QJsonObject{{"rank", arena.rank},
                                  {"day", arena.day},
                                  {"challengesToday", arena.challengesToday},
                                  {"cooldownUntil", double(arena.cooldownUntil)},
                                  {"targetId", arena.targetId},
                                  {"targetName", arena.targetName},
                                  {"targetRank", arena.targetRank},
                                  {"fightEndsAt", double(arena.fightEndsAt)}}},
            {"ring", QJsonObject{{"day", ring.day}, {"placed", placed}, {"claimed", ring.claimed}}}};
}

Contests Contests::fromJson(const QJsonObject& json)
{
    const StateReader top{json, "contests"};
    const QJsonObject arenaJson = top.object("arena");
    const StateReader a{arenaJson, "arena"};
    Contests c;
    // Filled by position, so this order must follow the members of ArenaSeat; a swap of two
    // numbers would still compile.
    c.arena = {int(a.number("rank")), a.text("day"), int(a.number("challengesToday")), a.number("cooldownUntil"),
               a.text("targetId"), a.text("targetName"), int(a.number("targetRank")), a.number("fightEndsAt")};
    const QJsonObject ringJson = top.object("ring");
    const StateReader r{ringJson, "ring"};
    c.ring.day = r.text("day");
    const QJsonObject placed = r.object("placed");
    for (auto it = placed.begin(); it != placed.end(); ++it) {
        if (!it.value().isString())
            r.fail("placed", "a list of officer ids by room");
        c.ring.placed[it.key()] = it.value().toString();
    }
    c.ring.claimed = r.flag("claimed");
    return c;
}

}  // namespace sim
