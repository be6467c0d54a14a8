#pragma once
// The economy's gateway requests: buildings, farm and money trees, visits, backpack, shop,
// black market, offerings and wall.
#include "sim/City.h"
#include "sim/Gateway.h"

#include <functional>

namespace sim {

// Where the handlers find the world's cities (the world keeps them, so they go into its
// state file with it).
using EconomyOf = std::function<Economy&(World&)>;

// Registers every economy request except the two the entry owns ("build" event 1, the city,
// and "message", the tutorial steps).
void AddEconomyHandlers(Gateway& gateway, const EconomyOf& economyOf);
// Registers those two as well: "build" event 1 answers the city unless it carries "userName"
// (an entry, passed to `entry`), "message" the pending confirmations unless it carries "step"
// (a tutorial step, passed to `tutorial`). Without those handlers such requests are refused.
// `chat`, when given, answers the chat channel that "message" lists before the confirmations.
void AddCityOverviewHandlers(Gateway& gateway, const EconomyOf& economyOf, GatewayHandler entry = {},
                             GatewayHandler tutorial = {}, GatewayHandler chat = {});

// The city list ("serverType=build&eventID=1"): resources, the buildings with their running
// constructions and the online award.
Json CityAnswer(const Player& player, City& city, qint64 now);
// The confirmations waiting since the last items used ("serverType=message"), after the chat
// channel when there is one; empties them.
Json PendingMessages(City& city, Json chat = {});

}  // namespace sim
