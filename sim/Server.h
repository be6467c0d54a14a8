#pragma once
// The simulated world as a real HTTP server on 127.0.0.1, startable inside a test process.
// Requests are served on worker threads and handled one at a time against the world.
#include "sim/Faults.h"
#include "sim/Hosts.h"
#include "sim/Site.h"
#include "sim/World.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace sim {

class Server {
public:
    explicit Server(World world = World());
    ~Server();   // stops
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Listens on 127.0.0.1:port, 0 meaning any free port. Throws std::runtime_error.
    void start(quint16 port = 0);
    // Returns promptly: requests held unanswered by a fault are released first.
    void stop();
    bool running() const;
    quint16 port() const;
    // "http://127.0.0.1:P": the control routes (sim/Admin.h) and routes added for the demo.
    QString baseUrl() const;
    // A part of the world on its own host (sim/Hosts.h): url("official"), url("s1"), ...
    QString url(const QString& prefix) const;
    const Hosts& hosts() const;
    // What a game client's settings need to play here (ClientSettings).
    std::vector<std::pair<QString, QString>> clientSettings();

    // Runs f on the world while no request is being handled.
    template <class F>
    decltype(auto) withWorld(F&& f)
    {
        std::lock_guard lock(worldMutex());
        return f(world());
    }
    Faults& faults();
    Site& site();   // to add routes or gateway handlers, before start

    // One line per request received, to the sink and/or appended to the file.
    void setLogSink(std::function<void(const QString&)> sink);
    // Every request with the reply it got (status 0: none, held by a fault) and the world's
    // time, on the worker thread that served it; before start.
    using ExchangeSink = std::function<void(const Request&, const Reply&, const QDateTime&)>;
    void setExchangeSink(ExchangeSink sink);
    void setLogFile(const QString& path);   // throws std::runtime_error

private:
    std::mutex& worldMutex();
    World& world();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sim
