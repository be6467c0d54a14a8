// Each game server's start page (its inline script declares the session for the game client)
// and login.do, through which the 360 portal enters a server; plus the helpers the portal
// pages share.
#include "sim/Pages.h"

namespace sim {

namespace {

// Both strings end up between quotes in the start page's script, so they must not hold a quote
// themselves.
struct ChannelCodes {
    QString channel;   // "channel" of the start page
    QString d;         // channel detail, "d"
};

ChannelCodes CodesOf(Portal portal)
{
    // The switch has no default, so Official, like a value that is no enumerator, leaves it for
    // the return below.
    switch (portal) {
    case Portal::Official: break;
    case Portal::Qihoo: return {QStringLiteral("qihoo360_c"), QStringLiteral("android")};
    case Portal::Gfan: return {QStringLiteral("gfan"), QStringLiteral("web")};
    case Portal::Uc: return {QStringLiteral("9game_uc"), QStringLiteral("android")};
    case Portal::NineGame: return {QStringLiteral("9game"), QStringLiteral("android")};
    case Portal::Qq: return {QStringLiteral("qq_c"), QStringLiteral("android")};
    case Portal::Weibo: return {QStringLiteral("weibo_c"), QStringLiteral("android")};
    case Portal::NineOne: return {QStringLiteral("91_c"), QStringLiteral("web")};
    }
    // GameStartPage puts this between quotes, so the client reads the text 'null', not a script
    // null.
    return {QStringLiteral("null"), QStringLiteral("web")};
}

}  // namespace

QString ServerBaseUrl(const Hosts& hosts, const GameServer& server)
{
    // The closing slash is needed twice: GameLink appends "sanguo/index.jsp" directly, and a base
    // href without it would lose its last path segment when a relative link is resolved.
    return hosts.url(server.id) + u'/';
}

// The link carries the two values SessionAccount checks later, userName and pwd. That is how the
// start page recognises the account without a cookie.
QString GameLink(World& world, const Hosts& hosts, const GameServer& server, Account& account)
{
    return ServerBaseUrl(hosts, server) + QStringLiteral("sanguo/index.jsp?userName=")
        + EncodeQueryValue(account.gameUser) + QStringLiteral("&pwd=") + world.sessionPassword(account);
}

// Returns null for an unknown user, an account without a session and a wrong pwd alike; the page
// functions here turn each into an ErrorPage.
Account* SessionAccount(World& world, const Request& req)
{
    Account* account = world.accountByGameUser(req.param(QStringLiteral("userName")));
    // The empty test has to stand beside the comparison: an account with no session password would
    // otherwise match a request with an empty pwd.
    if (!account || account->sessionPassword.isEmpty()
        || account->sessionPassword != req.param(QStringLiteral("pwd")))
        return nullptr;
    return account;
}

// All four texts go in as they are, so a caller escapes what needs it, as ErrorPage does with its
// message.
QString HtmlPage(const QString& title, const QString& body, const QString& script, const QString& baseHref)
{
    QString head = QStringLiteral("<meta charset=\"UTF-8\">\n");
    // Without a base href, relative links resolve against the page's own address.
    if (!baseHref.isEmpty()) head += QStringLiteral("<base href=\"%1\">\n").arg(baseHref);
    head += QStringLiteral("<title>%1</title>\n").arg(title);
    if (!script.isEmpty())
        head += QStringLiteral("<script type=\"text/javascript\">\n%1</script>\n").arg(script);
    // Both texts go into one arg call, which replaces the markers in a single pass. With chained
    // calls, a percent escape such as "%20" from a link in the head could be taken for a marker.
    return QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n%1</head>\n<body>\n%2</body>\n</html>\n")
        .arg(head, body);
}

Reply ErrorPage(const QString& message)
{
    return Reply::html(HtmlPage(QStringLiteral("三国时代 - 提示"),
                                QStringLiteral("<div class=\"error\">%1</div>\n").arg(HtmlEscape(message))));
}

// Changes the caller's reply in place and hands back the same object, so it needs a named Reply,
// not a temporary. The id is drawn anew on each call, which moves the world's generator on, and is
// not stored here.
Reply& WithSessionCookie(Reply& reply, World& world)
{
    return reply.header("Set-Cookie", "JSESSIONID=" + world.rng().hex(16).toUpper().toLatin1() + "; Path=/");
}

QString ServerListPage(World& world, const QString& enterUrl, Account& account)
{
    QString blocks;
    for (const GameServer& server : world.servers()) {
        // enterUrl must come without a query of its own, since "?server=" opens one. The three
        // parameters are those ServerEnterPage reads back.
        const QString link = enterUrl + QStringLiteral("?server=") + server.id + QStringLiteral("&userName=")
            + EncodeQueryValue(account.gameUser) + QStringLiteral("&pwd=") + world.sessionPassword(account);
        blocks += QStringLiteral("<div class=\"server\" onclick=\"window.location.href='%1'\">"
                                 "<font class=\"input_text\">%2-</font><span class=\"state\">流畅</span></div>\n")
                      .arg(link, HtmlEscape(server.name));
    }
    return HtmlPage(QStringLiteral("三国时代 - 选择服务器"),
                    QStringLiteral("<div class=\"title\">请选择服务器</div>\n") + blocks);
}

Reply ServerEnterPage(PageCall& c, const QString& loginUrl)
{
    const GameServer* server = c.world.server(c.req.param(QStringLiteral("server")));
    Account* account = SessionAccount(c.world, c.req);
    // An unknown server and a failed session check get the same answer; past this line both
    // pointers can be used.
    if (!server || !account) return ErrorPage(QStringLiteral("登录已失效，请重新登录！"));
    // loginUrl fills both functions, as %1 occurs twice. They only run when called, while the last
    // line sends the browser on to GameLink as soon as the script is read.
    const QString script = QStringLiteral(
        "function relogin(){window.location.href='%1';}\n"
        "function changeServer(){window.location.href='%1';}\n"
        "window.location.href='%2';\n")
        .arg(loginUrl, GameLink(c.world, c.hosts, *server, *account));
    Reply reply = Reply::html(HtmlPage(QStringLiteral("三国时代 - ") + HtmlEscape(server->name),
                                       QStringLiteral("<div>正在进入游戏……</div>\n"), script,
                                       ServerBaseUrl(c.hosts, *server)));
    return WithSessionCookie(reply, c.world);
}

// "/s1/sanguo/index.jsp?userName=..&pwd=..": the start page of an account's session.
Reply GameStartPage(PageCall& c)
{
    // c.server is used below without a check, so a call must have it set. The account comes from
    // the query instead.
    Account* account = SessionAccount(c.world, c.req);
    if (!account) return ErrorPage(QStringLiteral("登录已过期，请重新登录！"));
    // The codes follow the account's portal, not the server: a Gfan account gets channel 'gfan'
    // and d 'web' on any server.
    const ChannelCodes codes = CodesOf(account->portal);
    // The markers are filled in the order of the arguments. The "#" after %2 belongs to the value,
    // so a server named "S1" gives 'S1#'.
    const QString script = QStringLiteral(
        "var userName = '%1';\n"
        "var sname = '%2#';\n"
        "var uuid = '%3';\n"
        "var pwd = '%4';\n"
        "var version = '3.0.0';\n"
        "var channel = '%5';\n"
        "var d = '%6';\n")
        .arg(account->gameUser, c.server->name, account->uuid, account->sessionPassword, codes.channel, codes.d);
    Reply reply = Reply::html(HtmlPage(QStringLiteral("三国时代"), QStringLiteral("<div id=\"game\"></div>\n"), script));
    return WithSessionCookie(reply, c.world);
}

// "userName=..&pwd=..&eventID=1&d=web&channel=..&serverType=build&entertype=..&...": answers
// the page whose first script redirect is the start page.
Reply GameLoginDo(PageCall& c)
{
    // Of the query only userName and pwd are read here; the other parameters have no effect on the
    // answer. As in GameStartPage, c.server must be set.
    Account* account = SessionAccount(c.world, c.req);
    if (!account) return ErrorPage(QStringLiteral("登录验证失败，请重新登录！"));
    // The redirect is the script's only statement, unlike in ServerEnterPage, where two functions
    // with another address come before it.
    const QString script = QStringLiteral("window.location.href='%1';\n")
                               .arg(GameLink(c.world, c.hosts, *c.server, *account));
    Reply reply = Reply::html(HtmlPage(QStringLiteral("三国时代"), QStringLiteral("<div>正在进入游戏……</div>\n"),
                                       script, ServerBaseUrl(c.hosts, *c.server)));
    return WithSessionCookie(reply, c.world);
}

}  // namespace sim
