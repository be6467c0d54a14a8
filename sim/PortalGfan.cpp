// The gfan game site: its game page with the login form and the captcha, the captcha picture,
// the form's target (answering in JSON), and the account's server list behind the page's
// continuation link.
#include "sim/Captcha.h"
#include "sim/City.h"
#include "sim/Pages.h"

namespace sim {

namespace {

const QString kPart = QStringLiteral("gfan");

// The form's answer is JSON as a PHP page writes it: after the blank line of an included file,
// with a line break at its end.
Reply LoginAnswer(const QString& name, const QString& uid, const QString& message)
{
    Reply reply;
    reply.body = "\r\n" + Json::object({{"status", name.isEmpty() ? 0 : 1}, {"name", name}, {"uid", uid}, {"msg", message}}).dump()
        + "\n";
    return reply;
}

Reply Refused(const QString& message) { return LoginAnswer({}, {}, message); }

// The portal's own account number, stable while the world keeps its accounts.
QString GfanUid(const World& world, const Account& account)
{
    int position = 0;
    for (const Account& a : world.accounts()) {
        if (&a == &account) break;
        ++position;
    }
    return QString::number(300001 + position);
}

}  // namespace

// "/gfan/sgsd/": the login form with its captcha, a fresh visit each time.
Reply GfanGamePage(PageCall& c)
{
    const QString token = c.world.rng().hex(12);
    c.world.gfan().addVisit(token);
    const QString site = c.url(kPart);
    const QString body = QStringLiteral(
        "<div class=\"login\">\n"
        "<form method=\"post\" action=\"%1/pmxy/cd.php\">\n"
        "<input type=\"hidden\" name=\"sid\" value=\"%2\">\n"
        "<input type=\"hidden\" name=\"gameid\" value=\"sgsd\">\n"
        "帐号：<input type=\"text\" name=\"username\" value=\"\"><br>\n"
        "密码：<input type=\"password\" name=\"password\" value=\"\"><br>\n"
        "验证码：<input type=\"text\" name=\"loginauthcode\" value=\"\" maxlength=\"4\">"
        "<img src=\"%1/pmxy/loginimg.php?t=0\"><br>\n"
        "<input type=\"checkbox\" name=\"autoLogin\" value=\"1\">下次自动登录\n"
        "<input type=\"submit\" name=\"submit\" value=\"登录\">\n"
        "</form>\n"
        "</div>\n"
        "<p>登录后：<cite><a href=\"%1/sgsd/servers.php?sid=%2\">进入三国时代</a></cite></p>\n")
        .arg(site, token);
    Reply reply = Reply::html(HtmlPage(QStringLiteral("机锋游戏 - 三国时代"), body));
    return WithSessionCookie(reply, c.world);
}

// "/gfan/pmxy/loginimg.php?t=..": a new captcha picture each time (a PNG, whatever the name).
Reply GfanCaptchaImage(PageCall& c)
{
    const QString text = RandomCaptchaText(c.world.rng());
    c.world.gfan().addCaptcha(text, NowMs(c.world));
    Reply reply;
    reply.contentType = "image/png";
    reply.body = DrawCaptcha(text, c.world.rng());
    return reply.header("Cache-Control", "no-cache");
}

// "/gfan/pmxy/cd.php": "sid=..&gameids=sgsd&username=..&password=..&loginauths=..&logins=userlogin".
Reply GfanLogin(PageCall& c)
{
    const Request& r = c.req;
    if (r.param(QStringLiteral("logins")) != u"userlogin" || r.param(QStringLiteral("gameids")) != u"sgsd")
        return Refused(QStringLiteral("未知的请求"));
    const QString token = r.param(QStringLiteral("sid"));
    if (!c.world.gfan().knowsVisit(token)) return Refused(QStringLiteral("页面已过期，请刷新后重新登录"));
    // The captcha is used up by any attempt, right or wrong.
    if (!c.world.gfan().takeCaptcha(r.param(QStringLiteral("loginauths")), NowMs(c.world)))
        return Refused(QStringLiteral("验证码错误"));
    Account* account = c.world.account(Portal::Gfan, r.param(QStringLiteral("username")));
    if (!account || !c.world.checkPassword(*account, r.param(QStringLiteral("password"))))
        return Refused(QStringLiteral("用户名或密码错误"));
    c.world.gfan().bindVisit(token, account->gameUser);
    return LoginAnswer(account->user, GfanUid(c.world, *account), QStringLiteral("登录成功"));
}

// "/gfan/sgsd/servers.php?sid=..": the continuation link, the servers of the visit's account.
Reply GfanServerList(PageCall& c)
{
    Account* account = c.world.accountByGameUser(c.world.gfan().visitAccount(c.req.param(QStringLiteral("sid"))));
    if (!account) return ErrorPage(QStringLiteral("请先登录！"));
    Reply reply = Reply::html(ServerListPage(c.world, c.url(kPart) + QStringLiteral("/sgsd/enter.php"), *account));
    return WithSessionCookie(reply, c.world);
}

Reply GfanEnterPage(PageCall& c) { return ServerEnterPage(c, c.url(kPart) + QStringLiteral("/sgsd/")); }

}  // namespace sim
