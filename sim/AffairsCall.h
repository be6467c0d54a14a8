#pragma once
// How the handlers of quests, notifications and targets are written: a plain function of the
// player's affairs, with the city and the army at hand, everything moved to the world's time
// before the request is answered.
#include "sim/Affairs.h"
#include "sim/Army.h"
#include "sim/CityCall.h"

namespace sim {

struct AffairsCall : CityCall {
    Army& army;
    PlayerAffairs& affairs;
};

using AffairsHandler = Json (*)(AffairsCall&);

void AddAffairsHandler(Gateway& gateway, const char* serverType, int eventId, AffairsHandler handler);
// For kinds other features share: only requests whose `param` is `value` (any value when empty).
void AddAffairsVariant(Gateway& gateway, const char* serverType, int eventId, const char* param, const char* value,
                       AffairsHandler handler);

// The game's answer to a request naming something the player does not have.
Json NotFound(const QString& what);
// The first stack of the item in the backpack, if the player has one.
Item* FirstItemNamed(City& city, const QString& name);
// The stack the request's "articleID" names, when it holds at least one of the item `name`.
Item* ArticleNamed(AffairsCall& c, const QString& name);

}  // namespace sim
