// The world map: searching players by name ("map" 15) and opening a tile ("map" 3). Every
// player's city has its own tile; the tile (0, 0) holds the capital, a city of nobody's.
#include "sim/CityCall.h"
#include "sim/Gateway.h"
#include "sim/GatewayHandlers.h"
#include "sim/World.h"

namespace sim {

namespace {

constexpr int kMapSize = 400;
const QString kCapitalCityId = QStringLiteral("1");

struct Tile {
    int x = 0;
    int y = 0;
};

// Where a player's city lies: spread by the player id, never on the capital's tile.
Tile TileOf(const Player& p)
{
    const qint64 id = p.id.toLongLong();
    return {int(id * 37 % kMapSize) + 1, int(id * 91 % kMapSize) + 1};
}

QString CityIdOf(const Player& p) { return QString::number(p.id.toLongLong() + 500000); }

Json Search(GatewayCall& c)
{
    const QString name = c.req.param(QStringLiteral("name"));
    Json tiles = Json::array();
    bool any = false;
    for (const Player& p : c.world.players()) {
        if (p.serverId != c.server.id || name.isEmpty() || !p.name.contains(name))
            continue;
        const Tile t = TileOf(p);
        tiles.append(Json::object({{"player", p.name}, {"x", t.x}, {"y", t.y}}));
        any = true;
    }
    if (!any)
        return Refusal(1, QStringLiteral("没有找到该玩家"));
    return Json::object({{"error", 0}, {"mapTiles", tiles}});
}

Json OpenTile(GatewayCall& c)
{
    bool okX = false;
    bool okY = false;
    const int x = c.req.param(QStringLiteral("x")).toInt(&okX);
    const int y = c.req.param(QStringLiteral("y")).toInt(&okY);
    if (!okX || !okY || x < 0 || y < 0 || x > kMapSize || y > kMapSize)
        return BadParameters();
    if (x == 0 && y == 0)
        return Json::object({{"error", 0}, {"enterCity", false}, {"block", Json::object({{"cityID", kCapitalCityId}, {"name", "洛阳"}})}});
    for (const Player& p : c.world.players()) {
        const Tile t = TileOf(p);
        if (p.serverId != c.server.id || t.x != x || t.y != y)
            continue;
        // Opening one's own tile enters the city instead of showing it.
        return Json::object({{"error", 0},
                             {"enterCity", p.id == c.player->id},
                             {"block", Json::object({{"cityID", CityIdOf(p)}, {"name", p.name}})}});
    }
    return Json::object({{"error", 0}, {"enterCity", false}, {"block", Json::object({{"name", "空地"}})}});
}

}  // namespace

void AddMapHandlers(Gateway& gateway)
{
    gateway.add(QStringLiteral("map"), 15, Gateway::Needs::Player, Search);
    gateway.add(QStringLiteral("map"), 3, Gateway::Needs::Player, OpenTile);
}

}  // namespace sim
