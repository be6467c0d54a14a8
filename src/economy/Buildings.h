#pragma once
#include <QString>

struct Program;

// The city's constructions: reading the buildings, speeding them up, claiming the online
// award, and starting the next construction whenever a slot is free.

void RefreshBuildEffects(Program& p, quint8 role);
void RefreshBuildings(Program& p, quint8 role);
// Whether a construction may start now; may use (or buy) a construction-queue item.
bool CanBuildNow(Program& p, quint8 role);
// Starts the next construction; true when one was started. Keeps starting while slots are
// free, at most MaxBuildAttempts in one chain.
bool BuildNext(Program& p, quint8 role, int attempt = 1);
bool ConstructNewBuilding(Program& p, quint8 role, int choice);

inline constexpr int MaxBuildAttempts = 8;
