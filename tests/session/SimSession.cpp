#include "SimSession.h"

#include "program/ActivityLog.h"
#include "program/Settings.h"
#include "sim/Accounts.h"
#include "support/SimPortals.h"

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
    server.setLogSink([this](const QString& line) {
        std::lock_guard lock(logMutex_);
        log_ << line;
    });
    server.setExchangeSink([this](const sim::Request& request, const sim::Reply&, const QDateTime&) {
        std::lock_guard lock(logMutex_);
        requests_.push_back(request);
    });
    server.start();
    PointAtSim(p, server);
}

SimSession::~SimSession()
{
    // Closing the client's kept-alive connections first lets the server stop at once.
    p.closeClients();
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

std::vector<sim::Request> SimSession::requests() const
{
    std::lock_guard lock(logMutex_);
    return requests_;
}

void SimSession::clearLog()
{
    std::lock_guard lock(logMutex_);
    log_.clear();
    requests_.clear();
}

void SimSession::forgetSession()
{
    p.Sessions.forgetAll();
    p.GatewayUrl.clear();
    p.CurrentRole = 0;
}

QString SimSession::dailyLogText() const { return ReadFileText(DailyLogPath(p, p.clock->now())); }
