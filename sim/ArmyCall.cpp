/*
 * Wraps plain army handlers for the gateway and picks out the generals fit to march. ArmyRequest's
 * lambda calls ArmyCallOf on each request, which advances the city and then the army to one clock
 * reading before the handler sees them. Marchers stops at the first general who fails a check and
 * changes nothing.
 */
#include "sim/ArmyCall.h"

#include "sim/CityCall.h"
#include "sim/World.h"

#include <algorithm>

namespace sim {

ArmyCall ArmyCallOf(GatewayCall& c)
{
    const qint64 now = NowMs(c.world);
    City& city = c.world.economy().city(c.world, *c.player);
    city.advance(now);
    Army& army = c.world.armies().army(c.world, *c.player);
    army.advance(now);
    return ArmyCall{c, *c.player, city, army, now};
}

GatewayHandler ArmyRequest(ArmyHandler handler)
{
    return [handler](GatewayCall& c) {
        ArmyCall call = ArmyCallOf(c);
        return handler(call);
    };
}

std::variant<std::vector<General*>, Json> Marchers(Army& army, const QStringList& ids)
{
    static const QString idle = QStringLiteral("空闲");
    std::vector<General*> generals;
    for (const QString& id : ids) {
        General* g = army.general(id);
        if (!g)
            return Refusal(1, QStringLiteral("武将不存在"));
        // A general listed twice would count twice in Fight's attack sum and lose soldiers twice,
        // so a repeated id is refused as a bad request.
        if (std::find(generals.begin(), generals.end(), g) != generals.end())
            return BadParameters();
        if (g->status != idle)
            return Refusal(3, QStringLiteral("武将") + g->name + QStringLiteral("不在空闲状态，无法出征"));
        if (!g->state.isEmpty())
            return Refusal(3, QStringLiteral("武将") + g->name + QStringLiteral("受伤，无法出征"));
        if (g->soldiers() == 0)
            return Refusal(3, QStringLiteral("武将") + g->name + QStringLiteral("没有带兵，无法出征"));
        generals.push_back(g);
    }
    return generals;
}

void AddArmyHandler(Gateway& gateway, const char* serverType, int eventId, ArmyHandler handler)
{
    gateway.add(QString::fromLatin1(serverType), eventId, Gateway::Needs::Player, ArmyRequest(handler));
}

}  // namespace sim
