/*
 * Writes the state straight into the simulated world instead of playing towards it through
 * requests, all in one locked call, so no request is answered from a half-changed world.
 */
#include "support/ArmyAtHome.h"

#include "sim/Affairs.h"
#include "sim/Army.h"

void ArmyAtHomeWithBandits(GameWorld& w)
{
    w.world([](sim::World& world, sim::Player& player) {
        for (sim::General& g : world.armies().army(world, player).generals) {
            g.state.clear();
            g.status = QStringLiteral("空闲");
        }
        sim::PlayerAffairs& a = world.affairs().of(world, player);
        a.bandits = {{"19", 11, 3900}, {"21", 12, 4000}, {"23", 13, 4400}};
        a.banditsUntil = sim::NowMs(world) + 10 * sim::kHourMs;
    });
}
