#pragma once
#include <QtGlobal>

struct Program;

// Task 12: the day's lottery draws, gift bags, liveness chests, national-war awards, VIP gift
// and finished holiday quests. Makes the mail task due ten seconds later (rewards arrive as
// mail) and sets DailyDue: the next server day when every claim went through, else 30 minutes.
void CollectDailyRewards(Program& p, quint8 role);

// No claim loop runs more often than this in one run, whatever counter the game sends.
inline constexpr int MaxClaimsPerRun = 50;
