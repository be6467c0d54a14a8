// The 360 portal: an OAuth authorisation whose redirect carries a code, traded at the portal's
// game gateway for the account's servers and game session, then the chosen server's login.do.
#include "net/Js.h"
#include "net/UrlEncoding.h"
#include "net/WinInetHttp.h"
#include "program/Program.h"
#include "session/ChannelLogin.h"
#include "session/LoginHttp.h"
#include "session/PageText.h"
#include "session/PortalSettings.h"

namespace {

// The server's base URL in the gateway's answer: the last "url" before the server's name.
QString ServerBaseUrl(const QString& answer, const QString& server)
{
    const qsizetype at = answer.indexOf(server);
    if (at < 0)
        throw LoginStepError("the server is not in the 360 server list");
    const QString before = answer.left(at);
    const qsizetype url = before.lastIndexOf(QStringLiteral("\"url\""));
    if (url < 0)
        throw LoginStepError("the 360 server list has no url before the server");
    return TextAfterMarker(before.mid(url + 5), QStringLiteral("\""), QStringLiteral("\""));
}

}  // namespace

QString Login360(Program& p, const QString& user, const QString& password, const QString& server)
{
    const PortalSettings portal = ReadPortalSettings(p);
    FreshHttpClient(p, {portal.qihooAuth, portal.qihooGateway});
    const auto http = p.Http;
    PostForm(p, portal.qihooAuth + QStringLiteral("/oauth2/authorize"),
             QStringLiteral("client_id=") + EncodeQueryValue(portal.qihooClientId)
                 + QStringLiteral("&response_type=code&redirect_uri=oob&state=state&scope=basic&display=mobile.pay_v2"
                                  "&mid=&version=&DChannel=&type=qihoo&username=")
                 + EncodeQueryValue(user) + QStringLiteral("&password=") + EncodeQueryValue(password),
             false);
    // The authorisation answers with a redirect; the referer is now its target.
    const QString redirect = http->GetReferer();
    const qsizetype codeAt = redirect.indexOf(QStringLiteral("code="));
    if (codeAt < 0)
        return {};   // refused (wrong password): no server list to show
    const QString code = redirect.mid(codeAt + 5);
    const QString answer = PostForm(p, portal.qihooGateway + QStringLiteral("/game_gateway/http.do"),
                                    QStringLiteral("code=") + code
                                        + QStringLiteral("&channel=qihoo360_c&eventID=2&serverType=sanguoGameWay&d=android"),
                                    false);
    if (server.isEmpty())
        return answer;

    Js& js = p.JsSlots[0];
    const QString gameUser = RequiredText(js.GetJs(QStringLiteral("username"), answer));
    const QString sessionPwd = RequiredText(js.GetJs(QStringLiteral("password")));
    const QString channel = RequiredText(js.GetJs(QStringLiteral("channel")));
    const QString enterType = RequiredText(js.GetJs(QStringLiteral("entertype")));
    const QString base = ServerBaseUrl(answer, server);
    p.GatewayUrl = base + QStringLiteral("http.do");
    return PostForm(p, base + QStringLiteral("login.do"),
                    QStringLiteral("userName=") + EncodeQueryValue(gameUser) + QStringLiteral("&pwd=")
                        + EncodeQueryValue(sessionPwd) + QStringLiteral("&eventID=1&d=web&channel=")
                        + EncodeQueryValue(channel) + QStringLiteral("&serverType=build&entertype=")
                        + EncodeQueryValue(enterType) + QStringLiteral("&playerID=&v=3.0.0"));
}
