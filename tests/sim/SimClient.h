#pragma once
// A plain HTTP client walking the sim the way the game client does: the same requests, and
// the same text rules to find links in the pages.
#include "sim/Server.h"

#include <httplib.h>

#include <QString>

#include <memory>

namespace simtest {

// The text after the first `marker` up to the next `end`; empty when the marker is missing.
QString Between(const QString& text, const QString& marker, const QString& end);
// The text after the n-th (1-based) `marker` up to the next `end`.
QString AfterNth(const QString& text, const QString& marker, int n, const QString& end);
// The start page variable `name` ("var name = '...';").
QString PageVar(const QString& page, const QString& name);
// The link of a server's block on a server list page; empty when the server or link is missing.
QString ServerLinkOnList(const QString& page, const QString& serverName);

struct Answer {
    int status = 0;   // 0: no answer
    QString body;
    QString location;
    QString date;
    QString setCookie;
};

// Every request goes to the sim's socket with the Host its URL names.
class SimClient {
public:
    explicit SimClient(const sim::Server& server);
    Answer get(const QString& url);
    Answer post(const QString& url, const QString& body);

    // The client's entry request body for a start page.
    static QString EntryBody(const QString& startPage);

    // The official portal walk down to the start page of `serverName`.
    QString officialStartPage(const QString& user, const QString& password, const QString& serverName,
                              QString* gatewayUrl = nullptr);
    // The 360 walk down to the start page of `serverName`.
    QString qihooStartPage(const QString& user, const QString& password, const QString& serverName,
                           QString* gatewayUrl = nullptr);

    // "http://passport.91.localhost:P": a part of the world on its own host.
    QString url(const QString& prefix) const { return server.url(prefix); }

    const sim::Server& server;
    QString baseUrl;   // the control routes
    httplib::Client http;
};

// The demo world with seed 7, made once (hashing its passwords takes a while) and copied.
const sim::World& DemoWorld();

// A world (the demo world by default) served on a free port, with its request log collected.
struct RunningSim {
    explicit RunningSim(sim::World world);
    RunningSim();
    ~RunningSim();
    QStringList log() const;

    sim::Server server;
    mutable std::mutex logMutex;
    QStringList logLines;
};

}  // namespace simtest
