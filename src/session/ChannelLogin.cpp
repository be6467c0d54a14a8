#include "session/ChannelLogin.h"

#include "net/WinInetHttp.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "session/GameEntry.h"
#include "session/LoginHttp.h"
#include "session/PageText.h"
#include "session/PortalSettings.h"

namespace {

const QString ScriptRedirect = QStringLiteral("window.location.href='");
const QString Quote = QStringLiteral("'");

// The two games on the 9game portal; either takes a UC account (type "") or a 9game one ("2").
PortalLogin NineGameLogin(const QString& gamePage, const QString& accountType)
{
    return [gamePage, accountType](Program& p, const QString& user, const QString& password, const QString&) {
        return Login9Game(p, user, password, gamePage, accountType);
    };
}
std::function<QString(Program&)> NineGamePage(const QString& gamePage)
{
    return [gamePage](Program& p) { return ReadChannelPortals(p).nineGamePortal + gamePage; };
}
const QString SanguoPage = QStringLiteral("/game/1/5165.html?template_id=516");
const QString MercenaryPage = QStringLiteral("/game/1/23368.html?template_id=516&positionid=62&adsid=163&tm=2");

template <QString (*Login)(Program&, const QString&, const QString&)>
QString WithoutServer(Program& p, const QString& user, const QString& password, const QString&)
{
    return Login(p, user, password);
}

const QStringList NineGameKeys = {NineGamePortalKey, UcLoginKey};

const std::vector<Channel> ChannelTable = {
    {QStringLiteral("官网三国时代"), WithoutServer<LoginOfficial>, true, {OfficialPortalKey}, OfficialLoginPage},
    {QStringLiteral("9游三国时代-UC"), NineGameLogin(SanguoPage, QString()), true, NineGameKeys, NineGamePage(SanguoPage)},
    {QStringLiteral("9游三国时代-九游"), NineGameLogin(SanguoPage, QStringLiteral("2")), true, NineGameKeys,
     NineGamePage(SanguoPage)},
    {QStringLiteral("9游新佣兵三国-UC"), NineGameLogin(MercenaryPage, QString()), true, NineGameKeys,
     NineGamePage(MercenaryPage)},
    {QStringLiteral("9游新佣兵三国-九游"), NineGameLogin(MercenaryPage, QStringLiteral("2")), true, NineGameKeys,
     NineGamePage(MercenaryPage)},
    {QStringLiteral("腾讯三国时代"), WithoutServer<LoginQQ>, true, {QqPortalKey, QqOpenKey, QqGameKey}, QqLoginPage},
    {QStringLiteral("91三国时代"), WithoutServer<Login91>, true, {NineOneAccountKey, NineOneSiteKey}, NineOneHomePage},
    {QStringLiteral("机锋帐号三国时代"), WithoutServer<LoginGfan>, true, {GfanSiteKey}, GfanLoginPage},
    {QStringLiteral("微博帐号三国时代"), WithoutServer<LoginWeibo>, true, {WeiboLoginKey, WeiboGameCentreKey},
     WeiboLoginPage},
    {QStringLiteral("360三国时代"), Login360, false, {QihooAuthKey, QihooGatewayKey}},
};

}  // namespace

const std::vector<Channel>& Channels() { return ChannelTable; }

const Channel* FindChannel(const QString& name)
{
    for (const Channel& c : ChannelTable)
        if (c.name == name)
            return &c;
    return nullptr;
}

QString ChannelNotReady(Program& p, const Channel& channel)
{
    const QString key = MissingAddress(p, channel.addressKeys);
    return key.isEmpty() ? QString() : MissingAddressMessage(channel.name, key);
}

QString RunPortalLogin(Program& p, const QString& channel, const QString& user, const QString& password,
                       const QString& server)
{
    const Channel* c = FindChannel(channel);
    if (!c || !c->login)
        throw LoginStepError("no login for this channel");
    if (!ChannelNotReady(p, *c).isEmpty())
        throw LoginStepError("an address of this channel is not set");
    try {
        const QString page = c->login(p, user, password, server);
        EndChannelSite(p);
        return page;
    } catch (...) {
        EndChannelSite(p);
        throw;
    }
}

QString ServerLink(const QString& serverList, const QString& server)
{
    const qsizetype at = serverList.indexOf(server);
    if (at < 0)
        throw LoginStepError("the server is not on the portal's list");
    const QString before = serverList.left(at);
    const qsizetype block = before.lastIndexOf(QStringLiteral("<div"));
    const QString ownBlock = block < 0 ? before : before.mid(block);
    const qsizetype redirect = ownBlock.lastIndexOf(ScriptRedirect);
    if (redirect < 0)
        throw LoginStepError("the server's block has no link");
    return TextAfterMarker(ownBlock.mid(redirect), ScriptRedirect, Quote);
}

void ChannelLogin(Program& p, quint8 role, qint16& nation)
{
    const RoleRecord& r = p.role(role);
    const Channel* channel = FindChannel(r.GameCop);
    if (!channel || !channel->login) {
        p.GatewayUrl.clear();
        WriteLog(p, role, (channel ? QStringLiteral("暂不支持此渠道登录：") : QStringLiteral("未知的登录渠道："))
                              + r.GameCop);
        return;
    }
    if (const QString notReady = ChannelNotReady(p, *channel); !notReady.isEmpty()) {
        p.GatewayUrl.clear();
        WriteLog(p, role, notReady);
        return;
    }
    try {
        const QString page = channel->login(p, r.GameUser, r.GamePwd, r.GameServer);
        QString entryPage = page;
        QString gameLink;
        if (channel->endsOnServerList) {
            entryPage = GetPage(p, ServerLink(page, r.GameServer));
            gameLink = TextAfterMarker(entryPage, ScriptRedirect, Quote, 3);
        } else {
            gameLink = TextAfterMarker(page, ScriptRedirect, Quote);
        }
        p.Http->RefreshCookie();
        // Provisional: game entry derives the gateway from the stored URL when the role has one.
        p.GatewayUrl = TextAfterMarker(entryPage, QStringLiteral("base href=\""), QStringLiteral("\""))
            + QStringLiteral("http.do");
        QString startPage = GetPageWithCredential(p, gameLink);
        EnterGame(p, startPage, role, nation);
    } catch (const std::exception&) {
        p.GatewayUrl.clear();
    }
    EndChannelSite(p);
}

QString RandomUuid(QRandomGenerator& rng)
{
    static const QString hex = QStringLiteral("0123456789ABCDEF");
    QString id;
    id.reserve(36);
    for (int position = 1; position <= 36; ++position) {
        if (position == 9 || position == 14 || position == 19 || position == 24)
            id += u'-';
        else if (position == 15)
            id += u'4';
        else if (position == 20)
            id += hex.at(8 + rng.bounded(4));
        else
            id += hex.at(rng.bounded(16));
    }
    return id;
}

QString RandomUuid() { return RandomUuid(*QRandomGenerator::global()); }
