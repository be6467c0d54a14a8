// The weibo mobile site: its login page redirects to the login form, whose answer starts a
// chain of redirects through the weibo game centre to the game's server list.
#include "net/SiteRules.h"
#include "net/WinInetHttp.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "session/ChannelLogin.h"
#include "session/LoginHttp.h"
#include "session/PageText.h"
#include "session/PortalForms.h"
#include "session/PortalSettings.h"

#include <QUrl>

namespace {

// The game centre's callback address names its port, 80 for a plain http address.
QString CallbackAddress(const QString& gameCentre)
{
    QUrl url(gameCentre);
    if (url.port() < 0)
        url.setPort(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
    return url.toString(QUrl::FullyEncoded) + QStringLiteral("/callback.php");
}

// GETs without following and returns where the answer redirects to.
QString NextHop(Program& p, const QString& url)
{
    GetPageAs(p, url, false, QStringLiteral("UTF-8"));
    return p.Http->GetReferer();
}

}  // namespace

QString WeiboLoginPage(Program& p)
{
    const ChannelPortalSettings portals = ReadChannelPortals(p);
    const QString gamePage = portals.weiboGameCentre + QStringLiteral("/gamedetail.php?id=") + portals.weiboGameId
        + QStringLiteral("&pt=3");
    // The return address is a value of the query like any other: encoded, its own "rt" twice.
    return portals.weiboLogin + QStringLiteral("/login?backURL=")
        + EncodeUrlParam(CallbackAddress(portals.weiboGameCentre) + QStringLiteral("?rt=") + EncodeUrlParam(gamePage));
}


QString LoginWeibo(Program& p, const QString& user, const QString& password)
{
    const ChannelPortalSettings portals = ReadChannelPortals(p);
    FreshHttpClient(p, {portals.weiboLogin, portals.weiboGameCentre});
    GetPageAs(p, WeiboLoginPage(p), false, QStringLiteral("UTF-8"));
    const QString formUrl = RedirectTarget(p);
    // The credentials go to the weibo site the settings name, never where a page points.
    if (!SameOrigin(formUrl, portals.weiboLogin)) {
        WriteLog(p, 0, QStringLiteral("微博登录页要求把帐号密码提交到其他网站（") + UrlOrigin(formUrl)
                           + QStringLiteral("），已停止登录"));
        throw LoginStepError("the weibo login form is on another host");
    }
    const QString formPage = GetPageAs(p, formUrl, false, QStringLiteral("UTF-8"));
    const QString body = BuildFormBody(formPage, user, password, QString());
    if (body.isEmpty())
        throw LoginStepError("the weibo page has no login form");
    PostForm(p, formUrl, body, false);

    const QString second = NextHop(p, RedirectTarget(p));
    const QString dir = UrlDirectory(second);
    const QString relative = NextHop(p, second);
    const QString fourth = NextHop(p, LinkInFolder(dir, relative));
    NextHop(p, fourth);
    return GetPage(p, RedirectTarget(p));
}
