// The weibo mobile site and its game centre. The login page sends the browser to the login
// form; a good login goes through the site's single sign-on to the game centre's callback,
// which opens the game's page there, which hands the account over to the game's weibo
// channel server list. Every step is a redirect with a one-use ticket.
#include "sim/Pages.h"
#include "sim/Site.h"

#include <QUrl>
#include <QUrlQuery>

namespace sim {

namespace {

// The first three name hosts and go to c.url(); the five below are ticket kinds, each naming the
// step a ticket is for. A step asks for exactly the kind issued for it, so issuing and redeeming
// code must use the same constant.
const QString kPart = QStringLiteral("weibo");
const QString kCentrePart = QStringLiteral("weibogame");
const QString kGamePart = QStringLiteral("weibosg");
const QString kFormToken = QStringLiteral("weibo-form");
const QString kSso = QStringLiteral("weibo-sso");
const QString kCallback = QStringLiteral("weibo-callback");
const QString kCentre = QStringLiteral("weibo-centre");
const QString kGame = QStringLiteral("weibo-game");

// Where the site lets a login return: the game centre's callback only.
bool KnownReturn(PageCall& c, const QString& backUrl)
{
    // The prefix ends in "?", so an accepted address already has a query. CrossDomain relies on
    // that when it appends "&ticket=".
    return backUrl.startsWith(c.url(kCentrePart) + QStringLiteral("/callback.php?"));
}

QString FormUrl(PageCall& c, const QString& backUrl)
{
    // backUrl carries its own "?" and "&"; unencoded, whatever follows its first "&" would be read
    // as parameters of /signin instead of part of backURL.
    return c.url(kPart) + QStringLiteral("/signin?backURL=") + EncodeQueryValue(backUrl) + QStringLiteral("&vt=4");
}

Reply LoginForm(PageCall& c, const QString& backUrl, const QString& message)
{
    // The three values go into one arg() call, which fills the places in a single pass. The form
    // address holds percent codes such as "%3A", and with chained calls a later arg() would take
    // that "%3" for a place to fill.
    const QString form = QStringLiteral(
        "<form action=\"%1\" method=\"post\">\n"
        "帐号：<input type=\"text\" name=\"uname\" value=\"\">\n"
        "密码：<input type=\"password\" name=\"password\" value=\"\">\n"
        "<input type=\"hidden\" name=\"backURL\" value=\"%2\">\n"
        "<input type=\"hidden\" name=\"vk\" value=\"%3\">\n"
        "<input type=\"hidden\" name=\"entry\" value=\"mweibo\">\n"
        "<input type=\"checkbox\" name=\"autoLogin\" value=\"1\">记住我\n"
        "<input type=\"submit\" value=\"登录\">\n"
        "</form>\n").arg(HtmlEscape(FormUrl(c, backUrl)), HtmlEscape(backUrl), c.world.issueTicket(kFormToken).token);
    return Reply::html(LoginFormPage(QStringLiteral("微博 - 登录"), message, form));
}

// Only checks the return address and passes it on. The form and its post check it again, because
// each of those requests brings its own backURL.
Reply LoginPage(PageCall& c)
{
    const QString backUrl = c.req.param(QStringLiteral("backURL"));
    if (!KnownReturn(c, backUrl)) return ErrorPage(QStringLiteral("非法的回调地址"));
    return Reply::redirect(FormUrl(c, backUrl));
}

Reply SignInForm(PageCall& c)
{
    const QString backUrl = c.req.param(QStringLiteral("backURL"));
    if (!KnownReturn(c, backUrl)) return ErrorPage(QStringLiteral("非法的回调地址"));
    return LoginForm(c, backUrl, QString());
}

// The checks run in order: return address, form ticket, then account and password. Both a stale
// form and a wrong password show the form again, with the same backUrl and a message.
Reply SignIn(PageCall& c)
{
    const QString backUrl = c.req.param(QStringLiteral("backURL"));
    if (!KnownReturn(c, backUrl)) return ErrorPage(QStringLiteral("非法的回调地址"));
    if (!c.world.findTicket(c.req.param(QStringLiteral("vk")), kFormToken))
        return LoginForm(c, backUrl, QStringLiteral("页面已过期，请重新登录"));
    // The form ticket is spent before the password is checked, so a failed attempt uses it up too.
    // That works because LoginForm issues a new one each time it is shown.
    c.world.redeemTicket(c.req.param(QStringLiteral("vk")), kFormToken);
    Account* account = c.world.account(Portal::Weibo, c.req.param(QStringLiteral("uname")));
    if (!account || !c.world.checkPassword(*account, c.req.param(QStringLiteral("password"))))
        return LoginForm(c, backUrl, QStringLiteral("用户名或密码错误"));
    // The return address travels inside the ticket, not in the redirect, so CrossDomain gets back
    // the very address that was checked here.
    return Reply::redirect(c.url(kPart) + QStringLiteral("/sso/crossdomain?ticket=")
                           + c.world.issueTicket(kSso, account->gameUser, backUrl).token);
}

Reply CrossDomain(PageCall& c)
{
    QString backUrl;
    // Redeeming also fills backUrl with the address SignIn stored in the ticket.
    Account* account = c.world.redeemTicket(c.req.param(QStringLiteral("ticket")), kSso, &backUrl);
    if (!account) return ErrorPage(QStringLiteral("登录已失效，请重新登录"));
    return Reply::redirect(backUrl + QStringLiteral("&ticket=") + c.world.issueTicket(kCallback, account->gameUser).token);
}

// The game centre: the callback opens the game's page named by "rt", by a relative address.
Reply Callback(PageCall& c)
{
    Account* account = c.world.redeemTicket(c.req.param(QStringLiteral("ticket")), kCallback);
    const QString rt = c.req.param(QStringLiteral("rt"));
    // The callback ticket is already redeemed at this point, so a bad "rt" costs the login and the
    // user starts over.
    if (!account || !rt.startsWith(c.url(kCentrePart) + QStringLiteral("/gamedetail.php?")))
        return ErrorPage(QStringLiteral("登录已失效，请重新登录"));
    // Only the id is taken from "rt"; the address to open is built anew, with the id encoded
    // again.
    const QString id = QUrlQuery(QUrl(rt).query()).queryItemValue(QStringLiteral("id"));
    return Reply::redirect(QStringLiteral("gamedetail.php?id=") + EncodeQueryValue(id) + QStringLiteral("&pt=3&sid=")
                           + c.world.issueTicket(kCentre, account->gameUser).token);
}

// Looks the sid up without redeeming it, because GameDetail and Play both need the same one. Gives
// null for an unknown sid or for an id other than the world's weibo game.
Account* CentreAccount(PageCall& c)
{
    const PortalTicket* session = c.world.findTicket(c.req.param(QStringLiteral("sid")), kCentre);
    if (!session || c.req.param(QStringLiteral("id")) != c.world.portalValues().weiboGameId) return nullptr;
    return c.world.accountByGameUser(session->gameUser);
}

Reply GameDetail(PageCall& c)
{
    if (!CentreAccount(c)) return ErrorPage(QStringLiteral("游戏不存在"));
    // The id can go in unencoded: CentreAccount has just found it equal to the configured game id.
    return Reply::redirect(c.url(kCentrePart) + QStringLiteral("/play.php?id=") + c.req.param(QStringLiteral("id"))
                           + QStringLiteral("&sid=") + c.req.param(QStringLiteral("sid")));
}

Reply Play(PageCall& c)
{
    Account* account = CentreAccount(c);
    if (!account) return ErrorPage(QStringLiteral("游戏不存在"));
    // The ticket is of kind kGame, which the sso.jsp route in AddWeiboPortal passes to
    // HandOverToServerList.
    return Reply::redirect(c.url(kGamePart) + QStringLiteral("/game_gateway/sso.jsp?ticket=")
                           + c.world.issueTicket(kGame, account->gameUser).token);
}

}  // namespace

void AddWeiboPortal(Site& site)
{
    // Route paths start with the host's prefix, since the server puts it in front of the requested
    // path: "/login" on the weibo host arrives as "/weibo/login".
    site.addRoute(QStringLiteral("GET"), QStringLiteral("/weibo/login"), LoginPage);
    site.addRoute(QStringLiteral("GET"), QStringLiteral("/weibo/signin"), SignInForm);
    site.addRoute(QStringLiteral("POST"), QStringLiteral("/weibo/signin"), SignIn);
    site.addRoute(QStringLiteral("GET"), QStringLiteral("/weibo/sso/crossdomain"), CrossDomain);
    site.addRoute(QStringLiteral("GET"), QStringLiteral("/weibogame/callback.php"), Callback);
    site.addRoute(QStringLiteral("GET"), QStringLiteral("/weibogame/gamedetail.php"), GameDetail);
    site.addRoute(QStringLiteral("GET"), QStringLiteral("/weibogame/play.php"), Play);
    site.addRoute(QStringLiteral("GET"), u'/' + kGamePart + QStringLiteral("/game_gateway/sso.jsp"),
                  [](PageCall& c) { return HandOverToServerList(c, kGame, kGamePart); });
    AddChannelGamePages(site, kGamePart, kCentrePart, QStringLiteral("/play.php"));
}

}  // namespace sim
