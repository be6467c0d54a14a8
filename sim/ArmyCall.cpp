#include "sim/ArmyCall.h"

#include "sim/World.h"

namespace sim {

void AddArmyHandler(Gateway& gateway, const char* serverType, int eventId, ArmyHandler handler)
{
    gateway.add(QString::fromLatin1(serverType), eventId, Gateway::Needs::Player, [handler](GatewayCall& c) {
        const qint64 now = NowMs(c.world);
        City& city = c.world.economy().city(c.world, *c.player);
        city.advance(now);
        Army& army = c.world.armies().army(c.world, *c.player);
        army.advance(now);
        ArmyCall call{c, *c.player, city, army, now};
        return handler(call);
    });
}

}  // namespace sim
