// The portal walks as the game client takes them, down to the entry answer.
#include "SimClient.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

using namespace simtest;

namespace {

// A body that is not a JSON object, such as an error page, gives an empty object, so missing keys
// read as an empty string or 0. Line breaks around the JSON do no harm, as the parser skips them.
QJsonObject Json(const Answer& answer)
{
    return QJsonDocument::fromJson(answer.body.toUtf8()).object();
}

// officialStartPage makes the whole walk of login page, server list, chosen link and redirect
// page, and returns the start page. The test then reads that page's variables and posts them to
// the gateway itself, because the entry is a separate step.
TEST(Portal, OfficialLoginWalksToTheEntryOfTheChosenServer)
{
    RunningSim sim;
    SimClient client(sim.server);
    QString gateway;
    const QString start = client.officialStartPage("zhao", "demo-zhao", "1区", &gateway);

    EXPECT_EQ(gateway, sim.server.url("s1") + "/http.do");
    EXPECT_EQ(PageVar(start, "userName"), "zhao");
    // The page carries the server's name with a # behind it, so a comparison with the bare name
    // from the list would fail.
    EXPECT_EQ(PageVar(start, "sname"), "1区#");
    EXPECT_EQ(PageVar(start, "uuid"), "0A1B2C3D-1234-4ABC-8DEF-0123456789AB");   // as the login sent it
    EXPECT_EQ(PageVar(start, "version"), "3.0.0");
    EXPECT_EQ(PageVar(start, "channel"), "null");
    EXPECT_EQ(PageVar(start, "d"), "web");
    // The page does not hand on the password as it was typed: demo-zhao has 9 characters and this
    // value has 32. The entry has to send the page's value.
    EXPECT_EQ(PageVar(start, "pwd").size(), 32);

    const Answer entry = client.post(gateway, SimClient::EntryBody(start));
    EXPECT_TRUE(entry.body.contains("\"error\":0"));
    EXPECT_EQ(Json(entry).value("playerName").toString(), "赵安");
    // EntryBody sends playerID=0, since the client does not know its player before the entry. The
    // real ID has to come from this answer.
    EXPECT_NE(Json(entry).value("playerID").toString(), "0");
    EXPECT_EQ(Json(entry).value("step").toInt(), -1);
}

// ServerLinkOnList searches backwards from a server's name to the link in front of it, so this
// order within each block is what every official login depends on.
TEST(Portal, ServerListHasOneBlockPerServerWithItsLinkBeforeItsName)
{
    RunningSim sim;
    SimClient client(sim.server);
    const QString list = client.post(client.url("official") + "/game_gateway/http.do",
                                     "username=qian&password=demo-qian&serverType=sanguoGameWay&eventID=2&channel=null&uuid=X&v=3.0.0&hpage=2&x=10 &y=79")
                             .body;
    // the account dialog reads every name before "-</font>"
    EXPECT_EQ(list.count("<font class=\"input_text\">"), 3);
    for (const QString name : {"1区", "2区", "3区"}) {
        const QString link = ServerLinkOnList(list, name);
        EXPECT_TRUE(link.startsWith(client.url("official") + "/")) << name.toStdString();
        EXPECT_TRUE(list.contains("<font class=\"input_text\">" + name + "-</font>"));
    }
    // The loop above would also pass if every name led to the same link, so two servers are
    // compared with each other.
    EXPECT_NE(ServerLinkOnList(list, "1区"), ServerLinkOnList(list, "2区"));
}

// This walk differs from the official one: a redirect gives a code, the code buys a JSON server
// list, and login.do on the chosen server gives the page that leads to the start page.
TEST(Portal, QihooLoginWalksThroughTheCodeAndLoginDoToTheEntry)
{
    RunningSim sim;
    SimClient client(sim.server);
    QString gateway;
    const QString start = client.qihooStartPage("li", "demo-li", "1区", &gateway);

    EXPECT_EQ(gateway, sim.server.url("s1") + "/http.do");
    // The account li is known to the game as qihoo_li, which keeps it apart from an official
    // account of the same name.
    EXPECT_EQ(PageVar(start, "userName"), "qihoo_li");
    EXPECT_EQ(PageVar(start, "channel"), "qihoo360_c");
    // The form for login.do has no uuid field, unlike the official login, so the start page has
    // none to pass on.
    EXPECT_EQ(PageVar(start, "uuid"), "");   // the client then uses the account name
    const Answer entry = client.post(gateway, SimClient::EntryBody(start));
    EXPECT_EQ(Json(entry).value("playerName").toString(), "李智");
}

TEST(Portal, QihooAuthorisationRedirectsWithACodeThatServesOnce)
{
    RunningSim sim;
    SimClient client(sim.server);
    // The client ID is read from a newly made world and not from the running one, so it has to be
    // the same in both for the authorisation to succeed.
    const QString form = "client_id=" + sim::World().qihooClientId()
        + "&response_type=code&redirect_uri=oob&state=state&scope=basic&display=mobile.pay_v2&mid=&version=&DChannel=&type=qihoo&username=li&password=demo-li";
    const Answer authorised = client.post(client.url("360") + "/oauth2/authorize", form);
    // The HTTP client does not follow redirects by default, so the 302 and its Location can be
    // read here.
    ASSERT_EQ(authorised.status, 302);
    ASSERT_TRUE(authorised.location.contains("code="));
    // The 5 skips "code=" itself, and all that follows is taken, so the code has to be the last
    // thing in the Location. Without the assertion above, a missing code would give -1 + 5 and cut
    // the address at position 4.
    const QString code = authorised.location.mid(authorised.location.indexOf("code=") + 5);
    const QString body = "code=" + code + "&channel=qihoo360_c&eventID=2&serverType=sanguoGameWay&d=android";

    const Answer servers = client.post(client.url("360game") + "/game_gateway/http.do", body);
    EXPECT_TRUE(servers.body.startsWith("{\"serverlist\""));
    EXPECT_EQ(servers.body.count("\"realname\":\""), 3);
    EXPECT_EQ(Json(servers).value("username").toString(), "qihoo_li");
    EXPECT_EQ(Json(servers).value("entertype").toString(), "3");

    // The body is the same to the letter, so only the spent code can make this answer differ from
    // the first.
    const Answer again = client.post(client.url("360game") + "/game_gateway/http.do", body);
    EXPECT_FALSE(again.body.contains("serverlist"));
}

TEST(Portal, WrongCredentialsGetTheErrorPageNotAServerList)
{
    RunningSim sim;
    SimClient client(sim.server);
    const QString official = "/game_gateway/http.do";
    // One form for each way to fail: another account's password, an unknown name, an account of
    // the other portal and an empty password.
    const QString wrong[] = {
        "username=zhao&password=demo-qian&serverType=sanguoGameWay&eventID=2",
        "username=nobody&password=demo-zhao&serverType=sanguoGameWay&eventID=2",
        "username=li&password=demo-li&serverType=sanguoGameWay&eventID=2",   // a 360 account
        "username=zhao&password=&serverType=sanguoGameWay&eventID=2",
    };
    for (const QString& form : wrong) {
        const Answer page = client.post(client.url("official") + official, form);
        // A refusal has the same status as a success, so a client can tell them apart only by what
        // the page contains.
        EXPECT_EQ(page.status, 200) << form.toStdString();
        EXPECT_FALSE(page.body.contains("input_text")) << form.toStdString();
        EXPECT_FALSE(page.body.contains("window.location.href")) << form.toStdString();
        EXPECT_TRUE(page.body.contains("用户名或密码错误")) << form.toStdString();
    }

    // The string begins with & because the client ID goes in front of it and the name and password
    // behind it, which lets each case below spoil one part alone.
    const QString qihoo = "&response_type=code&redirect_uri=oob&state=state&scope=basic&display=mobile.pay_v2&mid=&version=&DChannel=&type=qihoo";
    const QString id = sim::World().qihooClientId();
    const QString refused[] = {
        "client_id=" + id + qihoo + "&username=li&password=wrong",
        "client_id=" + id + qihoo + "&username=zhao&password=demo-zhao",   // an official account
        "client_id=00000000000000000000000000000000" + qihoo + "&username=li&password=demo-li",
    };
    for (const QString& form : refused) {
        const Answer answer = client.post(client.url("360") + "/oauth2/authorize", form);
        // An accepted authorisation is a 302 with a Location, so a 200 without one is the refusal.
        // qihooStartPage relies on this and gives up on any status but 302.
        EXPECT_EQ(answer.status, 200) << form.toStdString();
        EXPECT_TRUE(answer.location.isEmpty()) << form.toStdString();
    }
}

TEST(Portal, StoredGameLinkEntersAgainWithoutThePortal)
{
    RunningSim sim;
    // The link is declared outside the block because it is all that outlives the first client. The
    // second client starts with nothing but this address.
    QString link;
    {
        SimClient first(sim.server);
        const QString list = first.post(first.url("official") + "/game_gateway/http.do",
                                        "username=zhao&password=demo-zhao&serverType=sanguoGameWay&eventID=2&uuid=U-1")
                                 .body;
        const QString entered = first.get(ServerLinkOnList(list, "2区")).body;
        // The page holds several redirects and the third is the game link, the same one
        // officialStartPage follows.
        link = AfterNth(entered, "window.location.href='", 3, "'");
    }
    // This has to stop the test on failure, since an empty link would make the requests below
    // meaningless.
    ASSERT_TRUE(link.startsWith(sim.server.url("s2") + "/sanguo/index.jsp?"));
    SimClient fresh(sim.server);
    const Answer start = fresh.get(link);
    EXPECT_EQ(PageVar(start.body, "sname"), "2区#");
    EXPECT_TRUE(start.setCookie.startsWith("JSESSIONID="));

    // a link whose session password is wrong leads to a page without the variables
    const QString forged = link.left(link.indexOf("pwd=") + 4) + "0123";
    // The forged link is cut right behind "pwd=" and gets "0123" there, so anything that followed
    // the password is gone as well.
    EXPECT_FALSE(fresh.get(forged).body.contains("var userName"));
}

TEST(Portal, UnknownPathsAndMethodsAreAnsweredAsAWebServerWould)
{
    RunningSim sim;
    SimClient client(sim.server);
    EXPECT_EQ(client.get(client.url("s9") + "/sanguo/index.jsp").status, 404);
    EXPECT_EQ(client.get(client.baseUrl + "/nowhere").status, 404);
    // The path exists but takes only a POST, hence 405 and not the 404 of an unknown path.
    EXPECT_EQ(client.get(client.url("official") + "/game_gateway/http.do").status, 405);
    // Each part answers on its own host only: not on the base address, not on another part's.
    EXPECT_EQ(client.get(client.baseUrl + "/official/game_gateway/webgame_sanguo/login2.jsp").status, 404);
    EXPECT_EQ(client.get(client.baseUrl + "/s1/sanguo/index.jsp").status, 404);
    EXPECT_EQ(client.get(client.url("qq") + "/game_gateway/webgame_sanguo/login2.jsp").status, 404);
    // The same path as in the line before, now on its own host. It shows that the 404 came from
    // the host and not from a wrong path.
    EXPECT_EQ(client.get(client.url("official") + "/game_gateway/webgame_sanguo/login2.jsp").status, 200);
}

}  // namespace
