#pragma once
// A Program logging in against quillmoor-sim running in the test process: the portal settings
// point at it and its request log is collected.
#include "sim/Server.h"
#include "support/TestProgram.h"

#include <QStringList>
#include <mutex>

class SimSession {
public:
    SimSession();
    ~SimSession();

    // A role of a portal channel, as the account dialog stores it.
    void addRole(int role, const QString& channel, const QString& user, const QString& password,
                 const QString& server);
    // The sim's request log since the last clearLog(); lines containing `part`.
    QStringList log(const QString& part = QString()) const;
    // The requests themselves since the last clearLog(), with their headers and bodies.
    std::vector<sim::Request> requests() const;
    void clearLog();
    // Forgets the live session, as another program run would start.
    void forgetSession();
    // Text of today's daily log file.
    QString dailyLogText() const;

    TestProgram tp;
    Program& p = tp.p;
    sim::Server server;

private:
    mutable std::mutex logMutex_;
    QStringList log_;
    std::vector<sim::Request> requests_;
};
