#pragma once
// How the economy's handlers are written: a plain function of the player's city, moved to the
// world's time before the request is answered.
#include "sim/City.h"
#include "sim/EconomyHandlers.h"
#include "sim/Gateway.h"

namespace sim {

struct CityCall {
    GatewayCall& call;
    Player& player;
    City& city;
    qint64 now;

    QString param(const char* key) const { return call.req.param(QString::fromLatin1(key)); }
    // A numeric parameter; `fallback` when it is missing or not a number.
    qint64 number(const char* key, qint64 fallback = -1) const;
};

using CityHandler = Json (*)(CityCall&);

// The gateway handler that runs `handler` on the calling player's city.
GatewayHandler CityRequest(const EconomyOf& economyOf, CityHandler handler);

void AddCityHandler(Gateway& gateway, const EconomyOf& economyOf, const char* serverType, int eventId,
                    CityHandler handler);

// The game's plain success answer with a message.
Json Done(const QString& message);
// The game's answer to a request whose parameters it does not accept.
Json BadParameters();

void AddBuildHandlers(Gateway& gateway, const EconomyOf& economyOf);
void AddFarmHandlers(Gateway& gateway, const EconomyOf& economyOf);
void AddItemHandlers(Gateway& gateway, const EconomyOf& economyOf);
void AddMarketHandlers(Gateway& gateway, const EconomyOf& economyOf);

}  // namespace sim
