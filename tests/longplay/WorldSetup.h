#pragma once
// The simulated world of a scenario: an account with its character for every role (roles of
// one account share it), friendships, each player's start, the game's pace.
#include "Scenario.h"

#include "sim/World.h"

#include <set>

class ManualClock;

namespace longplay {

// The game account name (`<prefix><user>`) a role plays as.
QString GameUserOf(const ScenarioRole& role);
// The server id ("s1") of a server name ("1区"); throws std::runtime_error when there is none.
QString ServerIdOf(const sim::World& world, const QString& serverName);

// The world runs on the program's clock from its first moment. Throws std::runtime_error for
// accounts or names the world refuses.
sim::World MakeScenarioWorld(const Scenario& scenario, const ManualClock& clock);
// The players' start: the goods of every role whose character exists and is not in `served`
// yet (some are created at their first entry, so this runs again after it), and the friends.
void GiveStartingGoods(sim::World& world, const Scenario& scenario, std::set<size_t>& served);

}  // namespace longplay
