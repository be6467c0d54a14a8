#pragma once
// The program's manual clock as the simulated world's time: both jump together, so a long run
// reaches tomorrow's harvest, the noon quiz and the next server day without waiting.
class ManualClock;
namespace sim {
class WorldClock;
}

// The world's time becomes the program's (local) time, without an offset of its own. The
// clock must outlive the world's use of it.
void RunOnProgramClock(sim::WorldClock& world, const ManualClock& clock);
