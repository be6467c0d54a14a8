#pragma once
// Roles on the simulated game servers, started in the test process: each role enters through
// its stored game link, as a user's roles do once they have logged in. The world's requests
// are recorded with the role that sent them.
#include "sim/Server.h"
#include "support/TestProgram.h"

#include <QMap>
#include <QStringList>
#include <mutex>

class SimRoles {
public:
    SimRoles();
    ~SimRoles();

    // Role n: a new settled character `name` of `nation` (1 魏, 2 蜀, 3 吴) on server `serverId`
    // ("s1" 1区, "s2" 2区, "s3" 3区), entering through its game link. Returns n.
    int addRole(const QString& serverId, const QString& name, int nation = 1);
    // The role's player as the world keeps it (its id comes with the role's first login).
    sim::Player player(int role);

    // Gateway requests since the last clearRecords(), as "n:body" (n the role, the player id
    // left out); only those containing `part`.
    QStringList requests(const QString& part = QString()) const;
    // The log lines since the last clearRecords(), as "n text" without the time.
    QStringList log() const;
    void clearRecords();

    TestProgram tp;
    Program& p = tp.p;
    sim::Server server;

private:
    mutable std::mutex mutex_;
    QStringList lines_;
    QMap<QString, QString> serverNames_;   // "s1" -> "1区"
};
