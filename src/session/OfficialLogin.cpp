// The official portal: its login page opens the portal session, the login form's answer is
// the account's server list.
#include "net/UrlEncoding.h"
#include "session/ChannelLogin.h"
#include "session/LoginHttp.h"
#include "session/PortalSettings.h"

#include <QRandomGenerator>

namespace {
// A click position on the login button, 10 .. 79 like the portal's own page sends.
QString ClickCoordinate() { return QString::number(10 + QRandomGenerator::global()->bounded(70)); }
}  // namespace

QString OfficialLoginPage(Program& p)
{
    return ReadPortalSettings(p).officialPortal + QStringLiteral("/game_gateway/webgame_sanguo/login2.jsp?channel=null");
}

QString LoginOfficial(Program& p, const QString& user, const QString& password)
{
    const PortalSettings portal = ReadPortalSettings(p);
    FreshHttpClient(p, {portal.officialPortal, portal.officialGateway});
    GetPage(p, OfficialLoginPage(p));
    // The blank before "&y=" is what the portal's page sends.
    const QString body = QStringLiteral("username=") + EncodeQueryValue(user) + QStringLiteral("&password=")
        + EncodeQueryValue(password) + QStringLiteral("&serverType=sanguoGameWay&eventID=2&channel=null&uuid=")
        + RandomUuid() + QStringLiteral("&v=3.0.0&hpage=2&x=") + ClickCoordinate() + QStringLiteral(" &y=")
        + ClickCoordinate();
    return PostForm(p, portal.officialGateway + QStringLiteral("/game_gateway/http.do"), body);
}
