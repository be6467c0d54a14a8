#pragma once
#include <QString>

struct Program;

// The daily competitions: the arena (竞技场), where the role challenges the players ranked a few
// places above it, and the ring (擂台), where it places its strongest idle general in every
// open room and claims the day's reward. Also the lookup of a player's city by name.

// Task 16: one look at the arena; sets ArenaDue, ArenaState, ArenaRank and ArenaTargets.
void ArenaChallenge(Program& p, quint8 role);
// Task 18: one look at the ring; sets RingDue.
void RunRing(Program& p, quint8 role);
// The city id of the player named `name` on the live role's server, or empty when the map
// knows no such player there (a failed search says "目标未找到" unless `quiet`).
QString FindCityByName(Program& p, quint8 role, const QString& name, bool quiet = false);
