#pragma once
// The web page of play on the wire: cpp-httplib serves the page, its JSON under /api/ and the
// event stream of the log, on threads of its own. It never touches the program: it answers
// from the feed and hands every action to `perform`, which runs it on the program's thread.
#include "program/WebAddress.h"
#include "web/WebAccess.h"
#include "web/WebFeed.h"
#include "web/WebOrigins.h"
#include "web/WebPlay.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace httplib {
class Server;
struct Request;
struct Response;
}

// What the page asks of the program. The log kinds are only told (nobody waits for them).
struct WebAction {
    enum Kind { Start, Stop, Tick, Untick, RunTask, LoggedIn, LoginRefused } kind = Start;
    int role = 0;
    int task = 0;
    QString client;   // the address the request came from
};

class WebServer {
public:
    struct Options {
        WebAddress address;
        QString token;
        QString certPath;             // both set: TLS
        QString keyPath;
        QStringList extraOrigins;     // a reverse proxy's origins
        WebAccess::MsClock clock;     // tests move it by hand
    };
    using Perform = std::function<WebReply(const WebAction&)>;

    WebServer(WebFeed& feed, Perform perform);
    ~WebServer();   // stops
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Listens; false with the reason for the user.
    bool start(const Options& options, QString* error);
    void stop();
    quint16 listeningPort() const { return port_; }
    QString url() const;   // "http://127.0.0.1:8480/"

    static constexpr int MaxEventStreams = 6;
    static constexpr size_t LinesOnLoad = 300;

private:
    void route();
    bool allowedHost(const httplib::Request& req, httplib::Response& res) const;
    std::optional<QString> session(const httplib::Request& req, httplib::Response& res);
    std::optional<QString> changeAllowed(const httplib::Request& req, httplib::Response& res);
    void login(const httplib::Request& req, httplib::Response& res);
    void act(const httplib::Request& req, httplib::Response& res, WebAction::Kind kind, int role = 0, int task = 0);
    void events(const httplib::Request& req, httplib::Response& res);

    WebFeed& feed_;
    Perform perform_;
    std::unique_ptr<httplib::Server> http_;
    std::unique_ptr<WebAccess> access_;
    std::unique_ptr<WebOrigins> origins_;
    std::thread listener_;
    quint16 port_ = 0;
    QString url_;
    std::atomic<int> streams_{0};
};
