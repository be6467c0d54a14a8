#include "support/SimPortals.h"

#include "net/WinInetHttp.h"
#include "roles/Settings.h"
#include "session/PortalSettings.h"
#include "shell/Program.h"
#include "sim/Accounts.h"

namespace {
// Hashing the demo passwords takes a while: make the world once and copy it.
const sim::World& DemoWorld()
{
    static const sim::World world = sim::MakeDemoWorld(7);
    return world;
}
}  // namespace

void PointPortalsAt(Program& p, sim::Server& server)
{
    const QString base = server.baseUrl();
    IniFile::Batch batch(p.settings);
    WriteIniValue(p, UserInfoSection, OfficialPortalKey, base + QStringLiteral("/official"));
    WriteIniValue(p, UserInfoSection, QihooAuthKey, base + QStringLiteral("/360"));
    WriteIniValue(p, UserInfoSection, QihooGatewayKey, base + QStringLiteral("/360"));
    WriteIniValue(p, UserInfoSection, QihooClientIdKey, server.withWorld([](sim::World& w) { return w.qihooClientId(); }));
    WriteChannelPortals(p, DefaultChannelPortals(base));
    WriteIniValue(p, UserInfoSection, GfanSiteKey, base + QStringLiteral("/gfan"));
}

SimPortals::SimPortals(Program& p) : server(DemoWorld()), p_(p)
{
    server.start();
    PointPortalsAt(p, server);
}

SimPortals::~SimPortals()
{
    // Closing the client's kept-alive connections first lets the server stop at once.
    p_.Http.reset();
    server.stop();
}
