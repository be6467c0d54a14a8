#include "session/PortalSettings.h"

#include "program/Program.h"
#include "program/Settings.h"

namespace {
// The values the portals prescribe, as they issued them to the game.
const QString DefaultQihooClientId = QStringLiteral("5a1c0de5ca1ab1e5eed5a1c0de5ca1ab");
const QString DefaultQqToken = QStringLiteral("5A1C0DE5CA1AB1E5EED5");
const QString DefaultWeiboGameId = QStringLiteral("3100000001");
// four bytes with the high bit set, then eleven ASCII characters
const QString DefaultNineOneSaltHex = QStringLiteral("c8fdb9fa7367736d2d706f7274616c");

QString BaseUrl(Program& p, const QString& key, const QString& fallback = QString())
{
    QString url = ReadIniValue(p, UserInfoSection, key, fallback).trimmed();
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}
}  // namespace

PortalSettings ReadPortalSettings(Program& p)
{
    const QString officialPortal = BaseUrl(p, OfficialPortalKey);
    return {officialPortal, BaseUrl(p, OfficialGatewayKey, officialPortal), BaseUrl(p, QihooAuthKey),
            BaseUrl(p, QihooGatewayKey),
            ReadIniValue(p, UserInfoSection, QihooClientIdKey, DefaultQihooClientId).trimmed(), BaseUrl(p, GfanSiteKey)};
}

ChannelPortalSettings ReadChannelPortals(Program& p)
{
    const auto text = [&p](const QString& key, const QString& fallback) {
        return ReadIniValue(p, UserInfoSection, key, fallback).trimmed();
    };
    return {BaseUrl(p, NineGamePortalKey),
            BaseUrl(p, UcLoginKey),
            BaseUrl(p, QqPortalKey),
            BaseUrl(p, QqOpenKey),
            BaseUrl(p, QqGameKey),
            text(QqTokenKey, DefaultQqToken),
            BaseUrl(p, WeiboLoginKey),
            BaseUrl(p, WeiboGameCentreKey),
            text(WeiboGameIdKey, DefaultWeiboGameId),
            BaseUrl(p, NineOneAccountKey),
            BaseUrl(p, NineOneSiteKey),
            text(NineOneSaltKey, DefaultNineOneSaltHex)};
}

QString MissingAddress(Program& p, const QStringList& keys)
{
    for (const QString& key : keys)
        if (BaseUrl(p, key).isEmpty())
            return key;
    return {};
}

QString MissingAddressMessage(const QString& channel, const QString& key)
{
    return QStringLiteral("未设置%1的登录网址，无法登录：请设置 UserInfo 的 %2（quillmoor settings set UserInfo %2 网址）")
        .arg(channel, key);
}
