/*
 * Builds the rows of what a player can attack, afresh at each call, from the player's affairs, the
 * city's neighbours, the world's players and a fixed table of towns. TargetList chooses the
 * builder for a list kind. TargetsNamed goes the other way, from an id and a type back to the
 * matching rows, by building the lists again and adding two sources that they lack: strongholds
 * and the surprise targets revealed by other players.
 */
#include "sim/TargetLists.h"

#include "sim/World.h"

#include <algorithm>

namespace sim {

namespace {

struct Town {
    const char* id;
    const char* name;
};
const Town kTowns[] = {{"3101", "襄平"}, {"3102", "涿郡"}, {"3103", "南皮"}, {"3104", "平原"}};

// The quest fields keep their defaults here; Bandits sets them afterwards for the quest rows.
TargetRow Row(const QString& name, const QString& id, int marchMinutes, qint64 food, qint64 fight, int type, int flag,
              int tufeiType = 0)
{
    TargetRow t;
    t.name = name;
    t.id = id;
    t.marchMinutes = marchMinutes;
    t.food = food;
    t.fight = fight;
    t.type = type;
    t.flag = flag;
    t.tufeiType = tufeiType;
    return t;
}

// The quest bandits of the prestige and alliance quests on offer come first, then the roaming
// bandits, the weakest first.
std::vector<TargetRow> Bandits(const AffairsCall& c)
{
    std::vector<TargetRow> list;
    // A level of at least 1 keeps food and fight above zero. At level 4 a quest bandit is 9
    // minutes away, costs 80 food and has a fight value of 1000.
    const int level = std::max(1, c.city.officeLevel());
    for (int kind : {kPrestigeQuest, kAllianceQuest})
        for (const Quest& q : c.affairs.quests[size_t(kind)].quests)
            if (q.state == kQuestOffered) {
                // The row's id is the quest's id with an 8 in front, so the plain id is kept in
                // questId for finding the quest again.
                TargetRow t = Row((kind == kPrestigeQuest ? QStringLiteral("声望任务土匪Lv") : QStringLiteral("联盟任务土匪Lv"))
                                      + QString::number(level),
                                  QStringLiteral("8") + q.id, 5 + level, 20LL * level, 250LL * level, 1, kBanditFlag, 2);
                t.questKind = kind;
                t.questId = q.id;
                list.push_back(t);
            }
    // Sorted as a copy, because the player's affairs are read-only here. The stable sort leaves
    // bandits of equal level in their stored order.
    std::vector<Bandit> roaming = c.affairs.bandits;
    std::stable_sort(roaming.begin(), roaming.end(), [](const Bandit& a, const Bandit& b) { return a.level < b.level; });
    for (const Bandit& b : roaming)
        list.push_back(Row(QStringLiteral("游荡的土匪Lv%1").arg(b.level), b.id, 5 + b.level, 20LL * b.level, b.fight, 1,
                           kBanditFlag, 1));
    return list;
}

// Takes the affairs instead of the call so that it serves other players' targets too. An attacked
// target stays in the list, with the no-battle flag and another fight value. Expiry is not looked
// at here.
std::vector<TargetRow> SurprisesOf(const PlayerAffairs& affairs)
{
    std::vector<TargetRow> list;
    for (const SurpriseTarget& t : affairs.surprise)
        list.push_back(t.attacked ? Row(t.name, t.id, 20, 0, 3000, kSurpriseType, kNoBattleFlag)
                                  : Row(t.name, t.id, 20, 0, 0, kSurpriseType, kSurpriseFlag));
    return list;
}

std::vector<TargetRow> Surprises(const AffairsCall& c) { return SurprisesOf(c.affairs); }

// The surprise targets the other players of the server have revealed (and not let expire).
std::vector<TargetRow> RevealedElsewhere(const AffairsCall& c)
{
    std::vector<TargetRow> list;
    for (const Player& other : c.call.world.players()) {
        if (other.serverId != c.player.serverId || other.id == c.player.id)
            continue;
        // Null when nothing is stored for that player, who then has no targets to show.
        const PlayerAffairs* a = c.call.world.affairs().find(other.serverId, other.id);
        if (a && a->surpriseUntil > c.now)
            for (const TargetRow& row : SurprisesOf(*a))
                list.push_back(row);
    }
    return list;
}

// The tribute and dispatch lists hold the same towns with the same type 3 and differ only in the
// flag. TargetsNamed therefore finds two rows for a town's id.
std::vector<TargetRow> Towns(int type, int flag)
{
    std::vector<TargetRow> list;
    for (const Town& t : kTowns)
        list.push_back(Row(QString::fromUtf8(t.name), QString::fromLatin1(t.id), 30, 500, 20000, type, flag));
    return list;
}

// Enemies (type 4) and the other players of the server (type 5).
std::vector<TargetRow> Enemies(const AffairsCall& c)
{
    std::vector<TargetRow> list;
    for (const Neighbour& n : c.city.neighbours)
        if (n.relation == 2)
            list.push_back(Row(n.name, n.fid, 20, 300, 8000, 4, kPlayerFlag));
    // A player who is also listed as an enemy appears twice, as type 4 above and as type 5 here,
    // so an id needs its type to tell the rows apart.
    for (const Player& other : c.call.world.players())
        if (other.serverId == c.player.serverId && other.id != c.player.id)
            list.push_back(Row(other.name, other.id, 25, 400, 10000, 5, kPlayerFlag));
    return list;
}

}  // namespace

int BattleEventOf(int flag)
{
    static const QString digits = QStringLiteral("236475000005839");
    // The flag is the position in the string: flag 2 gives 6. A flag outside the string gives 0,
    // as some positions inside it do.
    return flag >= 0 && flag < digits.size() ? digits.at(flag).digitValue() : 0;
}

std::vector<TargetRow> TargetList(const AffairsCall& c, int kind)
{
    switch (kind) {
    case kBanditList:
        return Bandits(c);
    case kSurpriseList:
        return Surprises(c);
    case kTributeList:
        return Towns(3, kTributeFlag);
    case kEnemyList:
        return Enemies(c);
    case kDispatchList:
        return Towns(3, kPlayerFlag);
    default:
        return {};
    }
}

std::optional<TargetRow> StrongholdRow(const AffairsCall& c, const QString& cityId)
{
    MapTile tile;
    if (!StrongholdById(c.call.world, c.player, cityId, tile))
        return std::nullopt;
    // Everything grows with the level: at level 3 the march takes 13 minutes and 90 food, against
    // a fight value of 1800.
    return Row(tile.text, tile.cityId, 10 + tile.level, 30LL * tile.level, 600LL * tile.level, kStrongholdType, kStrongholdFlag);
}

// Can return several rows or none, so the caller must choose among them, for example by flag.
std::vector<TargetRow> TargetsNamed(const AffairsCall& c, const QString& id, int type)
{
    std::vector<TargetRow> found;
    if (type == kStrongholdType)
        if (auto row = StrongholdRow(c, id))
            found.push_back(*row);
    for (int kind = 0; kind < kListKinds; ++kind)
        for (const TargetRow& row : TargetList(c, kind))
            if (row.id == id && row.type == type)
                found.push_back(row);
    // The player's own surprise targets were found by the loop above. The rows added here all have
    // the surprise type, so comparing the id is enough.
    if (type == kSurpriseType)
        for (const TargetRow& row : RevealedElsewhere(c))
            if (row.id == id)
                found.push_back(row);
    return found;
}

}  // namespace sim
