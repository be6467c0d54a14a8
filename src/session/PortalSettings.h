#pragma once
#include <QString>
#include <QStringList>

struct Program;

// Where the channel portals live. Each is a base URL with scheme, kept in "UserInfo" so a
// role can be pointed at the portals, the simulated world or a test server; the fixed paths are
// appended. No address has a default: a channel whose address is not set refuses to log in,
// naming the setting (MissingAddress).
struct PortalSettings {
    QString officialPortal;   // "/game_gateway/webgame_sanguo/login2.jsp"
    QString officialGateway;  // "/game_gateway/http.do"; the portal's own host unless set
    QString qihooAuth;        // "/oauth2/authorize"
    QString qihooGateway;     // "/game_gateway/http.do"
    QString qihooClientId;    // the identifier the 360 portal issued to the game client
    QString gfanSite;         // "/sgsd/", "/pmxy/loginimg.php", "/pmxy/cd.php"
};

inline const QString OfficialPortalKey = QStringLiteral("OfficialPortalUrl");
inline const QString OfficialGatewayKey = QStringLiteral("OfficialGatewayUrl");
inline const QString QihooAuthKey = QStringLiteral("QihooAuthUrl");
inline const QString QihooGatewayKey = QStringLiteral("QihooGatewayUrl");
inline const QString QihooClientIdKey = QStringLiteral("QihooClientId");
inline const QString GfanSiteKey = QStringLiteral("GfanSiteUrl");

// Read at every login, so a changed setting applies without a restart. A trailing "/" of a
// base URL is dropped.
PortalSettings ReadPortalSettings(Program& p);

// The channel portals of the 9game/UC, QQ, weibo and 91 logins, read the same way. Fixed
// values the portals prescribe (the 360 client id, the QQ token, the weibo game id, the 91
// salt) are settings too, with the portals' values as defaults.
struct ChannelPortalSettings {
    QString nineGamePortal;   // the game pages "/game/1/..."; its answers' links are paths on its host
    QString ucLogin;          // "/login/commit"
    QString qqPortal;         // "/s" (login start page), "/handleLogin"
    QString qqOpen;           // the open platform whose "/oauth/do_oauth" the QQ login returns to
    QString qqGame;           // the game's QQ channel server, "/game_gateway/webgame_sanguo/"
    QString qqToken;          // 20 upper-case hex digits
    QString weiboLogin;       // "/login"
    QString weiboGameCentre;  // "/callback.php", "/gamedetail.php"
    QString weiboGameId;      // 10 digits
    QString nineOneAccount;   // "/AjaxAction/AC_userlogin.ashx"
    QString nineOneSite;      // "/SGSD/...", and the game portal's home "/sgsd/"
    QString nineOneSaltHex;   // the 15 salt bytes as hex, so no code page can change them
};

inline const QString NineGamePortalKey = QStringLiteral("NineGamePortalUrl");
inline const QString UcLoginKey = QStringLiteral("UcLoginUrl");
inline const QString QqPortalKey = QStringLiteral("QqPortalUrl");
inline const QString QqOpenKey = QStringLiteral("QqOpenUrl");
inline const QString QqGameKey = QStringLiteral("QqGameUrl");
inline const QString QqTokenKey = QStringLiteral("QqOauthToken");
inline const QString WeiboLoginKey = QStringLiteral("WeiboLoginUrl");
inline const QString WeiboGameCentreKey = QStringLiteral("WeiboGameCentreUrl");
inline const QString WeiboGameIdKey = QStringLiteral("WeiboGameId");
inline const QString NineOneAccountKey = QStringLiteral("NineOneAccountUrl");
inline const QString NineOneSiteKey = QStringLiteral("NineOneSiteUrl");
inline const QString NineOneSaltKey = QStringLiteral("NineOneSalt");

ChannelPortalSettings ReadChannelPortals(Program& p);

// The first of these address settings that is not set; empty when all are.
QString MissingAddress(Program& p, const QStringList& keys);
// What a channel whose address setting `key` is not set says instead of logging in.
QString MissingAddressMessage(const QString& channel, const QString& key);
