// What the generals can attack: the target lists ("junshi" 2), their refresh (16), the generals'
// total fight (18), a stronghold as a target ("junshi" 1 with junshiID 3); the map around the
// city ("map" 1) and one tile (3); the surprise-attack item ("useArticle" 2, operateName
// "touxi").
#include "sim/AffairsCall.h"
#include "sim/GatewayHandlers.h"
#include "sim/TargetLists.h"
#include "sim/World.h"

#include <algorithm>

namespace sim {

namespace {

constexpr qint64 kSurpriseRevealMs = 6 * kHourMs;

// Only whole multiples of 10000 are shortened: 20000 gives "2万", while 12500 and 5000 are written
// in full.
QString FightText(qint64 fight)
{
    return fight >= 10000 && fight % 10000 == 0 ? QString::number(fight / 10000) + QStringLiteral("万") : QString::number(fight);
}

// Hours and minutes are padded to two digits and the seconds are fixed: 75 gives "01:15:00".
QString Minutes(int minutes) { return QStringLiteral("%1:%2:00").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0')); }

// The quest kind and quest id of a row are left out of the reply; they serve the server's side
// only.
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

Json ListJson(const std::vector<TargetRow>& rows)
{
    Json list = Json::array();
    for (const TargetRow& t : rows)
        list.append(TargetJson(t));
    return list;
}

// An empty list passes, so a request that names no generals is well formed.
bool WellFormedIds(const QStringList& ids)
{
    return std::all_of(ids.begin(), ids.end(), [](const QString& id) {
        return std::all_of(id.begin(), id.end(), [](QChar ch) { return ch.isDigit(); });
    });
}

// Empty parts are skipped: "1,,2" gives two ids and an empty parameter gives none.
QStringList OfficerIds(const AffairsCall& c) { return c.param("officerIDs").split(u',', Qt::SkipEmptyParts); }

Json TargetLists(AffairsCall& c)
{
    // The list is the game's, whoever's generals are named: only the form of the ids matters.
    if (c.param("junshiID") != QStringLiteral("3") || !WellFormedIds(OfficerIds(c)))
        return BadParameters();
    Json lists = Json::array();
    // A list's place in the reply is its kind, so a kind without targets must still add its empty
    // list or the later ones would move up.
    for (int kind = 0; kind < kListKinds; ++kind)
        lists.append(ListJson(TargetList(c, kind)));
    const Item* item = FirstItemNamed(c.city, kSurpriseItem);
    return Json::object(
        {{"error", 0},
         {"block", Json::object({{"targetList", lists},
                                 {"touxi", Json::object({{"maxNum", kSurpriseAttacksPerDay}, {"todayNum", c.affairs.surpriseDone}})},
                                 {"daoju", Json::object({{"hasDaoju", item ? 1 : 0}, {"articleID", item ? item->aid : QString()}})}})}});
}

// The client's refresh of the military view: the targets are brought up to now (new bandits
// come with the hour, not with the asking).
Json RefreshTargets(AffairsCall&) { return Json::object({{"error", 0}}); }

Json TotalFight(AffairsCall& c)
{
    const QStringList ids = OfficerIds(c);
    // One unknown id refuses the whole request before anything is summed.
    for (const QString& id : ids)
        if (!c.army.general(id))
            return NotFound(QStringLiteral("武将"));
    qint64 total = 0;
    // Without ids all generals count. Walking the generals instead of the ids means that an id
    // given twice is added once.
    for (const General& g : c.army.generals)
        if (ids.isEmpty() || ids.contains(g.id))
            total += g.fightValue();
    return Json::object({{"error", 0}, {"totalFight", total}});
}

Json StrongholdTarget(AffairsCall& c)
{
    // The type in the request only says how the id is to be looked up; the reply carries the row's
    // own type. Another type and an unknown id end in the same "not found" answer.
    const auto row = c.number("targetType") == kMapCityLookupType ? StrongholdRow(c, c.param("targetID")) : std::nullopt;
    if (!row)
        return NotFound(QStringLiteral("目标"));
    return Json::object({{"error", 0},
                         {"block", Json::object({{"targetInfo", Json::object({{"id", row->id},
                                                                              {"name", row->name},
                                                                              {"targetType", row->type},
                                                                              {"chuzhengFlg", row->flag},
                                                                              {"chuzhengTime", Minutes(row->marchMinutes)}})}})}});
}

Json MapAround(AffairsCall& c)
{
    const auto [cx, cy] = CityPosition(c.player);
    Json tiles = Json::array();
    // Rows run from low y to high y, and within a row from low x to high x, with the city in the
    // middle. The side is 2 * kMapRadius + 1 tiles, so a radius of 3 would give 49.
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
    // Checked while still 64 bits wide: narrowed to int first, a huge number could turn into a
    // valid coordinate.
    if (x < 0 || x > 999 || y < 0 || y > 999)
        return BadParameters();
    const MapTile t = TileAt(c.call.world, c.player, int(x), int(y));
    // Opening one's own city's tile enters the city instead of showing it.
    const bool own = t.type == kCityTile && t.cityId == c.player.id;
    return Json::object({{"error", 0}, {"enterCity", own}, {"block", Json::object({{"cityID", t.cityId}, {"type", t.type}})}});
}

Json UseSurpriseItem(AffairsCall& c)
{
    Item* item = ArticleNamed(c, kSurpriseItem);
    if (!item)
        return NotFound(QStringLiteral("物品"));
    // Both checks come before the item is taken, so a refused request costs the player nothing.
    if (!c.army.general(c.param("officerID")))
        return NotFound(QStringLiteral("武将"));
    c.city.take(*item, 1);
    // The two new targets replace those of an earlier use, even if that use has not run out, and
    // both start as not attacked.
    c.affairs.surprise = {{c.affairs.newId(), QStringLiteral("敌军粮草营"), false}, {c.affairs.newId(), QStringLiteral("敌军辎重队"), false}};
    // This time also decides how long other players of the server can attack these targets:
    // RevealedElsewhere in sim/TargetLists.cpp compares it with their own call's time.
    c.affairs.surpriseUntil = c.now + kSurpriseRevealMs;
    return Done(QStringLiteral("使用偷袭令成功，发现偷袭目标"));
}

}  // namespace

void AddTargetHandlers(Gateway& gateway)
{
    AddAffairsHandler(gateway, "junshi", 2, TargetLists);
    AddAffairsHandler(gateway, "junshi", 16, RefreshTargets);
    AddAffairsHandler(gateway, "junshi", 18, TotalFight);
    // This entry and the one for "touxi" are bound to one value of a further parameter, so they
    // claim only that value and not the whole request type.
    AddAffairsVariant(gateway, "junshi", 1, "junshiID", "3", StrongholdTarget);
    AddAffairsHandler(gateway, "map", 1, MapAround);
    AddAffairsHandler(gateway, "map", 3, MapTileInfo);
    AddAffairsVariant(gateway, "useArticle", 2, "operateName", "touxi", UseSurpriseItem);
}

}  // namespace sim
