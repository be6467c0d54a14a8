// The world map's player search ("map" 15): the tiles of the server's cities whose player's name
// contains the searched text, laid out as the map around the cities has them ("map" 1 and 3 are
// the targets' handlers), and the declaration of war on a player's city ("map" 11), which makes
// that player an enemy of the declaring one.
#include "sim/Affairs.h"
#include "sim/CityCall.h"
#include "sim/Gateway.h"
#include "sim/GatewayHandlers.h"
#include "sim/Society.h"
#include "sim/World.h"

namespace sim {

namespace {

Json Search(GatewayCall& c)
{
    const QString name = c.req.param(QStringLiteral("name"));
    Json tiles = Json::array();
    bool any = false;
    for (const Player& p : c.world.players()) {
        if (p.serverId != c.server.id || name.isEmpty() || !p.name.contains(name))
            continue;
        const auto [x, y] = CityPosition(p);
        tiles.append(Json::object({{"player", p.name}, {"x", x}, {"y", y}}));
        any = true;
    }
    if (!any)
        return Refusal(1, QStringLiteral("没有找到该玩家"));
    return Json::object({{"error", 0}, {"mapTiles", tiles}});
}

// A city's id is its player's id.
Json DeclareWar(CityCall& c)
{
    const QString cityId = c.param("cityID");
    const Player* target = c.call.world.playerById(c.player.serverId, cityId);
    if (!target)
        return Refusal(1, QStringLiteral("目标城池不存在"));
    if (target->id == c.player.id)
        return Refusal(2, QStringLiteral("不能向自己宣战"));
    if (c.city.neighbour(target->id, 2))
        return Refusal(3, QStringLiteral("已经向该玩家宣战"));
    // War ends a friendship.
    std::erase_if(c.city.neighbours, [&](const Neighbour& n) { return n.fid == target->id; });
    Neighbour enemy = NewFriend(target->id, target->name, c.now);
    enemy.relation = 2;
    c.city.neighbours.push_back(enemy);
    return Done(QStringLiteral("宣战成功"));
}

}  // namespace

void AddMapHandlers(Gateway& gateway)
{
    gateway.add(QStringLiteral("map"), 15, Gateway::Needs::Player, Search);
    const EconomyOf economyOf = [](World& world) -> Economy& { return world.economy(); };
    AddCityHandler(gateway, economyOf, "map", 11, DeclareWar);
}

}  // namespace sim
