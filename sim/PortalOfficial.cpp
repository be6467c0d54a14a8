// The official portal: its login page, the login form's gateway answering with the server
// list, and the entered page that leads into the chosen server.
#include "sim/Pages.h"

#include <QRegularExpression>

namespace sim {

namespace {

const QString kPart = QStringLiteral("official");
const QString kLoginPath = QStringLiteral("/game_gateway/webgame_sanguo/login2.jsp");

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
    Reply reply = Reply::html(ServerListPage(c.world, c.url(kPart) + QStringLiteral("/game_gateway/enter.jsp"), *account));
    return WithSessionCookie(reply, c.world);
}

// The entered page: its third script redirect leads into the game, its base is the server's.
Reply OfficialEnterPage(PageCall& c) { return ServerEnterPage(c, c.url(kPart) + kLoginPath + QStringLiteral("?channel=null")); }

}  // namespace sim
