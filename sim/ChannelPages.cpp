// What the game shows behind every channel portal: the server list (one block per server,
// its script redirect before its name) and the entered page that leads into a server.
#include "sim/Pages.h"
#include "sim/Site.h"

namespace sim {

namespace {

const QString kGameSession = QStringLiteral("game-session");

QString GatewayPath(const QString& prefix) { return u'/' + prefix + QStringLiteral("/game_gateway/"); }

}  // namespace

QString ServerListPage(World& world, Account& account, const QString& enterPage)
{
    QString blocks;
    for (const GameServer& server : world.servers()) {
        const QString link = enterPage + QStringLiteral("?server=") + server.id + QStringLiteral("&userName=")
            + EncodeQueryValue(account.gameUser) + QStringLiteral("&pwd=") + world.sessionPassword(account);
        blocks += QStringLiteral("<div class=\"server\" onclick=\"window.location.href='%1'\">"
                                 "<font class=\"input_text\">%2-</font><span class=\"state\">流畅</span></div>\n")
                      .arg(link, HtmlEscape(server.name));
    }
    return HtmlPage(QStringLiteral("三国时代 - 选择服务器"),
                    QStringLiteral("<div class=\"title\">请选择服务器</div>\n") + blocks);
}

// Its third script redirect leads into the game, its base is the server's.
Reply EnterPage(PageCall& c, const QString& relogin)
{
    const GameServer* server = c.world.server(c.req.param(QStringLiteral("server")));
    Account* account = SessionAccount(c.world, c.req);
    if (!server || !account) return ErrorPage(QStringLiteral("登录已失效，请重新登录！"));
    const QString script = QStringLiteral(
        "function relogin(){window.location.href='%1';}\n"
        "function changeServer(){window.location.href='%1';}\n"
        "window.location.href='%2';\n")
        .arg(relogin, GameLink(c.world, c.baseUrl, *server, *account));
    Reply reply = Reply::html(HtmlPage(QStringLiteral("三国时代 - ") + HtmlEscape(server->name),
                                       QStringLiteral("<div>正在进入游戏……</div>\n"), script,
                                       ServerBaseUrl(c.baseUrl, *server)));
    return WithSessionCookie(reply, c.world);
}

QString ChannelServerListUrl(World& world, const QString& baseUrl, const QString& prefix, const Account& account)
{
    return baseUrl + GatewayPath(prefix) + QStringLiteral("webgame_sanguo/serverlist.jsp?session=")
        + world.issueTicket(kGameSession, account.gameUser).token;
}

Reply HandOverToServerList(PageCall& c, const QString& ticketPurpose, const QString& prefix)
{
    Account* account = c.world.redeemTicket(c.req.param(QStringLiteral("ticket")), ticketPurpose);
    if (!account) return ErrorPage(QStringLiteral("登录已失效，请重新登录"));
    return Reply::redirect(ChannelServerListUrl(c.world, c.baseUrl, prefix, *account));
}

QString LoginFormPage(const QString& title, const QString& message, const QString& form)
{
    const QString shown = message.isEmpty() ? QString()
                                            : QStringLiteral("<div class=\"error\">%1</div>\n").arg(HtmlEscape(message));
    return HtmlPage(title, shown + form);
}

void AddChannelGamePages(Site& site, const QString& prefix, const QString& reloginPath)
{
    const QString gateway = GatewayPath(prefix);
    site.addRoute(QStringLiteral("GET"), gateway + QStringLiteral("webgame_sanguo/serverlist.jsp"), [gateway](PageCall& c) {
        const PortalTicket* session = c.world.findTicket(c.req.param(QStringLiteral("session")), kGameSession);
        Account* account = session ? c.world.accountByGameUser(session->gameUser) : nullptr;
        if (!account) return ErrorPage(QStringLiteral("登录已失效，请重新登录！"));
        Reply reply = Reply::html(
            ServerListPage(c.world, *account, c.baseUrl + gateway + QStringLiteral("enter.jsp")));
        return WithSessionCookie(reply, c.world);
    });
    site.addRoute(QStringLiteral("GET"), gateway + QStringLiteral("enter.jsp"),
                  [reloginPath](PageCall& c) { return EnterPage(c, c.baseUrl + reloginPath); });
}

void AddChannelPortals(Site& site)
{
    AddNineGamePortal(site);
    AddQqPortal(site);
    AddWeiboPortal(site);
    AddNineOnePortal(site);
}

}  // namespace sim
