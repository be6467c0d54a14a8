/*
 * Starts a simulated game server inside the test process and points a Program's portal settings at
 * it, so that logins go there. The server has to run before the settings are written, because each
 * portal address is built from its base URL. Its request lines are gathered in log_, which the
 * sink, log() and clearLog() touch only under logMutex_.
 */
#include "SimSession.h"

#include "net/ActivityLog.h"
#include "roles/Settings.h"
#include "session/PortalSettings.h"
#include "sim/Accounts.h"

namespace {
// Hashing the demo passwords takes a while: make the world once and copy it.
const sim::World& DemoWorld()
{
    static const sim::World world = sim::MakeDemoWorld(7);
    return world;
}
}  // namespace

SimSession::SimSession() : server(DemoWorld())
{
    // Set before start(), so that no request goes unrecorded. The lock lets the server add a line
    // while a test reads the list.
    server.setLogSink([this](const QString& line) {
        std::lock_guard lock(logMutex_);
        log_ << line;
    });
    server.start();
    const QString base = server.baseUrl();
    WriteIniValue(p, UserInfoSection, OfficialPortalKey, base + QStringLiteral("/official"));
    WriteIniValue(p, UserInfoSection, QihooAuthKey, base + QStringLiteral("/360/"));
    WriteIniValue(p, UserInfoSection, QihooGatewayKey, base + QStringLiteral("/360"));
    WriteIniValue(p, UserInfoSection, QihooClientIdKey,
                  server.withWorld([](sim::World& w) { return w.qihooClientId(); }));
    WriteChannelPortals(p, DefaultChannelPortals(base));
    WriteIniValue(p, UserInfoSection, GfanSiteKey, base + QStringLiteral("/gfan"));
}

SimSession::~SimSession()
{
    // Closing the client's kept-alive connections first lets the server stop at once.
    p.Http.reset();
    server.stop();
}

void SimSession::addRole(int role, const QString& channel, const QString& user, const QString& password,
                         const QString& serverName)
{
    // The count only grows: adding role 3 first makes it 3, and adding role 1 afterwards leaves it
    // there.
    p.RoleCount = static_cast<qint16>(qMax<int>(p.RoleCount, role));
    RoleRecord& r = p.role(role);
    r.GameCop = channel;
    r.GameUser = user;
    r.GamePwd = password;
    r.GameServer = serverName;
    SaveRoleSettings(p, static_cast<quint8>(role), SaveResetDefaults);
}

QStringList SimSession::log(const QString& part) const
{
    std::lock_guard lock(logMutex_);
    // Returns a copy, which the caller can go through after the lock is released.
    return part.isEmpty() ? log_ : log_.filter(part);
}

void SimSession::clearLog()
{
    std::lock_guard lock(logMutex_);
    log_.clear();
}

void SimSession::forgetSession()
{
    // An empty gateway URL and role 0 stand for no live session. The role records and stored
    // settings stay, so the next login has what it needs.
    p.GatewayUrl.clear();
    p.CurrentRole = 0;
}

QString SimSession::dailyLogText() const { return ReadFileText(DailyLogPath(p, p.clock->now())); }
