#pragma once
// The starting point of the expedition tests: every general of the role at home and healthy,
// and bandits of levels 11 (3900), 12 (4000) and 13 (4400) on the map for ten hours.
#include "support/GameWorld.h"

void ArmyAtHomeWithBandits(GameWorld& w);
