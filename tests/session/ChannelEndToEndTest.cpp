// The 9game/UC, QQ, weibo and 91 logins against the simulated portals, as the session keeper
// drives them.
#include "SimSession.h"

#include "captcha/Orc.h"
#include "ground/GameError.h"
#include "net/Js.h"
#include "net/WinInetHttp.h"
#include "program/Settings.h"
#include "session/AccountForm.h"
#include "session/ChannelLogin.h"
#include "session/PortalSettings.h"
#include "session/SessionKeeper.h"
#include "sim/Captcha.h"
#include "support/ChannelRoles.h"
#include "support/QtPrint.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Runs once for each row of the demo table, with a new simulated session every time.
class ChannelEndToEnd : public ::testing::TestWithParam<ChannelRole> {
protected:
    SimSession s;
};

TEST_P(ChannelEndToEnd, LogsInThroughThePortalThenThroughTheStoredUrl)
{
    const ChannelRole& c = GetParam();
    // The table holds plain UTF-8 strings, hence the conversion wherever a value is used.
    s.addRole(1, QString::fromUtf8(c.channel), QString::fromUtf8(c.user), QString::fromUtf8(c.password),
              QString::fromUtf8(c.server));
    EnsureLogin(s.p, 1);
    const RoleRecord& r = s.p.role(1);
    EXPECT_FALSE(s.p.GatewayUrl.isEmpty());
    EXPECT_EQ(r.GamePlayerName, QString::fromUtf8(c.player));
    EXPECT_FALSE(r.GameUrl.isEmpty());
    // The request must be seen in this first login, or its absence after the second one would mean
    // nothing.
    EXPECT_FALSE(s.log(QString::fromUtf8(c.portalRequest)).isEmpty());

    // With the session gone and the log emptied, the second login has to make do with the GameUrl
    // stored by the first, without asking the portal again.
    s.forgetSession();
    s.clearLog();
    EnsureLogin(s.p, 1);
    EXPECT_FALSE(s.p.GatewayUrl.isEmpty());
    EXPECT_TRUE(s.log(QString::fromUtf8(c.portalRequest)).isEmpty());
}

TEST_P(ChannelEndToEnd, AccountDialogListsTheServersAndAddsTheRole)
{
    const ChannelRole& c = GetParam();
    AccountForm form(s.p);
    form.setChannel(QString::fromUtf8(c.channel));
    EXPECT_EQ(QUrl(form.portalAddress()).port(), s.server.port()) << form.portalAddress();
    form.setUser(QString::fromUtf8(c.user));
    form.setPassword(QString::fromUtf8(c.password));
    QString message;
    EXPECT_FALSE(form.confirm(true, message));
    EXPECT_EQ(message, AccountForm::PickServer);
    EXPECT_EQ(form.servers(), (QStringList{QStringLiteral("1区"), QStringLiteral("2区"), QStringLiteral("3区")}));

    form.setServer(QString::fromUtf8(c.server));
    EXPECT_TRUE(form.confirm(true, message)) << message;
    EXPECT_EQ(s.p.RoleCount, 1);
    EXPECT_EQ(s.p.role(1).GamePlayerName, QString::fromUtf8(c.player));
}

// Each row in DemoChannelRoles gives two tests, so a new channel is covered by adding a row.
INSTANTIATE_TEST_SUITE_P(EveryChannel, ChannelEndToEnd, ::testing::ValuesIn(DemoChannelRoles));

// The portals sit on hosts of their own, as real ones do. A secret of the login goes only where
// it belongs: the password (and the 91 digest, which works as one) to the portal host that
// takes it, the game's session password to the game's own hosts and the channel's (whose
// server list hands it out); in no address, Referer, cookie or form sent anywhere else.
class CredentialScope : public ::testing::TestWithParam<ChannelRole> {
protected:
    SimSession s;
};

const ChannelRole OtherPortalRoles[] = {
    {"官网三国时代", "zhao", "demo-zhao", "1区", "赵安", "POST /official/game_gateway/http.do"},
    {"360三国时代", "li", "demo-li", "1区", "李智", "POST /360/oauth2/authorize"},
    {"机锋帐号三国时代", "wu", "demo-wu", "3区", "吴刚", "POST /gfan/pmxy/cd.php"},
};

TEST_P(CredentialScope, NoSecretOfTheLoginReachesAnotherHost)
{
    const ChannelRole& c = GetParam();
    WriteIniValue(s.p, OrcDeliveredSection, OrcKey, sim::CaptchaPatternTable());
    s.addRole(1, QString::fromUtf8(c.channel), QString::fromUtf8(c.user), QString::fromUtf8(c.password),
              QString::fromUtf8(c.server));
    EnsureLogin(s.p, 1);
    ASSERT_FALSE(s.p.GatewayUrl.isEmpty());
    ASSERT_EQ(s.p.role(1).GamePlayerName, QString::fromUtf8(c.player));

    const QString password = QString::fromUtf8(c.password);
    const QString digest = Js::GetMd5(password + QString::fromLatin1(QByteArray::fromHex(ReadChannelPortals(s.p).nineOneSaltHex.toLatin1())))
                               .toLower();
    const QString session = s.server.withWorld(
        [&](sim::World& w) { return w.accountByGameUser(s.p.role(1).GamePlayerID)->sessionPassword; });
    ASSERT_FALSE(session.isEmpty());
    const QString loginPart = QString::fromUtf8(c.portalRequest).section(u'/', 1, 1);
    QStringList channelHosts;
    for (const QString& key : FindChannel(QString::fromUtf8(c.channel))->addressKeys)
        channelHosts << QUrl(ReadIniValue(s.p, UserInfoSection, key, QString())).host();
    const auto mayHoldTheSession = [&channelHosts](const sim::Request& r) {
        const QString host = sim::Hosts::hostName(r.part);
        return host.endsWith(QStringLiteral(".sanguo.localhost")) || channelHosts.contains(host);
    };
    int atLoginHost = 0;
    for (const sim::Request& r : s.requests()) {
        const QString sent = QString::fromUtf8(r.query + ' ' + r.body + ' ' + r.referer + ' ' + r.cookies);
        const std::string where = (r.method + u' ' + r.path).toStdString();
        if (sent.contains(password) || sent.contains(digest)) {
            EXPECT_EQ(r.part, loginPart) << where;
            ++atLoginHost;
        }
        if (sent.contains(session)) {
            EXPECT_TRUE(mayHoldTheSession(r)) << where;
        }
    }
    EXPECT_GE(atLoginHost, 1);
}

INSTANTIATE_TEST_SUITE_P(EveryChannel, CredentialScope,
                         ::testing::ValuesIn([] {
                             std::vector<ChannelRole> all(std::begin(DemoChannelRoles), std::end(DemoChannelRoles));
                             all.insert(all.end(), std::begin(OtherPortalRoles), std::end(OtherPortalRoles));
                             return all;
                         }()));

// Real portals tie the steps of a login by a cookie for all of their hosts: the game site
// refuses the next step without it.
TEST(PortalCookies, TheLoginCookieReachesTheOtherHostsOfThePortalThatNeedIt)
{
    SimSession s;
    s.addRole(1, QStringLiteral("91三国时代"), QStringLiteral("wei"), QStringLiteral("demo-wei"), QStringLiteral("1区"));
    s.addRole(2, QStringLiteral("腾讯三国时代"), QStringLiteral("20250001"), QStringLiteral("demo-qq"), QStringLiteral("1区"));
    const auto cookieAt = [&s](const QString& path) {
        for (const sim::Request& r : s.requests())
            if (r.path == path)
                return QString::fromLatin1(r.cookies);
        return QStringLiteral("<not requested>");
    };
    EnsureLogin(s.p, 1);
    EXPECT_EQ(s.p.role(1).GamePlayerName, QStringLiteral("卫青"));
    EXPECT_TRUE(cookieAt(QStringLiteral("/91/SGSD/RegCheckAjaxHandler.ashx")).contains(QStringLiteral("ND91=")));
    EXPECT_TRUE(cookieAt(QStringLiteral("/91/SGSD/LoginGame.ashx")).contains(QStringLiteral("ND91=")));
    EXPECT_FALSE(cookieAt(QStringLiteral("/91game/game_gateway/sso.jsp")).contains(QStringLiteral("ND91=")));   // the game is another site
    s.clearLog();
    EnsureLogin(s.p, 2);
    EXPECT_EQ(s.p.role(2).GamePlayerName, QStringLiteral("冯云"));
    const QString listPath = QStringLiteral("/qqgame/game_gateway/webgame_sanguo/serverlist.jsp");
    EXPECT_TRUE(cookieAt(listPath).contains(QStringLiteral("pt_session=")));

    // The same list asked for without the QQ session is refused.
    QString query;
    for (const sim::Request& r : s.requests())
        if (r.path == listPath)
            query = QString::fromLatin1(r.query);
    const QString list = s.server.url(QStringLiteral("qqgame")) + QStringLiteral("/game_gateway/webgame_sanguo/serverlist.jsp?") + query;
    const auto browser = std::make_shared<WinInetHttp>(s.p);
    EXPECT_FALSE(browser->GetHttp(list, QString(), true, QStringLiteral("UTF-8")).contains(QStringLiteral("input_text")));
    browser->SetCookie(cookieAt(listPath));
    EXPECT_TRUE(browser->GetHttp(list, QString(), true, QStringLiteral("UTF-8")).contains(QStringLiteral("input_text")));
}

}  // namespace
