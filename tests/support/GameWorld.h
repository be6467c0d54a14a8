#pragma once
// A role logged in on a simulated game server, for the tests of every game feature. The program
// talks to a loopback server that records every request and answers from the simulated world
// (every gateway handler the sim has, with the world's clock in the "Date" header), unless a
// test scripts an answer for a request (scripted answers win; the latest first).
#include "support/RecordingServer.h"
#include "support/TestProgram.h"

#include "sim/City.h"
#include "sim/Gateway.h"
#include "sim/World.h"

#include <QStringList>

#include <ostream>
#include <mutex>

class GameWorld {
public:
    explicit GameWorld(quint64 seed = 7);

    // Answers requests whose body contains `bodyPart` with `json`, `times` times (-1: always).
    void script(const QByteArray& bodyPart, const QByteArray& json, int times = -1, int status = 200);
    // The gateway request bodies so far, without the appended player id, in order.
    QStringList bodies() const;
    // Only the bodies that contain `part`.
    QStringList bodiesWith(const QString& part) const;
    void clearRecords();
    // The role's log lines so far, oldest first, without the time and role prefix.
    QStringList log() const;

    // Runs f(city, player) on the simulated city, moved to the world's time.
    template <class F>
    decltype(auto) city(F&& f)
    {
        std::lock_guard lock(mutex_);
        sim::City& c = world_.economy().city(world_, *player_);
        c.advance(sim::NowMs(world_));
        return f(c, *player_);
    }
    // Runs f(world, player) on the whole simulated world.
    template <class F>
    decltype(auto) world(F&& f)
    {
        std::lock_guard lock(mutex_);
        return f(world_, *player_);
    }

    // The simulated world's time, in milliseconds since 1970.
    qint64 simNowMs() const { return sim::NowMs(world_); }
    // Moves the simulated world's time on.
    void shiftSimClock(qint64 seconds)
    {
        std::lock_guard lock(mutex_);
        world_.clock().shift(seconds);
    }

    TestProgram tp;
    Program& p;
    RoleRecord& role;
    static constexpr quint8 R = 1;

private:
    std::mutex mutex_;
    sim::World world_;
    sim::Gateway gateway_;
    sim::Player* player_ = nullptr;
    RecordingServer server_;   // last: stops before the world it answers from goes away
};

// "{"error":0,...}" texts for scripted answers.
inline QByteArray Ok(const QByteArray& members = {})
{
    return members.isEmpty() ? QByteArray(R"({"error":0})") : "{\"error\":0," + members + "}";
}
inline QByteArray Refused(const QString& message)
{
    return R"({"error":1,"message":")" + message.toUtf8() + "\"}";
}

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) { *os << "[\"" << list.join(QStringLiteral("\", \"")).toStdString() << "\"]"; }
