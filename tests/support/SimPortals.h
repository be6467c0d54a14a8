#pragma once
// The simulated world with its demo accounts, started in the test process, and a program whose
// portal settings point at it.
#include "sim/Server.h"

#include <QString>

struct Program;


// Writes the settings that point a program at a running simulated world (each portal on its own
// host), as the demo does; the folder variant for a program that runs as its own process.
void PointAtSim(Program& p, sim::Server& server);
void PointAtSim(const QString& folder, sim::Server& server);

class SimPortals {
public:
    explicit SimPortals(Program& p);
    ~SimPortals();

    sim::Server server;

private:
    Program& p_;
};
