#include "FakeGame.h"

#include "net/WinInetHttp.h"
#include "program/Settings.h"
#include "session/ChannelLogin.h"
#include "session/PageText.h"
#include "session/PortalSettings.h"
#include "session/SessionKeeper.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Both values go into one arg() call, which fills the placeholders in a single pass; a % sequence
// inside the link is then not taken for a placeholder.
QString Block(const QString& link, const QString& name)
{
    return QStringLiteral("<div class=\"server\" onclick=\"window.location.href='%1'\">"
                          "<font class=\"input_text\">%2-</font></div>\n")
        .arg(link, name);
}

// The name is searched as plain text and the link is taken from the block around the hit. 12区
// first occurs inside 双线12区, so the result is /b although a block named exactly 12区 follows with
// /c.
TEST(ServerLink, TakesTheBlockBeforeTheNamesFirstOccurrence)
{
    const QString list = QStringLiteral("<html><div class=\"title\">请选择服务器</div>\n") + Block(QStringLiteral("/a"), QStringLiteral("1区"))
        + Block(QStringLiteral("/b"), QStringLiteral("双线12区")) + Block(QStringLiteral("/c"), QStringLiteral("12区"));
    EXPECT_EQ(ServerLink(list, QStringLiteral("1区")), QStringLiteral("/a"));
    EXPECT_EQ(ServerLink(list, QStringLiteral("12区")), QStringLiteral("/b"));   // first occurrence wins
    EXPECT_THROW(ServerLink(list, QStringLiteral("3区")), LoginStepError);
    // An empty name would match at the very start of any text, so it has to be refused rather than
    // searched for.
    EXPECT_THROW(ServerLink(list, QString()), LoginStepError);
    // The name is on the page, but no server block stands before it.
    EXPECT_THROW(ServerLink(QStringLiteral("<div>1区</div>"), QStringLiteral("1区")), LoginStepError);
}

// The official and 360 portals on the recording server, in front of the fake game.
class PortalWireTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString base = game.server.url(QStringLiteral("/portal"));
        WriteIniValue(tp.p, UserInfoSection, OfficialPortalKey, base);
        // The slash at the end is deliberate: the request must still go to
        // /portal/auth/oauth2/authorize without a doubled slash.
        WriteIniValue(tp.p, UserInfoSection, QihooAuthKey, base + QStringLiteral("/auth/"));
        WriteIniValue(tp.p, UserInfoSection, QihooGatewayKey, base);
        WriteIniValue(tp.p, UserInfoSection, QihooClientIdKey, QStringLiteral("0123456789abcdef0123456789abcdef"));
        tp.p.RoleCount = 1;
        // User and password contain &, @ and =, which would break a form body if sent raw. The
        // tests expect ann%26co and p%40ss%3D1.
        role.GameUser = QStringLiteral("ann&co");
        role.GamePwd = QStringLiteral("p@ss=1");
        role.GameServer = QStringLiteral("12区");
        game.server.on("/portal/game_gateway/webgame_sanguo/login2.jsp", Reply::Text("<form></form>"));
    }
    // Hands out the recorded requests by value, oldest first, so indexes match the order of
    // sending.
    std::vector<RecordedRequest> requests() const { return game.server.requests(); }

    TestProgram tp;
    FakeGame game;
    // Refers into tp, so it must stay declared after it: members are initialised in the order of
    // declaration.
    RoleRecord& role = tp.p.role(1);
    qint16 nation = DefaultNation;
};

TEST_F(PortalWireTest, OfficialLoginWalksFromTheServerListIntoTheGame)
{
    const QString enter = game.server.url(QStringLiteral("/portal/enter.jsp?server=s12"));
    // Two blocks with different links, so taking the wrong one would show up as a request for /x.
    game.server.on("/portal/game_gateway/http.do",
                   Reply::Text((Block(QStringLiteral("/x"), QStringLiteral("11区")) + Block(enter, QStringLiteral("12区"))).toUtf8())
                       .header("Set-Cookie", "PORTAL=1; Path=/"));
    // The login has to follow the third address in the script; /a and /b must not be requested.
    // The base address gives the gateway: /s1/ becomes /s1/http.do.
    const QString script = QStringLiteral("<base href=\"%1\"><script>window.location.href='/a';window.location.href='/b';"
                                          "window.location.href='%2';</script>")
                               .arg(game.server.url(QStringLiteral("/s1/")), game.startUrl());
    game.server.on("/portal/enter.jsp", Reply::Text(script.toUtf8()).header("Set-Cookie", "ENTERED=1; Path=/"));
    role.GameCop = QStringLiteral("官网三国时代");
    ChannelLogin(tp.p, 1, nation);

    EXPECT_EQ(tp.p.GatewayUrl, game.server.url(QStringLiteral("/s1/http.do")));
    EXPECT_EQ(role.GameUrl, game.startUrl());
    const auto r = requests();
    // Four requests are checked one by one below; the fifth and later ones belong to the game
    // login itself.
    ASSERT_GE(r.size(), 5u);
    EXPECT_EQ(r[0].method + " " + r[0].target, "GET /portal/game_gateway/webgame_sanguo/login2.jsp?channel=null");
    EXPECT_EQ(r[1].target, "/portal/game_gateway/http.do");
    // A pattern, because uuid, x and y differ from run to run: uuid has the version 4 shape, and x
    // and y lie between 10 and 79. The space after x is part of the expected body.
    static const QRegularExpression body(QStringLiteral(
        "^username=ann%26co&password=p%40ss%3D1&serverType=sanguoGameWay&eventID=2&channel=null"
        "&uuid=[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}&v=3.0.0&hpage=2&x=[1-7][0-9] &y=[1-7][0-9]$"));
    EXPECT_TRUE(body.match(QString::fromUtf8(r[1].body)).hasMatch()) << r[1].body.constData();
    EXPECT_EQ(r[2].target, "/portal/enter.jsp?server=s12");
    // The entered page's cookies go with the start page request.
    EXPECT_EQ(r[3].path(), "/s1/sanguo/index.jsp");
    // Compared whole, so the PORTAL cookie set with the server list must not be sent along.
    EXPECT_EQ(r[3].header("Cookie"), "ENTERED=1");
}

TEST_F(PortalWireTest, PortalRedirectToAnotherServerDoesNotRepostTheAccount)
{
    RecordingServer elsewhere;
    elsewhere.on("/list", Reply::Text("<html></html>"));
    // A 307 normally makes a client repeat the same method and body at the new address. Here the
    // hop must arrive as a bare GET, or the other server would receive the account's password.
    game.server.on("/portal/game_gateway/http.do", Reply::Redirect(elsewhere.url(QStringLiteral("/list")).toLatin1(), 307));
    LoginOfficial(tp.p, role.GameUser, role.GamePwd);

    ASSERT_EQ(elsewhere.requestCount(), 1);
    const RecordedRequest hop = elsewhere.last();
    EXPECT_EQ(hop.method, "GET");
    EXPECT_TRUE(hop.body.isEmpty());
    EXPECT_FALSE(hop.head.contains("p%40ss")) << hop.head.constData();
}

TEST_F(PortalWireTest, ServerBlockWithoutLinkFailsWithoutFurtherRequests)
{
    game.server.on("/portal/game_gateway/http.do", Reply::Text("<div class=\"server\"><font class=\"input_text\">12区-</font></div>"));
    role.GameCop = QStringLiteral("官网三国时代");
    // Set beforehand to show that a failed login clears the old gateway instead of leaving it in
    // use.
    tp.p.GatewayUrl = QStringLiteral("http://stale/");
    ChannelLogin(tp.p, 1, nation);
    EXPECT_TRUE(tp.p.GatewayUrl.isEmpty());
    // The login page and the server list; without a link nothing more is sent.
    EXPECT_EQ(game.server.requestCount(), 2);
}

TEST_F(PortalWireTest, QihooLoginTradesTheCodeAndEntersThroughLoginDo)
{
    game.server.on("/portal/auth/oauth2/authorize", Reply::Redirect("/portal/oob?state=state&code=C0DE42"));
    // The entry is found by its realname, not its id: 12区 has the id s1 here, and its url leads to
    // the game.
    const QString list = QStringLiteral("{\"serverlist\":[{\"id\":\"s11\",\"url\":\"http://elsewhere/s11/\",\"realname\":\"11区\"},"
                                        "{\"id\":\"s1\",\"url\":\"%1\",\"realname\":\"12区\"}],"
                                        "\"username\":\"qihoo_ann\",\"password\":\"sessionpw9\",\"channel\":\"qihoo360_c\",\"entertype\":\"3\",\"error\":0}")
                             .arg(game.server.url(QStringLiteral("/s1/")));
    game.server.on("/portal/game_gateway/http.do", Reply::Text(list.toUtf8()));
    game.server.on("/s1/login.do", Reply::Text(QStringLiteral("<base href=\"%1\"><script>window.location.href='%2';</script>")
                                                   .arg(game.server.url(QStringLiteral("/s1/")), game.startUrl())
                                                   .toUtf8()));
    role.GameCop = QStringLiteral("360三国时代");
    ChannelLogin(tp.p, 1, nation);

    EXPECT_EQ(tp.p.GatewayUrl, game.server.url(QStringLiteral("/s1/http.do")));
    const auto r = requests();
    ASSERT_GE(r.size(), 4u);
    EXPECT_EQ(r[0].target, "/portal/auth/oauth2/authorize");
    EXPECT_EQ(r[0].body, "client_id=0123456789abcdef0123456789abcdef&response_type=code&redirect_uri=oob&state=state"
                         "&scope=basic&display=mobile.pay_v2&mid=&version=&DChannel=&type=qihoo&username=ann%26co&password=p%40ss%3D1");
    EXPECT_EQ(r[1].target, "/portal/game_gateway/http.do");   // the redirect itself is not followed
    EXPECT_EQ(r[1].body, "code=C0DE42&channel=qihoo360_c&eventID=2&serverType=sanguoGameWay&d=android");
    EXPECT_EQ(r[2].target, "/s1/login.do");
    // The user name, password, channel and entertype come from the list reply; the portal account
    // typed by the user is no longer sent.
    EXPECT_EQ(r[2].body, "userName=qihoo_ann&pwd=sessionpw9&eventID=1&d=web&channel=qihoo360_c&serverType=build"
                         "&entertype=3&playerID=&v=3.0.0");
    EXPECT_EQ(r[3].path(), "/s1/sanguo/index.jsp");
}

TEST_F(PortalWireTest, RefusedAuthorisationEndsTheQihooLogin)
{
    game.server.on("/portal/auth/oauth2/authorize", Reply::Text(R"({"error":"invalid_grant"})"));
    // The reply is an ordinary page without a redirect, so there is no code to trade. The result
    // is empty and the gateway is not asked.
    EXPECT_EQ(Login360(tp.p, QStringLiteral("ann"), QStringLiteral("bad"), QString()), QString());
    EXPECT_EQ(game.server.requestCount(), 1);
}

TEST_F(PortalWireTest, UnknownChannelFailsWithALogLine)
{
    role.GameCop = QStringLiteral("某某三国时代");
    tp.p.GatewayUrl = QStringLiteral("http://stale/");
    ChannelLogin(tp.p, 1, nation);
    EXPECT_TRUE(tp.p.GatewayUrl.isEmpty());
    EXPECT_EQ(game.server.requestCount(), 0);
    ASSERT_EQ(tp.host.logLines.size(), 1);
    EXPECT_TRUE(tp.host.logLines[0].contains(QStringLiteral("未知的登录渠道：某某三国时代")));
    // The same unknown channel raises an error one level down; ChannelLogin reports it as a log
    // line and an empty gateway address instead.
    EXPECT_THROW(RunPortalLogin(tp.p, role.GameCop, role.GameUser, role.GamePwd, QString()), LoginStepError);
}

TEST(PortalSettings, NoAddressUntilSetAndTrailingSlashes)
{
    TestProgram tp;
    EXPECT_EQ(ReadPortalSettings(tp.p).officialPortal, QString());
    EXPECT_EQ(ReadPortalSettings(tp.p).gfanSite, QString());
    EXPECT_EQ(ReadChannelPortals(tp.p).nineOneAccount, QString());
    // The values the portals prescribe keep theirs.
    EXPECT_EQ(ReadPortalSettings(tp.p).qihooClientId.size(), 32);
    EXPECT_EQ(ReadChannelPortals(tp.p).nineOneSaltHex.size(), 30);
    WriteIniValue(tp.p, UserInfoSection, OfficialPortalKey, QStringLiteral(" https://portal.example/ "));
    EXPECT_EQ(ReadPortalSettings(tp.p).officialPortal, QStringLiteral("https://portal.example"));
    EXPECT_EQ(ReadPortalSettings(tp.p).officialGateway, QStringLiteral("https://portal.example"));   // same host unless set
    WriteIniValue(tp.p, UserInfoSection, OfficialGatewayKey, QStringLiteral("https://gw.example"));
    EXPECT_EQ(ReadPortalSettings(tp.p).officialGateway, QStringLiteral("https://gw.example"));
}

}  // namespace
