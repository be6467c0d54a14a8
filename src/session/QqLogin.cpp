// The QQ mobile portal: its login form, then the confirmation form its answer shows, then the
// game frame whose address leads to the channel's server list.
#include "net/WinInetHttp.h"
#include "program/Program.h"
#include "session/ChannelLogin.h"
#include "session/LoginHttp.h"
#include "session/PageText.h"
#include "session/PortalForms.h"
#include "session/PortalSettings.h"

namespace {

// Posts the first form of a page to the portal's form target.
QString SubmitLoginForm(Program& p, const QString& target, const QString& page, const QString& user,
                        const QString& password)
{
    const QString body = BuildFormBody(page, user, password, QString());
    if (body.isEmpty())
        throw LoginStepError("the QQ page has no form");
    return PostForm(p, target, body);
}

}  // namespace

QString QqLoginPage(Program& p)
{
    const ChannelPortalSettings portals = ReadChannelPortals(p);
    const QString authorise = portals.qqOpen + QStringLiteral("/oauth/do_oauth?oauth_token=") + portals.qqToken
        + QStringLiteral("&cid=1000&appId=138&tt=7");
    // The portal's own link ends in an unencoded "cid=1000" right after the encoded address.
    return portals.qqPortal + QStringLiteral("/s?aid=gameapplogin&bid_code=WXOpenSocial&appid=138&g_ut=2&go_url=")
        + EncodeUrlParam(authorise) + QStringLiteral("cid=1000");
}

QString LoginQQ(Program& p, const QString& user, const QString& password)
{
    const ChannelPortalSettings portals = ReadChannelPortals(p);
    FreshHttpClient(p, {portals.qqPortal, portals.qqOpen, portals.qqGame});
    const QString start = GetPage(p, QqLoginPage(p));
    p.Http->RefreshCookie();
    const QString target = portals.qqPortal + QStringLiteral("/handleLogin");
    // The first answer is an intermediate confirmation form.
    const QString confirmation = SubmitLoginForm(p, target, start, user, password);
    const QString frame = SubmitLoginForm(p, target, confirmation, user, password);
    const qsizetype src = frame.lastIndexOf(QStringLiteral("src=\""));
    if (src < 0)
        throw LoginStepError("the QQ answer has no game frame");
    return GetPage(p, portals.qqGame + QStringLiteral("/game_gateway/webgame_sanguo/")
                          + TextAfterMarker(frame.mid(src), QStringLiteral("src=\""), QStringLiteral("\"")));
}
