/*
 * Runs a simulated world inside the test and lets roles enter it through stored game links.
 * addRole() creates the account and player in the world, then fills in the program's role record.
 * A log sink collects the server's lines, and requests() matches the gateway lines back to the
 * roles. The collected lines and the server names share one mutex.
 */
#include "support/SimRoles.h"

#include "program/Settings.h"
#include "session/GameEntry.h"
#include "session/PortalSettings.h"
#include "sim/Pages.h"
#include "support/SimPortals.h"

#include <QRegularExpression>

SimRoles::SimRoles() : server(sim::World(7))
{
    // A fixed day: what the world draws depends on its date. Tests put the clock anywhere in the
    // day at once, which no session that has gone unused should outlive, but these do.
    server.withWorld([](sim::World& w) {
        w.clock().set(QDateTime(QDate(2026, 12, 13), QTime(4, 0), Qt::UTC));
        w.sessions().setIdleLimitMs(qint64(7) * 24 * 3600 * 1000);
    });
    // Set before start(), so the lines of the first requests are collected too.
    server.setLogSink([this](const QString& line) {
        std::lock_guard lock(mutex_);
        lines_ << line;
    });
    server.start();
    PointAtSim(p, server);
    p.Running = true;   // logins retry as they do in play
}

SimRoles::~SimRoles()
{
    // The server has to stop here: lines_ and mutex_, which the sink uses, are declared after
    // server and so are destroyed before it.
    p.closeClients();
    server.stop();
}

int SimRoles::addRole(const QString& serverId, const QString& name, int nation)
{
    // Roles count from 1, and the user name carries the number: role 2 is "role2", by which
    // player() finds it again.
    const int n = ++p.RoleCount;
    const QString user = QStringLiteral("role%1").arg(n);
    QString serverName;
    const QString link = server.withWorld([&](sim::World& w) {
        sim::Account& account = w.addAccount(sim::Portal::Official, user, QStringLiteral("pw-") + user);
        w.createPlayer(account.gameUser, serverId, name, nation).step = -1;
        serverName = w.server(serverId)->name;
        return sim::GameLink(w, server.hosts(), *w.server(serverId), account);
    });
    RoleRecord& r = p.role(n);
    r.GameCop = UrlOnlyChannel;
    r.GameUrl = link;
    r.GameServer = serverName;
    {
        std::lock_guard lock(mutex_);
        serverNames_.insert(serverId, serverName);
    }
    SaveRoleSettings(p, static_cast<quint8>(n), SaveResetDefaults);
    p.RoleTicked[size_t(n)] = true;
    return n;
}

sim::Player SimRoles::player(int role)
{
    const QString user = QStringLiteral("role%1").arg(role);
    return server.withWorld([&](sim::World& w) {
        for (const sim::Player& pl : w.players())
            if (pl.gameUser == user)
                return pl;
        return sim::Player{};
    });
}

QStringList SimRoles::requests(const QString& part) const
{
    static const QRegularExpression gateway(QStringLiteral("^\\S+ POST /(s\\d)/http\\.do (.*)&playerID=(\\d+) -> "));
    QStringList out;
    std::lock_guard lock(mutex_);
    for (const QString& line : lines_) {
        const QRegularExpressionMatch m = gateway.match(line);
        if (!m.hasMatch() || !m.captured(2).contains(part))
            continue;
        // Each server numbers its own players: the server and the id name the role.
        const QString serverName = serverNames_.value(m.captured(1));
        // Stays 0 when no role has this player id on this server, so such a request is listed as
        // "0:body".
        int role = 0;
        for (int n = 1; n <= p.RoleCount; ++n)
            if (p.Roles[size_t(n)].EntryPlayerId == m.captured(3) && p.Roles[size_t(n)].GameServer == serverName)
                role = n;
        out << QStringLiteral("%1:%2").arg(role).arg(m.captured(2));
    }
    return out;
}

QStringList SimRoles::log() const
{
    // Turns "04:00 3 [x] text" into "3 text"; a line of another shape stays as it is.
    static const QRegularExpression prefix(QStringLiteral("^\\S+ (\\d+) \\[[^\\]]*\\] "));
    QStringList out;
    for (const QString& line : tp.host.logLines)
        out << QString(line).replace(prefix, QStringLiteral("\\1 "));
    return out;
}

void SimRoles::clearRecords()
{
    std::lock_guard lock(mutex_);
    lines_.clear();
    tp.host.logLines.clear();
}
