#pragma once
// The HTML pages and portal services around the game: the official, 360 and gfan portals and
// each game server's start page and login.do. Paths are listed in Site.cpp.
#include "sim/Hosts.h"
#include "sim/Http.h"
#include "sim/World.h"

#include <functional>

namespace sim {

class Site;

struct PageCall {
    World& world;
    const Request& req;
    const Hosts& hosts;
    const GameServer* server;   // set for pages under /<server id>/
    // "http://passport.91.localhost:P": where a part's links point.
    QString url(const QString& prefix) const { return hosts.url(prefix); }
};

Reply OfficialLoginPage(PageCall& c);
Reply OfficialGateway(PageCall& c);
Reply OfficialEnterPage(PageCall& c);

Reply QihooAuthorize(PageCall& c);
Reply QihooAuthorized(PageCall& c);
Reply QihooGateway(PageCall& c);

Reply GfanGamePage(PageCall& c);
Reply GfanCaptchaImage(PageCall& c);
Reply GfanLogin(PageCall& c);
Reply GfanServerList(PageCall& c);
Reply GfanEnterPage(PageCall& c);

Reply GameStartPage(PageCall& c);
Reply GameLoginDo(PageCall& c);

// The 9game portal with the UC login service, the QQ, weibo and 91 portals, each with the
// game's pages behind it.
void AddChannelPortals(Site& site);
void AddNineGamePortal(Site& site);
void AddQqPortal(Site& site);
void AddWeiboPortal(Site& site);
void AddNineOnePortal(Site& site);

// ---- shared by the pages ----

// "http://s1.sanguo.localhost:P/": what "base href" and the 360 server list give.
QString ServerBaseUrl(const Hosts& hosts, const GameServer& server);
// The start page link of an account on a server, carrying its session password.
QString GameLink(World& world, const Hosts& hosts, const GameServer& server, Account& account);
// The account whose game name and session password a request carries ("userName", "pwd").
Account* SessionAccount(World& world, const Request& req);

// A portal's server list: one block per server, its script redirect to enterUrl?server=..&userName=..&pwd=..
// before its name.
QString ServerListPage(World& world, const QString& enterUrl, Account& account);
// The page a server list leads to ("server", "userName", "pwd"): its third script redirect
// enters the game, its base is the server's; the other two lead back to the portal's login.
Reply ServerEnterPage(PageCall& c, const QString& loginUrl);
// Who may see a channel's server list besides the holder of its session (a cookie check).
using ListAccess = std::function<bool(PageCall& c, const Account& account)>;
// The game's pages for a channel, its part `prefix`, under "/game_gateway/":
// "webgame_sanguo/serverlist.jsp?session=.." and "enter.jsp", whose relogin links lead to
// `reloginPath` on the part `reloginPart`.
void AddChannelGamePages(Site& site, const QString& prefix, const QString& reloginPart, const QString& reloginPath,
                         ListAccess access = {});
// Where a portal hands an account over to that server list (a new game session).
QString ChannelServerListUrl(World& world, const Hosts& hosts, const QString& prefix, const Account& account);
// Takes a portal's one-use hand-over ticket ("ticket") and redirects to that server list.
Reply HandOverToServerList(PageCall& c, const QString& ticketPurpose, const QString& prefix);
// A portal's login page: its message, if any, above the form.
QString LoginFormPage(const QString& title, const QString& message, const QString& form);

// A complete page around a body, optionally with a script and a base address.
QString HtmlPage(const QString& title, const QString& body, const QString& script = {},
                 const QString& baseHref = {});
// The error page a portal shows instead of what was asked for.
Reply ErrorPage(const QString& message);
// Portal and game pages open a servlet session, as the real ones do.
Reply& WithSessionCookie(Reply& reply, World& world);

}  // namespace sim
