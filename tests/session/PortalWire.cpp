#include "PortalWire.h"

#include "program/Settings.h"

#include <QStringEncoder>

PortalWireTest::PortalWireTest()
{
    tp.p.host = &host;
    const QString base = server.url(QString());
    portals = {base + QStringLiteral("/9g"),      base + QStringLiteral("/uc"),
               base + QStringLiteral("/qq"),      base + QStringLiteral("/open"),
               base + QStringLiteral("/qqgame"),  QStringLiteral("0123456789ABCDEF0123"),
               base + QStringLiteral("/wb"),      base + QStringLiteral("/centre"),
               QStringLiteral("1234567890"),      base + QStringLiteral("/passport"),
               base + QStringLiteral("/site91"),  QStringLiteral("c8fdb9fa7367736d2d706f7274616c")};
    const std::pair<const QString&, const QString&> values[] = {
        {NineGamePortalKey, portals.nineGamePortal}, {UcLoginKey, portals.ucLogin},
        {QqPortalKey, portals.qqPortal},             {QqOpenKey, portals.qqOpen},
        {QqGameKey, portals.qqGame},                 {QqTokenKey, portals.qqToken},
        {WeiboLoginKey, portals.weiboLogin},         {WeiboGameCentreKey, portals.weiboGameCentre},
        {WeiboGameIdKey, portals.weiboGameId},       {NineOneAccountKey, portals.nineOneAccount},
        {NineOneSiteKey, portals.nineOneSite},       {NineOneSaltKey, portals.nineOneSaltHex},
    };
    for (const auto& [key, value] : values)
        WriteIniValue(tp.p, UserInfoSection, key, value);
}

QStringList PortalWireTest::lines() const
{
    QStringList out;
    for (const RecordedRequest& r : server.requests())
        out << QString::fromUtf8(r.method + ' ' + r.target);
    return out;
}

RoleRecord& PortalWireTest::addRole(const QString& channel)
{
    tp.p.RoleCount = 1;
    RoleRecord& r = tp.p.role(1);
    r.GameCop = channel;
    r.GameUser = QStringLiteral("ann&co");
    r.GamePwd = QStringLiteral("p@ss=1 +");
    r.GameServer = QStringLiteral("2区");
    // Saved after the fields are filled, so the settings hold the same role as the returned
    // record.
    SaveRoleSettings(tp.p, 1, SaveResetDefaults);
    return r;
}

QByteArray Gb2312(const QString& text)
{
    // GB18030 encodes the characters of GB2312 with the same bytes.
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}
