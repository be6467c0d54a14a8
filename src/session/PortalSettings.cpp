/*
 * Fills the portal structs from the settings, with the simulated world's addresses as fallbacks,
 * and writes the channel set back. The values in each braced return follow the field order of
 * their struct; the fields are all QString, so a swapped pair would compile unnoticed. A new
 * channel setting needs a field, a default, a read and an entry in WriteChannelPortals.
 */
#include "session/PortalSettings.h"

#include "roles/Settings.h"
#include "shell/Program.h"

namespace {
QString BaseUrl(Program& p, const QString& key, const QString& fallback)
{
    QString url = ReadIniValue(p, UserInfoSection, key, fallback).trimmed();
    // The fixed paths start with "/", so every trailing slash goes, not just one: "/uc//" becomes
    // "/uc". Blanks are trimmed before, or they would hide the slash.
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
    // Read first because it is the gateway's fallback: with only the portal set, the gateway
    // follows it instead of its own default.
    const QString officialPortal = BaseUrl(p, OfficialPortalKey, d.officialPortal);
    return {officialPortal, BaseUrl(p, OfficialGatewayKey, officialPortal), BaseUrl(p, QihooAuthKey, d.qihooAuth),
            BaseUrl(p, QihooGatewayKey, d.qihooGateway),
            ReadIniValue(p, UserInfoSection, QihooClientIdKey, d.qihooClientId).trimmed(), BaseUrl(p, GfanSiteKey, d.gfanSite)};
}

ChannelPortalSettings DefaultChannelPortals(const QString& simBase)
{
    return {simBase + QStringLiteral("/9game"),
            simBase + QStringLiteral("/uc"),
            simBase + QStringLiteral("/qq"),
            simBase + QStringLiteral("/qqopen"),
            simBase + QStringLiteral("/qqgame"),
            QStringLiteral("5A1C0DE5CA1AB1E5EED5"),
            simBase + QStringLiteral("/weibo"),
            simBase + QStringLiteral("/weibogame"),
            QStringLiteral("3100000001"),
            simBase + QStringLiteral("/91passport"),
            simBase + QStringLiteral("/91"),
            // four bytes with the high bit set, then eleven ASCII characters
            QStringLiteral("c8fdb9fa7367736d2d706f7274616c")};
}

ChannelPortalSettings ReadChannelPortals(Program& p)
{
    const ChannelPortalSettings d = DefaultChannelPortals();
    // For values that are no base URL: only blanks at the ends go, a trailing "/" would stay.
    const auto text = [&p](const QString& key, const QString& fallback) {
        return ReadIniValue(p, UserInfoSection, key, fallback).trimmed();
    };
    return {BaseUrl(p, NineGamePortalKey, d.nineGamePortal),
            BaseUrl(p, UcLoginKey, d.ucLogin),
            BaseUrl(p, QqPortalKey, d.qqPortal),
            BaseUrl(p, QqOpenKey, d.qqOpen),
            BaseUrl(p, QqGameKey, d.qqGame),
            text(QqTokenKey, d.qqToken),
            BaseUrl(p, WeiboLoginKey, d.weiboLogin),
            BaseUrl(p, WeiboGameCentreKey, d.weiboGameCentre),
            text(WeiboGameIdKey, d.weiboGameId),
            BaseUrl(p, NineOneAccountKey, d.nineOneAccount),
            BaseUrl(p, NineOneSiteKey, d.nineOneSite),
            text(NineOneSaltKey, d.nineOneSaltHex)};
}

void WriteChannelPortals(Program& p, const ChannelPortalSettings& c)
{
    // The batch lives until the function returns, so it spans all the writes below.
    IniFile::Batch batch(p.settings);
    // The pairs hold references, not copies; the keys and c both outlive the array.
    const std::pair<const QString&, const QString&> values[] = {
        {NineGamePortalKey, c.nineGamePortal}, {UcLoginKey, c.ucLogin},
        {QqPortalKey, c.qqPortal},             {QqOpenKey, c.qqOpen},
        {QqGameKey, c.qqGame},                 {QqTokenKey, c.qqToken},
        {WeiboLoginKey, c.weiboLogin},         {WeiboGameCentreKey, c.weiboGameCentre},
        {WeiboGameIdKey, c.weiboGameId},       {NineOneAccountKey, c.nineOneAccount},
        {NineOneSiteKey, c.nineOneSite},       {NineOneSaltKey, c.nineOneSaltHex},
    };
    for (const auto& [key, value] : values)
        WriteIniValue(p, UserInfoSection, key, value);
}
