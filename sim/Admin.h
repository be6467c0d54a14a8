#pragma once
// The loopback control endpoint under "/_admin/": the world clock and the fault rules.
//   GET  /_admin/clock                      -> {"now":"2026-12-13T20:29:47Z","offsetSeconds":0}
//   POST /_admin/clock  {"shiftSeconds":N} or {"set":"2026-12-13T04:00:00Z"}
//   POST /_admin/fault  {"kind":"noAnswer|slowAnswer|emptyBody|htmlError|gameTimeout|refusal|badJson",
//                        "match":"serverType=build&eventID=1","skip":0,"count":1,"rate":1,
//                        "holdMs":15000,"text":"..."}            -> {"id":N}
//   GET  /_admin/faults                     -> the rules with their counters
//   DELETE /_admin/faults                   -> removes every rule
//   GET  /_admin/quiz                       -> {"questionMs":60000,"readyMs":10000}
//   POST /_admin/quiz   {"questionMs":N,"readyMs":N}   the pace of the daily quiz
#include "sim/Faults.h"
#include "sim/Http.h"
#include "sim/World.h"

namespace sim {

constexpr const char* kAdminPrefix = "/_admin/";

Reply AdminReply(const Request& req, World& world, Faults& faults);

}  // namespace sim
