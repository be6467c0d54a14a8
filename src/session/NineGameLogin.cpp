// The 9game portal, whose accounts are UC accounts: from the game's page through the quick
// login link to the UC login form, whose answer leads back to the portal's server list.
#include "net/SiteRules.h"
#include "net/UrlEncoding.h"
#include "net/WinInetHttp.h"
#include "program/Program.h"
#include "session/ChannelLogin.h"
#include "session/LoginHttp.h"
#include "session/PageText.h"
#include "session/PortalForms.h"
#include "session/PortalSettings.h"

namespace {

const QString LinkStart = QStringLiteral("a href=\"");
const QString Quote = QStringLiteral("\"");

// The link of the quick-login anchor: the last link before its caption.
QString QuickLoginLink(const QString& page)
{
    const qsizetype caption = page.indexOf(QStringLiteral("\">快速登录</a>"));
    if (caption < 0)
        throw LoginStepError("the 9game page has no quick login");
    const QString before = page.left(caption + 1);
    const qsizetype link = before.lastIndexOf(LinkStart);
    if (link < 0)
        throw LoginStepError("the 9game quick login has no link");
    return PageLink(TextAfterMarker(before.mid(link), LinkStart, Quote));
}

// The portal names its pages by path only; anything else would leave the portal's host.
QString OnPortalHost(const QString& portal, const QString& path)
{
    if (!path.startsWith(u'/') || path.startsWith(QStringLiteral("//")))
        throw LoginStepError("the UC answer leads off the 9game portal");
    return UrlOrigin(portal) + path;
}

}  // namespace

QString Login9Game(Program& p, const QString& user, const QString& password, const QString& gamePage,
                   const QString& accountType)
{
    const ChannelPortalSettings portals = ReadChannelPortals(p);
    FreshHttpClient(p, {portals.nineGamePortal, portals.ucLogin});
    const QString page = GetPage(p, portals.nineGamePortal + gamePage);
    const QString chooser = GetPage(p, QuickLoginLink(page));
    const QString ucLoginPage = PageLink(TextAfterMarker(chooser, LinkStart, Quote));
    GetPage(p, ucLoginPage);
    // The UC login page's own parameters (such as the return address) go back with the form.
    const QString extra = QStringLiteral("&appId=6")
        + TextAfterMarker(p.Http->GetReferer(), QStringLiteral("&scope=9game_scope"), QStringLiteral("&uc_param_str="));
    const QString answer = PostForm(
        p, portals.ucLogin + QStringLiteral("/login/commit?uc_param_str=einisivelafrpf&appId=6"),
        QStringLiteral("loginName=") + EncodeQueryValue(user) + QStringLiteral("&pwd=") + EncodeQueryValue(password)
            + extra + QStringLiteral("&display=&scope=9game_scope&actType=") + accountType
            + QStringLiteral("&imageField.x=51&imageField.y=17"));
    return GetPage(p, OnPortalHost(portals.nineGamePortal, PageLink(TextAfterMarker(answer, LinkStart, Quote))));
}
