#pragma once
// The simulated game world (portals and game servers on loopback); grows with the features.
namespace sim {
const char* Version();
}
