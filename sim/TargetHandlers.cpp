// What the generals can attack: the target lists ("junshi" 2), their refresh (16), the generals'
// total fight (18), a stronghold as a target ("junshi" 1 with junshiID 3); the map around the
// city ("map" 1) and one tile (3); the surprise-attack item ("useArticle" 2, operateName
// "touxi").
#include "sim/AffairsCall.h"
#include "sim/GatewayHandlers.h"
#include "sim/World.h"

#include <algorithm>

namespace sim {

namespace {

constexpr int kBanditFlag = 0;      // "chuzhengFlg": the client's battle table gives 2
constexpr int kTributeFlag = 1;     // 3
constexpr int kPlayerFlag = 3;      // 4
constexpr int kSurpriseFlag = 12;   // 8
constexpr int kNoBattleFlag = 6;    // 0
constexpr qint64 kSurpriseRevealMs = 6 * kHourMs;

struct Town {
    const char* id;
    const char* name;
};
const Town kTowns[] = {{"3101", "襄平"}, {"3102", "涿郡"}, {"3103", "南皮"}, {"3104", "平原"}};

QString FightText(qint64 fight)
{
    return fight >= 10000 && fight % 10000 == 0 ? QString::number(fight / 10000) + QStringLiteral("万") : QString::number(fight);
}

QString Minutes(int minutes) { return QStringLiteral("%1:%2:00").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0')); }

struct TargetRow {
    QString name;
    QString id;
    int marchMinutes = 15;
    qint64 food = 0;
    qint64 fight = 0;
    int type = 0;
    int flag = 0;
    int tufeiType = 0;
};

Json TargetJson(const TargetRow& t)
{
    return Json::object({{"name", t.name},
                         {"id", t.id},
                         {"chuzhengTime", Minutes(t.marchMinutes)},
                         {"food", t.food},
                         {"fight", FightText(t.fight)},
                         {"targetType", t.type},
                         {"chuzhengFlg", t.flag},
                         {"tufeiType", t.tufeiType}});
}

// The quest bandits of the prestige and alliance quests on offer come first, then the roaming
// bandits, the weakest first.
Json BanditList(const AffairsCall& c)
{
    Json list = Json::array();
    const int level = std::max(1, c.city.officeLevel());
    for (int kind : {kPrestigeQuest, kAllianceQuest})
        for (const Quest& q : c.affairs.quests[size_t(kind)].quests)
            if (q.state == kQuestOffered)
                list.append(TargetJson({(kind == kPrestigeQuest ? QStringLiteral("声望任务土匪Lv") : QStringLiteral("联盟任务土匪Lv"))
                                            + QString::number(level),
                                        QStringLiteral("8") + q.id, 5 + level, 20LL * level, 250LL * level, 1, kBanditFlag, 2}));
    std::vector<Bandit> roaming = c.affairs.bandits;
    std::stable_sort(roaming.begin(), roaming.end(), [](const Bandit& a, const Bandit& b) { return a.level < b.level; });
    for (const Bandit& b : roaming)
        list.append(TargetJson({QStringLiteral("游荡的土匪Lv%1").arg(b.level), b.id, 5 + b.level, 20LL * b.level, b.fight, 1,
                                kBanditFlag, 1}));
    return list;
}

Json TownList(int type, int flag)
{
    Json list = Json::array();
    for (const Town& t : kTowns)
        list.append(TargetJson({QString::fromUtf8(t.name), QString::fromLatin1(t.id), 30, 500, 20000, type, flag, 0}));
    return list;
}

// Enemies (type 4) and the other players of the server (type 5).
Json EnemyList(const AffairsCall& c)
{
    Json list = Json::array();
    for (const Neighbour& n : c.city.neighbours)
        if (n.relation == 2)
            list.append(TargetJson({n.name, n.fid, 20, 300, 8000, 4, kPlayerFlag, 0}));
    for (const Player& other : c.call.world.players())
        if (other.serverId == c.player.serverId && other.id != c.player.id)
            list.append(TargetJson({other.name, other.id, 25, 400, 10000, 5, kPlayerFlag, 0}));
    return list;
}

bool WellFormedIds(const QStringList& ids)
{
    return std::all_of(ids.begin(), ids.end(), [](const QString& id) {
        return std::all_of(id.begin(), id.end(), [](QChar ch) { return ch.isDigit(); });
    });
}

QStringList OfficerIds(const AffairsCall& c) { return c.param("officerIDs").split(u',', Qt::SkipEmptyParts); }

Json TargetLists(AffairsCall& c)
{
    // The list is the game's, whoever's generals are named: only the form of the ids matters.
    if (c.param("junshiID") != QStringLiteral("3") || !WellFormedIds(OfficerIds(c)))
        return BadParameters();
    Json surprise = Json::array();
    for (const SurpriseTarget& t : c.affairs.surprise)
        surprise.append(t.attacked ? TargetJson({t.name, t.id, 20, 0, 3000, 7, kNoBattleFlag, 0})
                                   : TargetJson({t.name, t.id, 20, 0, 0, 7, kSurpriseFlag, 0}));
    const Item* item = FirstItemNamed(c.city, kSurpriseItem);
    return Json::object(
        {{"error", 0},
         {"block", Json::object({{"targetList", Json::array({BanditList(c), surprise, TownList(3, kTributeFlag), EnemyList(c),
                                                             TownList(3, kPlayerFlag)})},
                                 {"touxi", Json::object({{"maxNum", kSurpriseAttacksPerDay}, {"todayNum", c.affairs.surpriseDone}})},
                                 {"daoju", Json::object({{"hasDaoju", item ? 1 : 0}, {"articleID", item ? item->aid : QString()}})}})}});
}

// The client's refresh of the military view: the targets are brought up to now (new bandits
// come with the hour, not with the asking).
Json RefreshTargets(AffairsCall&) { return Json::object({{"error", 0}}); }

Json TotalFight(AffairsCall& c)
{
    const QStringList ids = OfficerIds(c);
    for (const QString& id : ids)
        if (!c.army.general(id))
            return NotFound(QStringLiteral("武将"));
    qint64 total = 0;
    for (const General& g : c.army.generals)
        if (ids.isEmpty() || ids.contains(g.id))
            total += g.fightValue();
    return Json::object({{"error", 0}, {"totalFight", total}});
}

Json StrongholdTarget(AffairsCall& c)
{
    MapTile tile;
    if (c.param("targetType") != QStringLiteral("6") || !StrongholdById(c.call.world, c.player, c.param("targetID"), tile))
        return NotFound(QStringLiteral("目标"));
    return Json::object({{"error", 0},
                         {"block", Json::object({{"targetInfo", Json::object({{"id", tile.cityId},
                                                                              {"name", tile.text},
                                                                              {"targetType", 6},
                                                                              {"chuzhengFlg", kBanditFlag},
                                                                              {"chuzhengTime", Minutes(10 + tile.level)}})}})}});
}

Json MapAround(AffairsCall& c)
{
    const auto [cx, cy] = CityPosition(c.player);
    Json tiles = Json::array();
    for (int y = cy - kMapRadius; y <= cy + kMapRadius; ++y)
        for (int x = cx - kMapRadius; x <= cx + kMapRadius; ++x) {
            const MapTile t = TileAt(c.call.world, c.player, x, y);
            tiles.append(Json::object({{"x", x}, {"y", y}, {"type", t.type}, {"player", t.text}}));
        }
    return Json::object({{"error", 0}, {"mapTiles", tiles}});
}

Json MapTileInfo(AffairsCall& c)
{
    const qint64 x = c.number("x");
    const qint64 y = c.number("y");
    if (x < 0 || x > 999 || y < 0 || y > 999)
        return BadParameters();
    const MapTile t = TileAt(c.call.world, c.player, int(x), int(y));
    return Json::object({{"error", 0}, {"block", Json::object({{"cityID", t.cityId}, {"type", t.type}})}});
}

Json UseSurpriseItem(AffairsCall& c)
{
    Item* item = ArticleNamed(c, kSurpriseItem);
    if (!item)
        return NotFound(QStringLiteral("物品"));
    if (!c.army.general(c.param("officerID")))
        return NotFound(QStringLiteral("武将"));
    c.city.take(*item, 1);
    c.affairs.surprise = {{c.affairs.newId(), QStringLiteral("敌军粮草营"), false}, {c.affairs.newId(), QStringLiteral("敌军辎重队"), false}};
    c.affairs.surpriseUntil = c.now + kSurpriseRevealMs;
    return Done(QStringLiteral("使用偷袭令成功，发现偷袭目标"));
}

}  // namespace

void AddTargetHandlers(Gateway& gateway)
{
    AddAffairsHandler(gateway, "junshi", 2, TargetLists);
    AddAffairsHandler(gateway, "junshi", 16, RefreshTargets);
    AddAffairsHandler(gateway, "junshi", 18, TotalFight);
    AddAffairsVariant(gateway, "junshi", 1, "junshiID", "3", StrongholdTarget);
    AddAffairsHandler(gateway, "map", 1, MapAround);
    AddAffairsHandler(gateway, "map", 3, MapTileInfo);
    AddAffairsVariant(gateway, "useArticle", 2, "operateName", "touxi", UseSurpriseItem);
}

}  // namespace sim
