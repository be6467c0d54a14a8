#pragma once
// Every feature's gateway requests, one adder per file; Site calls them all.
#include "sim/EconomyHandlers.h"
#include "sim/Gateway.h"
#include "sim/SocialHandlers.h"

namespace sim {

void AddEntryHandlers(Gateway& gateway);    // role creation
void AddPlayerHandlers(Gateway& gateway);   // player status
void AddQuizHandlers(Gateway& gateway);     // the daily quiz
void AddArmyHandlers(Gateway& gateway);     // generals, barracks, hospital
void AddArmoryHandlers(Gateway& gateway);   // equipment, smelting hall, blacksmith
void AddTavernHandlers(Gateway& gateway);   // the tavern's offer and recruits
void AddContestHandlers(Gateway& gateway);  // arena and ring
void AddMapHandlers(Gateway& gateway);      // player search on the map
void AddQuestHandlers(Gateway& gateway);    // lord, prestige and alliance quests
void AddNoticeHandlers(Gateway& gateway);   // notifications, war reports
void AddTargetHandlers(Gateway& gateway);   // target lists, map, strongholds
void AddBattleHandlers(Gateway& gateway);   // expeditions
void AddChallengeHandlers(Gateway& gateway);  // pass challenge, tower, tomb
void AddEscortHandlers(Gateway& gateway);     // escort

// "build" event 1 with userName (an entry) and "message" with a step (the tutorial): the city
// overview handlers pass those on to these.
Json BuildOverview(GatewayCall& c);
Json TutorialStep(GatewayCall& c);

inline void AddAllGatewayHandlers(Gateway& gateway)
{
    AddEntryHandlers(gateway);
    AddPlayerHandlers(gateway);
    AddQuizHandlers(gateway);
    AddArmyHandlers(gateway);
    AddArmoryHandlers(gateway);
    AddTavernHandlers(gateway);
    AddContestHandlers(gateway);
    AddMapHandlers(gateway);
    AddQuestHandlers(gateway);
    AddNoticeHandlers(gateway);
    AddTargetHandlers(gateway);
    AddBattleHandlers(gateway);
    AddChallengeHandlers(gateway);
    AddEscortHandlers(gateway);
    const EconomyOf economyOf = [](World& world) -> Economy& { return world.economy(); };
    AddEconomyHandlers(gateway, economyOf);
    AddSocialHandlers(gateway, economyOf);
    AddCityOverviewHandlers(gateway, economyOf, BuildOverview, TutorialStep, ChatChannel);
}

}  // namespace sim
