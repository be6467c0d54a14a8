#pragma once
// The simulated world with its demo accounts, started in the test process, and a program whose
// portal settings point at it.
#include "sim/Server.h"

struct Program;

class SimPortals {
public:
    explicit SimPortals(Program& p);
    ~SimPortals();

    sim::Server server;

private:
    Program& p_;
};
