#pragma once
// How the military handlers are written: a plain function of the player's city and army, both
// moved to the world's time before the request is answered.
#include "sim/Army.h"
#include "sim/City.h"
#include "sim/Gateway.h"

#include <QStringList>

#include <variant>
#include <vector>

namespace sim {

struct ArmyCall {
    GatewayCall& call;
    Player& player;
    City& city;
    Army& army;
    qint64 now;

    World& world() const { return call.world; }
    QString param(const char* key) const { return call.req.param(QString::fromLatin1(key)); }
    // A numeric parameter; `fallback` when it is missing or not a number.
    qint64 number(const char* key, qint64 fallback = -1) const
    {
        bool ok = false;
        const qint64 value = param(key).toLongLong(&ok);
        return ok ? value : fallback;
    }
    General* general() { return army.general(param("officerID")); }
};

using ArmyHandler = Json (*)(ArmyCall&);

// The calling player's city and army, both moved to the world's time.
ArmyCall ArmyCallOf(GatewayCall& c);
// The gateway handler that runs `handler` on the calling player's city and army.
GatewayHandler ArmyRequest(ArmyHandler handler);
void AddArmyHandler(Gateway& gateway, const char* serverType, int eventId, ArmyHandler handler);

// The generals named by an "officerIDs" list, each ready to march (idle, healthy, leading
// soldiers, named once); or the game's refusal.
std::variant<std::vector<General*>, Json> Marchers(Army& army, const QStringList& ids);

// One general's equipment ("junshi" 1 with junshiID=1): the roster request answers it.
Json EquipmentView(ArmyCall& c);

}  // namespace sim
