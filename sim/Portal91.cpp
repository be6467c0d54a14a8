// The 91 portal. Its account service takes the salted MD5 of a password and refuses accounts
// marked as asked for a check code; its answers are JSONP in gb2312. The 91 game site, given
// the account's login cookie (set by the account service for every 91 host), names the
// account's last server and hands the account over to the game's 91 channel, whose page shows
// the server list in a frame.
#include "sim/Pages.h"
#include "sim/PasswordHash.h"
#include "sim/Site.h"

#include <QRegularExpression>
#include <QStringEncoder>

#include <utility>

namespace sim {

namespace {

const QString kSitePart = QStringLiteral("91");
const QString kGamePart = QStringLiteral("91game");
const QString kLogin = QStringLiteral("91-login");
const QString kHandOver = QStringLiteral("91-handover");
const QString kGame = QStringLiteral("91-game");
const QByteArray kLoginCookie = "ND91";

// GB18030 contains GB2312 with the same bytes, so text within GB2312 matches the charset
// announced.
Reply Gb2312(const QString& text, const QByteArray& type)
{
    Reply reply;
    QStringEncoder encoder("GB18030");
    reply.body = encoder.encode(text);
    reply.contentType = type + ";charset=gb2312";
    return reply;
}

// Nothing is escaped here: the callback must be checked beforehand, and code and message must hold
// no quotes. The arguments are filled into the literal alone, so the callback is never searched
// for place markers.
Reply Jsonp(const QString& callback, const QString& code, const QString& message)
{
    return Gb2312(callback + QStringLiteral("({\"code\":\"%1\",\"message\":\"%2\"})").arg(code, message),
                  "text/javascript");
}

// "?CallBack=jsonp<time>&siteflag=255&nduseraction=login&txtUserName=..&txtPassword=<digest>&checkcode=..".
// A good login opens the account's session with a cookie for all of 91's hosts.
Reply AccountLogin(PageCall& c)
{
    static const QRegularExpression callbackName(QStringLiteral("^jsonp[0-9]{1,20}$"));
    const Request& r = c.req;
    const QString callback = r.param(QStringLiteral("CallBack"));
    if (!callbackName.match(callback).hasMatch() || r.param(QStringLiteral("siteflag")) != u"255"
        || r.param(QStringLiteral("nduseraction")) != u"login")
        return Gb2312(QStringLiteral("参数错误"), "text/plain");
    Account* account = c.world.account(Portal::NineOne, r.param(QStringLiteral("txtUserName")));
    // This service's check codes are read by people: an account it asks one of cannot log in here.
    if (account && account->checkCode)
        return Jsonp(callback, QStringLiteral("-3"),
                     r.param(QStringLiteral("checkcode")).isEmpty() ? QStringLiteral("请输入验证码") : QStringLiteral("验证码错误"));
    if (!account || !c.world.checkPassword(*account, r.param(QStringLiteral("txtPassword"))))
        return Jsonp(callback, QStringLiteral("-1"), QStringLiteral("帐号或密码错误"));
    Reply reply = Jsonp(callback, QStringLiteral("1"), QStringLiteral("登录成功"));
    return reply.header("Set-Cookie", kLoginCookie + '=' + c.world.issueTicket(kLogin, account->gameUser).token.toLatin1()
                                          + "; Domain=91.localhost; path=/");
}

// Null when the login cookie leads to no ticket or the ticket to no account; callers must test for
// it.
Account* LoggedIn(PageCall& c)
{
    const PortalTicket* login = c.world.findTicket(c.req.cookie(QString::fromLatin1(kLoginCookie)), kLogin);
    return login ? c.world.accountByGameUser(login->gameUser) : nullptr;
}

// The account's last server: where it played last, else the first one. "sN" is ServerID N.
const GameServer& LastServer(World& world, const Account& account)
{
    // Walks from the back, so the account's last listed player decides. A player whose server is
    // no longer found is passed over for an earlier one.
    for (auto it = world.players().rbegin(); it != world.players().rend(); ++it)
        if (it->gameUser == account.gameUser)
            if (const GameServer* server = world.server(it->serverId)) return *server;
    // Needs a world with at least one server.
    return world.servers().front();
}

// Answers in fields split by bars, led by 0 or 1. The server id loses its first letter, "s3"
// becoming "3", and LoginGame puts it back in front of ServerID.
Reply ServerCheck(PageCall& c)
{
    Account* account = LoggedIn(c);
    if (!account) return Reply::html(QStringLiteral("0|请先登录"));
    const GameServer& server = LastServer(c.world, *account);
    return Reply::html(QStringLiteral("1|LeftMenu=False|%1,%2|").arg(server.id.mid(1), server.name));
}

// "?ServerID=N&Channel=5&LoginBack=<the portal's home>": a page whose last script redirect
// goes on into the game.
Reply LoginGame(PageCall& c)
{
    Account* account = LoggedIn(c);
    const GameServer* server = c.world.server(u's' + c.req.param(QStringLiteral("ServerID")));
    if (!account || !server || c.req.param(QStringLiteral("Channel")) != u"5")
        return Gb2312(HtmlPage(QStringLiteral("91 - 提示"), QStringLiteral("<div>登录已失效，请重新登录</div>\n")), "text/html");
    static const QRegularExpression plainUrl(QStringLiteral("^https?://[^\"'<>\\s\\\\]+$"));
    const QString back = c.req.param(QStringLiteral("LoginBack"));
    const QString home = plainUrl.match(back).hasMatch() ? back : c.url(kSitePart) + QStringLiteral("/sgsd/");
    const QString next = c.url(kSitePart) + QStringLiteral("/SGSD/GameLogin.aspx?ticket=")
        + c.world.issueTicket(kHandOver, account->gameUser).token;
    const QString script = QStringLiteral("function goBack(){window.location.href=\"%1\";}\nwindow.location.href=\"%2\";\n")
                               .arg(home, next);
    return Gb2312(HtmlPage(QStringLiteral("91 - 进入游戏"), QStringLiteral("<div>正在进入游戏……</div>\n"), script),
                  "text/html");
}

Reply GameLogin(PageCall& c)
{
    Account* account = c.world.redeemTicket(c.req.param(QStringLiteral("ticket")), kHandOver);
    if (!account) return Gb2312(HtmlPage(QStringLiteral("91 - 提示"), QStringLiteral("<div>登录已失效</div>\n")), "text/html");
    return Reply::redirect(c.url(kGamePart) + QStringLiteral("/game_gateway/sso.jsp?ticket=")
                           + c.world.issueTicket(kGame, account->gameUser).token);
}

// The game's 91 channel takes the hand-over and opens its page, whose frame is the list.
Reply GameSso(PageCall& c)
{
    Account* account = c.world.redeemTicket(c.req.param(QStringLiteral("ticket")), kGame);
    if (!account) return ErrorPage(QStringLiteral("登录已失效，请重新登录"));
    const QString list = ChannelServerListUrl(c.world, c.hosts, kGamePart, *account);
    return Reply::redirect(c.url(kGamePart) + QStringLiteral("/game_gateway/webgame_sanguo/index.jsp")
                           + list.mid(list.indexOf(u'?')));
}

// Passes the session on to the list inside the frame, encoded again for the address. The relative
// "serverlist.jsp" resolves to the directory of this page, under the channel's prefix.
Reply GameFrame(PageCall& c)
{
    const QString query = QStringLiteral("?session=") + EncodeQueryValue(c.req.param(QStringLiteral("session")));
    return Reply::html(HtmlPage(QStringLiteral("三国时代 - 91"),
                                QStringLiteral("<img src=\"../images/logo.png\">\n"
                                               "<iframe width=\"100%\" height=\"100%\" src=\"serverlist.jsp%1\"></iframe>\n")
                                    .arg(query)));
}

}  // namespace

void AddNineOnePortal(Site& site)
{
    site.addRoute(QStringLiteral("GET"), QStringLiteral("/91passport/AjaxAction/AC_userlogin.ashx"), AccountLogin);
    site.addRoute(QStringLiteral("GET"), QStringLiteral("/91/SGSD/RegCheckAjaxHandler.ashx"), ServerCheck);
    site.addRoute(QStringLiteral("GET"), QStringLiteral("/91/SGSD/LoginGame.ashx"), LoginGame);
    site.addRoute(QStringLiteral("GET"), QStringLiteral("/91/SGSD/GameLogin.aspx"), GameLogin);
    site.addRoute(QStringLiteral("GET"), QStringLiteral("/91/sgsd/"),
                  [](PageCall&) { return Reply::html(HtmlPage(QStringLiteral("三国时代 - 91"), QStringLiteral("<div>三国时代</div>\n"))); });
    site.addRoute(QStringLiteral("GET"), u'/' + kGamePart + QStringLiteral("/game_gateway/sso.jsp"), GameSso);
    site.addRoute(QStringLiteral("GET"), u'/' + kGamePart + QStringLiteral("/game_gateway/webgame_sanguo/index.jsp"), GameFrame);
    AddChannelGamePages(site, kGamePart, kSitePart, QStringLiteral("/sgsd/"));
}

}  // namespace sim
