// The player status that every login refreshes.
#include "sim/Gateway.h"
#include "sim/GatewayHandlers.h"

namespace sim {

static Json PlayerStatus(GatewayCall& c)
{
    // The pointer is used without a test here, relying on the Needs::Player this handler is
    // registered with.
    const Player& p = *c.player;
    // The nation goes out as the name NationName gives, not as the stored value.
    return Json::object({{"error", 0},
                         {"block", Json::object({{"playerID", p.id},
                                                 {"playerName", p.name},
                                                 {"nation", NationName(p.nation)},
                                                 {"curExecution", p.execution},
                                                 {"shengwang", p.shengwang}})}});
}

void AddPlayerHandlers(Gateway& gateway)
{
    gateway.add(QStringLiteral("player"), 1, Gateway::Needs::Player, PlayerStatus);
}

}  // namespace sim
