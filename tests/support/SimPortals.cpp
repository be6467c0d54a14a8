#include "support/SimPortals.h"

#include "ground/Clock.h"
#include "ground/Host.h"
#include "net/WinInetHttp.h"
#include "program/Program.h"
#include "program/Settings.h"
#include "sim/Accounts.h"

namespace {
// Hashing the demo passwords takes a while: make the world once and copy it.
const sim::World& DemoWorld()
{
    static const sim::World world = sim::MakeDemoWorld(7);
    return world;
}
}  // namespace

void PointAtSim(Program& p, sim::Server& server)
{
    IniFile::Batch batch(p.settings);
    for (const auto& [key, value] : server.clientSettings())
        WriteIniValue(p, UserInfoSection, key, value);
}

void PointAtSim(const QString& folder, sim::Server& server)
{
    SystemClock clock;
    Host host;
    Program p(clock, host, folder);
    PointAtSim(p, server);
}

SimPortals::SimPortals(Program& p) : server(DemoWorld()), p_(p)
{
    server.start();
    PointAtSim(p, server);
}

SimPortals::~SimPortals()
{
    // Closing the client's kept-alive connections first lets the server stop at once.
    p_.closeClients();
    server.stop();
}
