// The QQ mobile portal: the login start page (which names the open platform's authorisation
// page to return to, with the token the portal issued to the game, and opens the portal
// session with a cookie for all of QQ's hosts), its login form, the confirmation form of a good
// login, and the game frame that hands the account over to the game's QQ channel server list.
// The game's QQ server is one of QQ's hosts: it shows the list only to the browser whose QQ
// session logged that account in.
#include "sim/Pages.h"
#include "sim/Site.h"

#include <QUrl>
#include <QUrlQuery>

namespace sim {

namespace {

const QString kSession = QStringLiteral("qq-session");
const QString kConfirm = QStringLiteral("qq-confirm");
const QString kGamePart = QStringLiteral("qqgame");
const QString kSessionCookie = QStringLiteral("pt_session");

// go_url must be the open platform's authorisation page with the game's token.
bool AuthorisesTheGame(PageCall& c, const QString& goUrl)
{
    const QString page = c.url(QStringLiteral("qqopen")) + QStringLiteral("/oauth/do_oauth?");
    return goUrl.startsWith(page)
        && QUrlQuery(QUrl(goUrl).query()).queryItemValue(QStringLiteral("oauth_token")) == c.world.portalValues().qqToken;
}

QString LoginForm(const QString& goUrl, const QString& message)
{
    const QString form = QStringLiteral(
        "<form action=\"/handleLogin\" method=\"post\">\n"
        "QQ号码：<input type=\"text\" name=\"qq\" value=\"\">\n"
        "QQ密码：<input type=\"password\" name=\"pwd\" value=\"\">\n"
        "<input type=\"hidden\" name=\"go_url\" value=\"%1\">\n"
        "<input type=\"hidden\" name=\"aid\" value=\"gameapplogin\">\n"
        "<input type=\"checkbox\" name=\"autoLogin\" value=\"1\">下次自动登录\n"
        "<input type=\"submit\" value=\"登录\">\n"
        "</form>\n").arg(HtmlEscape(goUrl));
    return LoginFormPage(QStringLiteral("QQ 登录"), message, form);
}

Reply StartPage(PageCall& c)
{
    const QString goUrl = c.req.param(QStringLiteral("go_url"));
    if (c.req.param(QStringLiteral("aid")) != u"gameapplogin" || c.req.param(QStringLiteral("appid")) != u"138"
        || !AuthorisesTheGame(c, goUrl))
        return ErrorPage(QStringLiteral("应用授权失败，请稍后再试"));
    Reply reply = Reply::html(LoginForm(goUrl, QString()));
    return reply.header("Set-Cookie", kSessionCookie.toLatin1() + '=' + c.world.issueTicket(kSession).token.toLatin1()
                                          + "; Domain=qq.localhost; path=/");
}

// After a good login: the user confirms that the game may use the account.
QString ConfirmationForm(const QString& sid, const QString& goUrl)
{
    return HtmlPage(QStringLiteral("QQ 授权"), QStringLiteral(
        "<p>三国时代 将获得你的昵称、头像</p>\n"
        "<form action=\"/handleLogin\" method=\"post\">\n"
        "<input type=\"hidden\" name=\"sid\" value=\"%1\">\n"
        "<input type=\"hidden\" name=\"go_url\" value=\"%2\">\n"
        "<input type=\"checkbox\" name=\"isauth\" value=\"1\" checked>\n"
        "<input type=\"submit\" value=\"登录\">\n"
        "</form>\n").arg(sid, HtmlEscape(goUrl)));
}

// Both forms post here; the portal session of the start page must come with them.
Reply HandleLogin(PageCall& c)
{
    PortalTicket* session = c.world.findTicket(c.req.cookie(kSessionCookie), kSession);
    if (!session) return ErrorPage(QStringLiteral("登录超时，请重新登录"));
    const QString goUrl = c.req.param(QStringLiteral("go_url"));
    if (!AuthorisesTheGame(c, goUrl)) return ErrorPage(QStringLiteral("应用授权失败，请稍后再试"));
    if (c.req.has(QStringLiteral("sid"))) {
        Account* account = c.world.redeemTicket(c.req.param(QStringLiteral("sid")), kConfirm);
        if (!account) return ErrorPage(QStringLiteral("授权已过期，请重新登录"));
        const QString list = ChannelServerListUrl(c.world, c.hosts, kGamePart, *account);
        return Reply::html(HtmlPage(QStringLiteral("三国时代"),
                                    QStringLiteral("<iframe width=\"100%\" height=\"100%\" src=\"%1\"></iframe>\n")
                                        .arg(list.mid(list.indexOf(QStringLiteral("serverlist.jsp"))))));
    }
    Account* account = c.world.account(Portal::Qq, c.req.param(QStringLiteral("qq")));
    if (!account || !c.world.checkPassword(*account, c.req.param(QStringLiteral("pwd"))))
        return Reply::html(LoginForm(goUrl, QStringLiteral("您输入的帐号或密码不正确，请重新输入。")));
    session->gameUser = account->gameUser;
    return Reply::html(ConfirmationForm(c.world.issueTicket(kConfirm, account->gameUser).token, goUrl));
}

}  // namespace

void AddQqPortal(Site& site)
{
    site.addRoute(QStringLiteral("GET"), QStringLiteral("/qq/s"), StartPage);
    site.addRoute(QStringLiteral("POST"), QStringLiteral("/qq/handleLogin"), HandleLogin);
    AddChannelGamePages(site, kGamePart, QStringLiteral("qq"), QStringLiteral("/s"), [](PageCall& c, const Account& account) {
        const PortalTicket* session = c.world.findTicket(c.req.cookie(kSessionCookie), kSession);
        return session && session->gameUser == account.gameUser;
    });
}

}  // namespace sim
