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
// Registers those two as well: "build" event 1 answers the city unless it carries "userName"
// (an entry, passed to `entry`), "message" the pending confirmations unless it carries "step"
// (a tutorial step, passed to `tutorial`). Without those handlers such requests are refused.
void AddCityOverviewHandlers(Gateway& gateway, std::shared_ptr<Economy> economy, GatewayHandler entry = {},
                             GatewayHandler tutorial = {});

// The city list ("serverType=build&eventID=1"): resources, the buildings with their running
// constructions and the online award.
Json CityAnswer(const Player& player, City& city, qint64 now);
// The confirmations waiting since the last items used ("serverType=message"); empties them.
Json PendingMessages(City& city);

}  // namespace sim
