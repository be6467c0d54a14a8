#pragma once
// The economy's gateway requests: buildings, farm and money trees, visits, backpack, shop,
// black market, offerings and wall.
#include "sim/City.h"
#include "sim/Gateway.h"

#include <memory>

namespace sim {

// Registers every economy request except the two the entry owns ("build" event 1, the city,
// and "message", the tutorial steps); returns the cities the handlers share.
std::shared_ptr<Economy> AddEconomyHandlers(Gateway& gateway);
// Registers those two as the economy answers them, for a gateway without the entry handlers.
void AddCityOverviewHandlers(Gateway& gateway, std::shared_ptr<Economy> economy);

// The city list ("serverType=build&eventID=1"): resources, the buildings with their running
// constructions and the online award.
Json CityAnswer(const Player& player, City& city, qint64 now);
// The confirmations waiting since the last items used ("serverType=message"); empties them.
Json PendingMessages(City& city);

}  // namespace sim
