#include "sim/Hosts.h"

#include "sim/World.h"

namespace sim {

namespace {

struct Part {
    const char* prefix;
    const char* host;   // under ".localhost"
};

// Sites as the real ones lie: a portal's hosts share its domain (the 91 account service and
// its game site, the QQ login and its open platform and game), the game's own pages for each
// channel and its servers share the game's.
const Part kParts[] = {
    {"official", "www.sanguo"},   {"360", "openapi.360"},       {"360game", "360.sanguo"},
    {"gfan", "sg.gfan"},          {"9game", "game.9game"},      {"9gamesg", "9game.sanguo"},
    {"uc", "passport.uc"},        {"qq", "ptlogin.qq"},         {"qqopen", "open.qq"},
    {"qqgame", "sanguo.qzone.qq"}, {"weibo", "m.weibo"},        {"weibogame", "game.weibo"},
    {"weibosg", "weibo.sanguo"},  {"91passport", "passport.91"}, {"91", "game.91"},
    {"91game", "91.sanguo"},
};

const QString kTopLevel = QStringLiteral(".localhost");
const QString kGameDomain = QStringLiteral(".sanguo");

}  // namespace

QString Hosts::hostName(const QString& prefix)
{
    for (const Part& part : kParts)
        if (prefix == QLatin1String(part.prefix)) return QString::fromLatin1(part.host) + kTopLevel;
    return prefix + kGameDomain + kTopLevel;   // a game server
}

QString Hosts::url(const QString& prefix) const
{
    return QStringLiteral("http://%1:%2").arg(hostName(prefix)).arg(port_);
}

QString Hosts::prefixOf(const QByteArray& hostHeader)
{
    QString host = QString::fromLatin1(hostHeader).trimmed().toLower();
    const qsizetype colon = host.lastIndexOf(u':');
    if (colon >= 0) host.truncate(colon);
    // The last label does not count: through a proxy, a name that resolves nowhere
    // ("www.sanguo.invalid") reaches the same part.
    const qsizetype top = host.lastIndexOf(u'.');
    if (top <= 0) return {};
    host.truncate(top);
    for (const Part& part : kParts)
        if (host == QLatin1String(part.host)) return QString::fromLatin1(part.prefix);
    // "<server id>.sanguo": a game server, if the world has one of that id.
    if (!host.endsWith(kGameDomain)) return {};
    const QString id = host.chopped(kGameDomain.size());
    if (id.isEmpty() || id.contains(u'.') || portalPrefixes().contains(id)) return {};
    return id;
}

QStringList Hosts::portalPrefixes()
{
    QStringList prefixes;
    for (const Part& part : kParts) prefixes << QString::fromLatin1(part.prefix);
    return prefixes;
}

std::vector<std::pair<QString, QString>> ClientSettings(const Hosts& hosts, const World& world)
{
    const PortalValues& values = world.portalValues();
    return {
        {QStringLiteral("OfficialPortalUrl"), hosts.url(QStringLiteral("official"))},
        {QStringLiteral("QihooAuthUrl"), hosts.url(QStringLiteral("360"))},
        {QStringLiteral("QihooGatewayUrl"), hosts.url(QStringLiteral("360game"))},
        {QStringLiteral("QihooClientId"), world.qihooClientId()},
        {QStringLiteral("GfanSiteUrl"), hosts.url(QStringLiteral("gfan"))},
        {QStringLiteral("NineGamePortalUrl"), hosts.url(QStringLiteral("9game"))},
        {QStringLiteral("UcLoginUrl"), hosts.url(QStringLiteral("uc"))},
        {QStringLiteral("QqPortalUrl"), hosts.url(QStringLiteral("qq"))},
        {QStringLiteral("QqOpenUrl"), hosts.url(QStringLiteral("qqopen"))},
        {QStringLiteral("QqGameUrl"), hosts.url(QStringLiteral("qqgame"))},
        {QStringLiteral("QqOauthToken"), values.qqToken},
        {QStringLiteral("WeiboLoginUrl"), hosts.url(QStringLiteral("weibo"))},
        {QStringLiteral("WeiboGameCentreUrl"), hosts.url(QStringLiteral("weibogame"))},
        {QStringLiteral("WeiboGameId"), values.weiboGameId},
        {QStringLiteral("NineOneAccountUrl"), hosts.url(QStringLiteral("91passport"))},
        {QStringLiteral("NineOneSiteUrl"), hosts.url(QStringLiteral("91"))},
        {QStringLiteral("NineOneSalt"), values.nineOneSaltHex},
    };
}

}  // namespace sim
