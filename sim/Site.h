#pragma once
// Everything the sim serves, as a table of routes: the portals' pages, and per game server
// ("/{server}/...") the start page, login.do and the gateway. Routes are paths behind a part's
// prefix; each part is reached on its own host (sim/Hosts.h).
#include "sim/Gateway.h"
#include "sim/Hosts.h"
#include "sim/Http.h"
#include "sim/Pages.h"
#include "sim/World.h"

#include <functional>
#include <vector>

namespace sim {

using PageHandler = std::function<Reply(PageCall&)>;

class Site {
public:
    Site();   // the standard routes and every gateway handler
    Site(const Site&) = delete;   // routes refer to this site's gateway
    Site& operator=(const Site&) = delete;

    Gateway& gateway() { return gateway_; }
    // `pattern` is a path whose segment "{server}" stands for a game server's id.
    void addRoute(const QString& method, const QString& pattern, PageHandler handler);

    // What fault rules match: the gateway kind for "/http.do" requests, else the path.
    static QString kindOf(const Request& req);
    // A part's routes answer only on its host; the base host serves the routes outside the parts.
    Reply dispatch(World& world, const Request& req, const Hosts& hosts) const;

private:
    struct Route {
        QString method;   // "GET", "POST" or "*"
        QStringList segments;
        PageHandler handler;
    };
    std::vector<Route> routes_;
    Gateway gateway_;
};

}  // namespace sim
