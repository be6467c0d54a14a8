#pragma once
// The social side of the gateway: gifts and friends, the chat channel, the day's rewards,
// holiday quests and mail; and the academy's research.
#include "sim/CityCall.h"
#include "sim/Society.h"

#include <QStringList>

namespace sim {

// The calling player's life, moved to the call's time.
SocialLife& LifeOf(CityCall& c);
// Gives every item (name, number) or none: false when the backpack lacks the cells.
bool GiveAll(City& city, const std::vector<std::pair<QString, int>>& items);

// {"type":"chat","value":[players who spoke]}: the channel "message" lists first.
Json ChatChannel(GatewayCall& c);

// The holiday quests ("jieri") of the quest list ("task" 1), null when there are none, and
// their claim ("task" 3 with taskType 4): the quest handlers answer those requests.
Json HolidayQuests(CityCall& c);
Json ClaimHolidayQuest(CityCall& c);

void AddGiftHandlers(Gateway& gateway, const EconomyOf& economyOf);
void AddDailyHandlers(Gateway& gateway, const EconomyOf& economyOf);
void AddMailHandlers(Gateway& gateway, const EconomyOf& economyOf);
void AddAcademyHandlers(Gateway& gateway, const EconomyOf& economyOf);

inline void AddSocialHandlers(Gateway& gateway, const EconomyOf& economyOf)
{
    AddGiftHandlers(gateway, economyOf);
    AddDailyHandlers(gateway, economyOf);
    AddMailHandlers(gateway, economyOf);
    AddAcademyHandlers(gateway, economyOf);
}

}  // namespace sim
