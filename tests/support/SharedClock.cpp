/*
 * Gives the simulated world a time source that reads the manual clock on each call.
 */
#include "support/SharedClock.h"

#include "ground/Clock.h"
#include "ground/Dates.h"
#include "sim/WorldClock.h"

void RunOnProgramClock(sim::WorldClock& world, const ManualClock& clock)
{
    world.setSource([&clock] { return FromOleDate(clock.now()).toMSecsSinceEpoch(); });
    world.setOffsetMs(0);
}
