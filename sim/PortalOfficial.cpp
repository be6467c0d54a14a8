// The official portal: its login page, the login form's gateway answering with the server
// list, and the entered page that leads into the chosen server.
#include "sim/Pages.h"

#include <QRegularExpression>

namespace sim {

namespace {

const QString kLoginPath = QStringLiteral("/official/game_gateway/webgame_sanguo/login2.jsp");

QString ServerListPage(World& world, const QString& baseUrl, Account& account)
{
    QString blocks;
    for (const GameServer& server : world.servers()) {
        const QString link = baseUrl + QStringLiteral("/official/game_gateway/enter.jsp?server=")
            + server.id + QStringLiteral("&userName=") + EncodeQueryValue(account.gameUser)
            + QStringLiteral("&pwd=") + world.sessionPassword(account);
        blocks += QStringLiteral("<div class=\"server\" onclick=\"window.location.href='%1'\">"
                                 "<font class=\"input_text\">%2-</font><span class=\"state\">流畅</span></div>\n")
                      .arg(link, HtmlEscape(server.name));
    }
    return HtmlPage(QStringLiteral("三国时代 - 选择服务器"),
                    QStringLiteral("<div class=\"title\">请选择服务器</div>\n") + blocks);
}

// The device id goes into the start page's script: keep only what an id can look like.
QString DeviceId(const QString& uuid)
{
    static const QRegularExpression idPattern(QStringLiteral("^[0-9A-Za-z-]{1,64}$"));
    return idPattern.match(uuid).hasMatch() ? uuid : QString();
}

}  // namespace

Reply OfficialLoginPage(PageCall& c)
{
    const QString form = QStringLiteral(
        "<form method=\"post\" action=\"../http.do\">\n"
        "<input type=\"hidden\" name=\"serverType\" value=\"sanguoGameWay\">\n"
        "<input type=\"hidden\" name=\"eventID\" value=\"2\">\n"
        "<input type=\"hidden\" name=\"channel\" value=\"null\">\n"
        "帐号：<input type=\"text\" name=\"username\"><br>\n"
        "密码：<input type=\"password\" name=\"password\"><br>\n"
        "<input type=\"submit\" value=\"登录\">\n"
        "</form>\n");
    Reply reply = Reply::html(HtmlPage(QStringLiteral("三国时代 - 登录"), form));
    return WithSessionCookie(reply, c.world);
}

// "username=..&password=..&serverType=sanguoGameWay&eventID=2&channel=null&uuid=..&..."
Reply OfficialGateway(PageCall& c)
{
    if (c.req.param(QStringLiteral("serverType")) != u"sanguoGameWay"
        || c.req.param(QStringLiteral("eventID")) != u"2")
        return ErrorPage(QStringLiteral("未知的请求"));
    Account* account = c.world.account(Portal::Official, c.req.param(QStringLiteral("username")));
    if (!account || !c.world.checkPassword(*account, c.req.param(QStringLiteral("password"))))
        return ErrorPage(QStringLiteral("用户名或密码错误，请重新登录！"));
    account->uuid = DeviceId(c.req.param(QStringLiteral("uuid")));
    Reply reply = Reply::html(ServerListPage(c.world, c.baseUrl, *account));
    return WithSessionCookie(reply, c.world);
}

// The entered page: its third script redirect leads into the game, its base is the server's.
Reply OfficialEnterPage(PageCall& c)
{
    const GameServer* server = c.world.server(c.req.param(QStringLiteral("server")));
    Account* account = SessionAccount(c.world, c.req);
    if (!server || !account) return ErrorPage(QStringLiteral("登录已失效，请重新登录！"));
    const QString login = c.baseUrl + kLoginPath + QStringLiteral("?channel=null");
    const QString script = QStringLiteral(
        "function relogin(){window.location.href='%1';}\n"
        "function changeServer(){window.location.href='%1';}\n"
        "window.location.href='%2';\n")
        .arg(login, GameLink(c.world, c.baseUrl, *server, *account));
    Reply reply = Reply::html(HtmlPage(QStringLiteral("三国时代 - ") + HtmlEscape(server->name),
                                       QStringLiteral("<div>正在进入游戏……</div>\n"), script,
                                       ServerBaseUrl(c.baseUrl, *server)));
    return WithSessionCookie(reply, c.world);
}

}  // namespace sim
