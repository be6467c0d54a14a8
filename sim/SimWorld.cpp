/*
 * Reports the version as a fixed string with static lifetime.
 */
#include "sim/SimWorld.h"

namespace sim {
const char* Version() { return "0"; }
}
