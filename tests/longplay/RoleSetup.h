#pragma once
// The roles of a scenario as a user sets them up in the window: each added through the account
// dialog (its portal lists the servers, the role logs in once), then its tasks ticked and its
// settings saved through the settings dialogs' forms, so that what a dialog stores is what
// play later reads.
#include "Scenario.h"

struct Program;
namespace sim {
class Server;
}

namespace longplay {

// Throws std::runtime_error naming the role and the dialog that refused.
void SetUpRoles(Program& p, sim::Server& server, const Scenario& scenario);

}  // namespace longplay
