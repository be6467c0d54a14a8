#pragma once
#include <QString>

struct Program;

// Where the channel portals live. Each is a base URL with scheme, kept in "UserInfo" so a
// role can be pointed at the simulated world or a test server; the fixed paths are appended.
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

// The defaults point at quillmoor-sim started with --port 8480.
PortalSettings DefaultPortalSettings();
// Read at every login, so a changed setting applies without a restart. A trailing "/" of a
// base URL is dropped.
PortalSettings ReadPortalSettings(Program& p);
