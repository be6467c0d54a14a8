/*
 * Keeps a table of routes and answers each request from it. The constructor fills the table;
 * dispatch splits the request's path into segments, walks the routes in the order they were added,
 * and hands the first one that fits both path and method a PageCall with the world, the request,
 * the hosts and the game server named in the path. Requests to a server's http.do go on to the
 * site's own Gateway.
 */
#include "sim/Site.h"

#include "sim/GatewayHandlers.h"

namespace sim {

namespace {

const QString kServerSegment = QStringLiteral("{server}");

// Matches the path's segments against a route's; a "{server}" segment must name a server.
const GameServer* MatchRoute(const QStringList& pattern, const QStringList& path, World& world, bool& matched)
{
    // Success needs its own flag, because a route without "{server}" also returns null when it
    // matches.
    matched = false;
    // Splitting keeps empty parts, so a closing slash counts: "/gfan/sgsd/" has four segments and
    // "/gfan/sgsd" only three, which does not match.
    if (pattern.size() != path.size()) return nullptr;
    const GameServer* server = nullptr;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == kServerSegment) {
            server = world.server(path[i]);
            if (!server) return nullptr;
        } else if (pattern[i] != path[i]) {
            return nullptr;
        }
    }
    matched = true;
    return server;
}

}  // namespace

Site::Site()
{
    addRoute(QStringLiteral("GET"), QStringLiteral("/official/game_gateway/webgame_sanguo/login2.jsp"), OfficialLoginPage);
    addRoute(QStringLiteral("POST"), QStringLiteral("/official/game_gateway/http.do"), OfficialGateway);
    addRoute(QStringLiteral("GET"), QStringLiteral("/official/game_gateway/enter.jsp"), OfficialEnterPage);
    addRoute(QStringLiteral("POST"), QStringLiteral("/360/oauth2/authorize"), QihooAuthorize);
    addRoute(QStringLiteral("GET"), QStringLiteral("/360/oauth2/oob"), QihooAuthorized);
    addRoute(QStringLiteral("POST"), QStringLiteral("/360game/game_gateway/http.do"), QihooGateway);
    addRoute(QStringLiteral("GET"), QStringLiteral("/gfan/sgsd/"), GfanGamePage);
    addRoute(QStringLiteral("GET"), QStringLiteral("/gfan/pmxy/loginimg.php"), GfanCaptchaImage);
    addRoute(QStringLiteral("POST"), QStringLiteral("/gfan/pmxy/cd.php"), GfanLogin);
    addRoute(QStringLiteral("GET"), QStringLiteral("/gfan/sgsd/servers.php"), GfanServerList);
    addRoute(QStringLiteral("GET"), QStringLiteral("/gfan/sgsd/enter.php"), GfanEnterPage);
    addRoute(QStringLiteral("GET"), QStringLiteral("/{server}/sanguo/index.jsp"), GameStartPage);
    addRoute(QStringLiteral("POST"), QStringLiteral("/{server}/login.do"), GameLoginDo);
    // The handler may dereference c.server because this pattern has a "{server}" segment, and
    // MatchRoute rejects a path whose server is unknown.
    addRoute(QStringLiteral("*"), QStringLiteral("/{server}/http.do"), [this](PageCall& c) {
        return gateway_.handle(c.world, c.req, *c.server);
    });
    AddChannelPortals(*this);
    AddAllGatewayHandlers(gateway_);
}

void Site::addRoute(const QString& method, const QString& pattern, PageHandler handler)
{
    routes_.push_back({method, pattern.split(u'/'), std::move(handler)});
}

QString Site::kindOf(const Request& req)
{
    return req.path.endsWith(QStringLiteral("/http.do")) ? Gateway::kindOf(req) : req.path;
}

Reply Site::dispatch(World& world, const Request& req, const Hosts& hosts) const
{
    const QStringList path = req.path.split(u'/');
    const QString first = path.value(1);
    // An empty part means the base host. Paths that start with a portal's prefix or a server's id
    // end here with 404, before the routes that would match them are tried.
    if (req.part.isEmpty() && (Hosts::portalPrefixes().contains(first) || world.server(first)))
        return Reply::html(HtmlPage(QStringLiteral("404"), QStringLiteral("<h1>404 Not Found</h1>\n")), 404);
    bool pathKnown = false;
    for (const Route& route : routes_) {
        bool matched = false;
        const GameServer* server = MatchRoute(route.segments, path, world, matched);
        if (!matched) continue;
        pathKnown = true;
        // A wrong method does not end the search, since a later route may have the same path with
        // another method. The path is remembered, so that a failed search gives 405 instead of
        // 404.
        if (route.method != u"*" && route.method != req.method) continue;
        PageCall call{world, req, hosts, server};
        return route.handler(call);
    }
    if (pathKnown)
        return Reply::html(HtmlPage(QStringLiteral("405"), QStringLiteral("<h1>405 Method Not Allowed</h1>\n")), 405);
    return Reply::html(HtmlPage(QStringLiteral("404"), QStringLiteral("<h1>404 Not Found</h1>\n")), 404);
}

}  // namespace sim
