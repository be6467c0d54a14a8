#include "session/PortalSettings.h"

#include "roles/Settings.h"

namespace {
QString BaseUrl(Program& p, const QString& key, const QString& fallback)
{
    QString url = ReadIniValue(p, UserInfoSection, key, fallback).trimmed();
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}
}  // namespace

PortalSettings DefaultPortalSettings()
{
    const QString official = QStringLiteral("http://127.0.0.1:8480/official");
    return {official, official, QStringLiteral("http://127.0.0.1:8480/360"), QStringLiteral("http://127.0.0.1:8480/360"),
            QStringLiteral("5a1c0de5ca1ab1e5eed5a1c0de5ca1ab"), QStringLiteral("http://127.0.0.1:8480/gfan")};
}

PortalSettings ReadPortalSettings(Program& p)
{
    const PortalSettings d = DefaultPortalSettings();
    const QString officialPortal = BaseUrl(p, OfficialPortalKey, d.officialPortal);
    return {officialPortal, BaseUrl(p, OfficialGatewayKey, officialPortal), BaseUrl(p, QihooAuthKey, d.qihooAuth),
            BaseUrl(p, QihooGatewayKey, d.qihooGateway),
            ReadIniValue(p, UserInfoSection, QihooClientIdKey, d.qihooClientId).trimmed(), BaseUrl(p, GfanSiteKey, d.gfanSite)};
}
