// The world map's player search ("map" 15): the tiles of the server's cities whose player's name
// contains the searched text, laid out as the map around the cities has them ("map" 1 and 3 are
// the targets' handlers).
#include "sim/Affairs.h"
#include "sim/CityCall.h"
#include "sim/Gateway.h"
#include "sim/GatewayHandlers.h"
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

}  // namespace

void AddMapHandlers(Gateway& gateway) { gateway.add(QStringLiteral("map"), 15, Gateway::Needs::Player, Search); }

}  // namespace sim
