#pragma once
// What the challenge handlers share: the player's challenges moved to the world's time, the
// officer lists they take and the reserve pools of soldiers.
#include "sim/ArmyCall.h"
#include "sim/Challenges.h"

#include <QStringList>

namespace sim {

Challenges& ChallengesOf(ArmyCall& c);

// An officer id list parameter ("%2C"-separated ids arrive as ",").
QStringList OfficerIds(const ArmyCall& c, const char* key);
// How long `marchMinutes` minutes of march take on the world's clock.
qint64 MarchMs(const ArmyCall& c, int marchMinutes);

// A challenge's reserve pool: its view, by soldier kind, of the trained soldiers waiting in the
// barracks ("block.soldier[i].junyingNum", i = soldier id - 1) and of those in the pool
// ("num"); a move of soldiers out of the barracks into it ("soldierID", "num", "clientType" =
// id - 1); and the fight the reserve adds.
Json PoolView(const ArmyCall& c, const SoldierPool& pool);
Json MoveIntoPool(ArmyCall& c, SoldierPool& pool);
qint64 PoolStrength(const SoldierPool& pool);
// Asked before soldiers are recruited for a challenge; nothing to answer but the success.
Json Barracks(ArmyCall& c);

}  // namespace sim
