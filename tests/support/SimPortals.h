#pragma once
// The simulated world with its demo accounts, started in the test process, and a program whose
// portal settings point at it.
#include "sim/Server.h"

struct Program;

// Points every portal setting of the program at the world (one file write).
void PointPortalsAt(Program& p, sim::Server& server);

class SimPortals {
public:
    explicit SimPortals(Program& p);
    ~SimPortals();

    sim::Server server;

private:
    Program& p_;
};
