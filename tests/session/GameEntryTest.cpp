#include "FakeGame.h"

#include "ground/GameError.h"
#include "net/WinInetHttp.h"
#include "program/Settings.h"
#include "session/GameEntry.h"
#include "session/SessionKeeper.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class GameEntryTest : public ::testing::Test {
protected:
    void SetUp() override { SetUpStoredUrlRole(tp, game); }

    // Enters from the stored URL as a login does; returns the nation after the entry.
    qint16 enter(qint16 nation = DefaultNation)
    {
        EnterFromStoredUrl(tp.p, 1, nation);
        return nation;
    }
    int countBodies(const QString& part) const { return game.gatewayBodies().filter(part).size(); }

    TestProgram tp;
    FakeGame game;
    RoleRecord& role = tp.p.role(1);
};

TEST(StartPageFit, ServerNameMustOccurInTheKnownServer)
{
    struct Case {
        const char* knownServer;
        const char* knownAccount;
        const char* pageServer;
        bool fits;
    };
    const Case cases[] = {
        {"双线12区", "", "12区", true},
        {"13区", "", "12区", false},
        {"", "", "12区", true},         // not known yet: learned from the page
        {"13区", "", "null", true},     // "null" and empty page names always fit
        {"13区", "", "", true},
        {"12区", "acc1", "12区", true},
        {"12区", "acc2", "12区", false},  // another account's page
    };
    for (const Case& c : cases) {
        RoleRecord r;
        r.GameServer = QString::fromUtf8(c.knownServer);
        r.GamePlayerID = QString::fromUtf8(c.knownAccount);
        EXPECT_EQ(StartPageFitsRole(r, QStringLiteral("acc1"), QString::fromUtf8(c.pageServer)), c.fits)
            << c.knownServer << " / " << c.pageServer;
    }
}

TEST(StartPage, ReadsTheScriptVariablesAndDropsTheServerHash)
{
    const StartPage s = ReadStartPage(QString::fromUtf8(StartPageHtml(QStringLiteral("acc1"), QStringLiteral("12区#"), QString())));
    EXPECT_EQ(s.userName, QStringLiteral("acc1"));
    EXPECT_EQ(s.sname, QStringLiteral("12区"));
    EXPECT_EQ(s.uuid, QStringLiteral("acc1"));   // none declared: the account name stands in
    EXPECT_EQ(s.pwd, QStringLiteral("sessionpw9"));
    EXPECT_EQ(s.version, QStringLiteral("3.0.0"));
    EXPECT_THROW(ReadStartPage(QStringLiteral("<html>登录已过期</html>")), std::exception);
}

TEST_F(GameEntryTest, StoredUrlEntersWithTheDerivedGatewayAndTheExactEntryBody)
{
    role.GameServer = QStringLiteral("双线12区");
    game.server.on("/s1/sanguo/index.jsp", Reply::Text(StartPageHtml(QStringLiteral("acc1"), QStringLiteral("12区#"))));
    role.GameUrl = game.server.url(QStringLiteral("/s1/sanguo/index.jsp?x=1"));
    enter();

    EXPECT_EQ(tp.p.GatewayUrl, game.server.url(QStringLiteral("/s1/http.do")));
    EXPECT_EQ(role.EntryPlayerId, QStringLiteral("10001"));
    EXPECT_EQ(role.GamePlayerID, QStringLiteral("acc1"));
    ASSERT_EQ(game.gatewayBodies().size(), 1);
    EXPECT_EQ(game.gatewayBodies()[0],
              QStringLiteral("serverType=build&eventID=1&type=0&userName=acc1&pwd=sessionpw9&device=&d=web&uuid=U-1"
                             "&entertype=3&channel=null&networkFashion=&area=&model=&manufacturer=&pDeivce=&imei=&imsi="
                             "&p=&v=3.0.0&androidid=&playerID=0"));
    // The stored URL is the one entered, so nothing is rewritten; the name is learned once.
    EXPECT_EQ(ReadIniSecret(tp.p, RoleSection(1), QStringLiteral("GameUrl")), QString());
    EXPECT_EQ(ReadIniValue(tp.p, RoleSection(1), QStringLiteral("GamePlayerName"), QStringLiteral("-")), QStringLiteral("张飞"));
    EXPECT_EQ(role.GameServer, QStringLiteral("双线12区"));
    EXPECT_EQ(ReadIniValue(tp.p, RoleSection(1), QStringLiteral("GameServer"), QStringLiteral("-")), QStringLiteral("-"));
}

TEST_F(GameEntryTest, UnknownServerIsLearnedFromThePage)
{
    enter();
    EXPECT_EQ(role.GameServer, QStringLiteral("12区"));
    EXPECT_EQ(ReadIniValue(tp.p, RoleSection(1), QStringLiteral("GameServer"), QString()), QStringLiteral("12区"));
}

TEST_F(GameEntryTest, PageOfAnotherServerErasesTheStoredUrl)
{
    // The server check comes first: a page declaring only the account and the server is
    // recognised as well.
    const QByteArray pages[] = {
        StartPageHtml(QStringLiteral("acc1"), QStringLiteral("12区#")),
        "<script>var userName = 'acc1';var sname = '12区';</script>",
    };
    const QString storedUrl = role.GameUrl;
    for (const QByteArray& page : pages) {
        game.server.on("/s1/sanguo/index.jsp", Reply::Text(page));
        role.GameServer = QStringLiteral("13区");
        role.GameUrl = storedUrl;
        WriteIniSecret(tp.p, RoleSection(1), QStringLiteral("GameUrl"), storedUrl);
        enter();

        EXPECT_TRUE(tp.p.GatewayUrl.isEmpty());
        EXPECT_TRUE(role.GameUrl.isEmpty()) << page.constData();
        EXPECT_EQ(ReadIniSecret(tp.p, RoleSection(1), QStringLiteral("GameUrl")), QString()) << page.constData();
        EXPECT_TRUE(game.gatewayBodies().isEmpty());
    }
}

TEST_F(GameEntryTest, UnusableAnswersLeaveNoGateway)
{
    const QByteArray answers[] = {
        "<html>500</html>",                          // not JSON
        R"({"error":1,"message":"登录验证失败"})",     // a refused entry names no player
    };
    for (const QByteArray& answer : answers) {
        game.gateway("serverType=build&eventID=1", answer);
        enter();
        EXPECT_TRUE(tp.p.GatewayUrl.isEmpty()) << answer.constData();
    }
}

TEST_F(GameEntryTest, EntryRedirectedToAnotherServerLeavesTheSessionPasswordBehind)
{
    // The start page URL (the referer) and the entry form both carry the session password.
    RecordingServer elsewhere;
    elsewhere.on("/s1/http.do", Reply::Text(R"({"error":1})"));
    game.server.on("/s1/http.do", Reply::Redirect(elsewhere.url(QStringLiteral("/s1/http.do")).toLatin1(), 307), -1,
                   "serverType=build&eventID=1");
    enter();

    ASSERT_EQ(elsewhere.requestCount(), 1);
    const RecordedRequest hop = elsewhere.last();
    EXPECT_EQ(hop.method, "GET");
    EXPECT_FALSE(hop.head.contains("sessionpw9")) << hop.head.constData();
    EXPECT_TRUE(hop.body.isEmpty());
    EXPECT_TRUE(tp.p.GatewayUrl.isEmpty());
}

TEST_F(GameEntryTest, NewAccountCreatesItsCharacterOneRequestPerName)
{
    // Rules added later are tried first: two refusals, then the acceptance.
    game.gateway("serverType=build&eventID=1", R"({"error":0,"playerID":"10007","playerName":"新人","step":0})");
    game.gateway("serverType=message", R"({"error":0})");
    game.gateway("serverType=createRole", R"({"error":0,"playerID":"10007","playerName":"新人"})");
    game.gateway("serverType=createRole", R"({"error":2,"message":"该角色名已被使用"})", 2);
    game.gateway("serverType=build&eventID=1&type=0", R"({"error":0,"playerID":"0","step":0})", 1);

    EXPECT_EQ(enter(), 1);   // nation 5 is sent as country 1 and comes back as 1

    const QStringList bodies = game.gatewayBodies();
    const QStringList creations = bodies.filter(QStringLiteral("serverType=createRole"));
    ASSERT_EQ(creations.size(), 3);
    for (const QString& c : creations) {
        EXPECT_TRUE(c.startsWith(QStringLiteral("serverType=createRole&userName=acc1&playerName=%")));
        EXPECT_TRUE(c.contains(QStringLiteral("&sex=0&aid=0&recommend=2&country=1&channel=null&type=1&d=web&uuid=U-1&")));
        EXPECT_TRUE(c.endsWith(QStringLiteral("&v=3.0.0&androidid=&iphoneId=&macAddress=&playerID=0")));
    }
    EXPECT_EQ(role.EntryPlayerId, QStringLiteral("10007"));
    EXPECT_EQ(tp.p.GatewayUrl, game.server.url(QStringLiteral("/s1/http.do")));
    // Entry, three creations, entry again, then the tutorial a new player skips.
    ASSERT_EQ(bodies.size(), 8);
    EXPECT_TRUE(bodies[4].startsWith(QStringLiteral("serverType=build&eventID=1&type=0&userName=acc1")));
    EXPECT_EQ(bodies[5], QStringLiteral("/s1/http.do?playerID=10007&serverType=message&step=2"));
    EXPECT_EQ(bodies[6], QStringLiteral("serverType=message&step=-1&newPlayer=1&playerID=10007"));
    EXPECT_EQ(bodies[7], QStringLiteral("serverType=build&eventID=1&playerID=10007"));
    EXPECT_EQ(role.GamePlayerName, QStringLiteral("新人"));
}

TEST_F(GameEntryTest, NationsUpToTwoAreSentAsTheyAre)
{
    game.gateway("serverType=createRole", R"({"error":0,"playerID":"10008"})");
    game.gateway("serverType=build&eventID=1&type=0", R"({"error":0,"playerID":"0","step":3})", 1);
    EXPECT_EQ(enter(2), 2);
    EXPECT_EQ(countBodies(QStringLiteral("&country=2&")), 1);
}

TEST_F(GameEntryTest, CreationGivesUpAtTheSixthFruitlessRequest)
{
    const QByteArray fruitless[] = {
        R"({"error":2,"message":"该角色名已被使用"})",
        R"({"error":0,"message":"请稍候"})",   // accepted but names no player: used to repeat for ever
    };
    for (const QByteArray& answer : fruitless) {
        game.server.clearRequests();
        game.gateway("serverType=createRole", answer);
        game.gateway("serverType=build&eventID=1&type=0", R"({"error":0,"playerID":"0","step":0})");
        enter();
        EXPECT_TRUE(tp.p.GatewayUrl.isEmpty());
        EXPECT_EQ(countBodies(QStringLiteral("serverType=createRole")), CreationAttemptLimit) << answer.constData();
    }

    const StartPage s = ReadStartPage(QString::fromUtf8(StartPageHtml(QStringLiteral("acc1"), QStringLiteral("12区"))));
    tp.p.GatewayUrl = game.server.url(QStringLiteral("/s1/http.do"));
    qint16 nation = DefaultNation;
    try {
        CreateRole(tp.p, 1, s, nation);
        FAIL() << "no error";
    } catch (const GameError& e) {
        EXPECT_EQ(e.code, ErrCreateOrRecall);
    }
}

TEST_F(GameEntryTest, PortalEntryStoresTheStartPageUrl)
{
    // As after a portal login: no stored URL, the provisional gateway already known.
    role.GameUrl.clear();
    tp.p.GatewayUrl = game.server.url(QStringLiteral("/s1/http.do"));
    QString page = tp.p.Http->GetHttp(game.startUrl(), QString(), true, QStringLiteral("UTF-8"));
    qint16 nation = DefaultNation;
    EnterGame(tp.p, page, 1, nation);

    EXPECT_FALSE(tp.p.GatewayUrl.isEmpty());
    EXPECT_EQ(role.GameUrl, game.startUrl());
    const QString stored = ReadIniValue(tp.p, RoleSection(1), QStringLiteral("GameUrl"), QString());
    EXPECT_FALSE(stored.contains(QStringLiteral("sessionpw9")));   // the URL carries the session password
    EXPECT_EQ(ReadIniSecret(tp.p, RoleSection(1), QStringLiteral("GameUrl")), game.startUrl());
    EXPECT_TRUE(page.contains(QStringLiteral("\"playerID\":\"10001\"")));   // replaced by the last answer
}

TEST_F(GameEntryTest, UrlOnlyRoleKeepsItsOwnUrl)
{
    role.GameCop = UrlOnlyChannel;
    role.GameUrl = game.startUrl() + QStringLiteral("&from=copy");
    enter();
    EXPECT_FALSE(tp.p.GatewayUrl.isEmpty());
    EXPECT_EQ(role.GameUrl, game.startUrl() + QStringLiteral("&from=copy"));
}

}  // namespace
