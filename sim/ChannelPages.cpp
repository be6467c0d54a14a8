// What the game shows behind the channel portals: its server list and the entered pages,
// reached through a portal's hand-over.
#include "sim/Pages.h"
#include "sim/Site.h"

namespace sim {

namespace {

// Session tickets are issued and looked up under this one purpose; if the two differed, no server
// list would open.
const QString kGameSession = QStringLiteral("game-session");

const QString kGatewayPath = QStringLiteral("/game_gateway/");

}  // namespace

QString ChannelServerListUrl(World& world, const Hosts& hosts, const QString& prefix, const Account& account)
{
    return hosts.url(prefix) + kGatewayPath + QStringLiteral("webgame_sanguo/serverlist.jsp?session=")
        + world.issueTicket(kGameSession, account.gameUser).token;
}

Reply HandOverToServerList(PageCall& c, const QString& ticketPurpose, const QString& prefix)
{
    Account* account = c.world.redeemTicket(c.req.param(QStringLiteral("ticket")), ticketPurpose);
    if (!account) return ErrorPage(QStringLiteral("登录已失效，请重新登录"));
    return Reply::redirect(ChannelServerListUrl(c.world, c.hosts, prefix, *account));
}

QString LoginFormPage(const QString& title, const QString& message, const QString& form)
{
    // Only the message is escaped here; the form is inserted as markup, so callers pass finished
    // HTML. An empty message leaves out the error box.
    const QString shown = message.isEmpty() ? QString()
                                            : QStringLiteral("<div class=\"error\">%1</div>\n").arg(HtmlEscape(message));
    return HtmlPage(title, shown + form);
}

void AddChannelGamePages(Site& site, const QString& prefix, const QString& reloginPart, const QString& reloginPath,
                         ListAccess access)
{
    const QString route = u'/' + prefix + kGatewayPath;
    site.addRoute(QStringLiteral("GET"), route + QStringLiteral("webgame_sanguo/serverlist.jsp"), [prefix, access](PageCall& c) {
        const PortalTicket* session = c.world.findTicket(c.req.param(QStringLiteral("session")), kGameSession);
        Account* account = session ? c.world.accountByGameUser(session->gameUser) : nullptr;
        if (!account || (access && !access(c, *account))) return ErrorPage(QStringLiteral("登录已失效，请重新登录！"));
        Reply reply = Reply::html(
            ServerListPage(c.world, c.url(prefix) + kGatewayPath + QStringLiteral("enter.jsp"), *account));
        return WithSessionCookie(reply, c.world);
    });
    site.addRoute(QStringLiteral("GET"), route + QStringLiteral("enter.jsp"), [reloginPart, reloginPath](PageCall& c) {
        return ServerEnterPage(c, c.url(reloginPart) + reloginPath);
    });
}

void AddChannelPortals(Site& site)
{
    AddNineGamePortal(site);
    AddQqPortal(site);
    AddWeiboPortal(site);
    AddNineOnePortal(site);
}

}  // namespace sim
