// The QQ and weibo logins on the wire.
#include "PortalWire.h"
#include "support/QtPrint.h"

#include "session/ChannelLogin.h"
#include "session/PageText.h"
#include "session/SessionKeeper.h"

#include <gtest/gtest.h>

namespace {

// Covers what a posted form must handle: a password field without a value, an entity in go_url, a
// space in aid, and a checkbox and a nameless button that are not sent.
const QByteArray QqForm =
    "<form action=\"/handleLogin\" method=\"post\">\n"
    "<input type=\"text\" name=\"qq\" value=\"\"><input type=\"password\" name=\"pwd\">\n"
    "<input type=\"hidden\" name=\"go_url\" value=\"http://open/do?a=1&amp;b=2\">\n"
    "<input type=\"hidden\" name=\"aid\" value=\"x y\">\n"
    "<input type=\"checkbox\" name=\"autoLogin\" value=\"1\"><input type=\"submit\" value=\"登录\">\n</form>";
// Of these three fields only sid is posted; isauth and ok are left out.
const QByteArray QqConfirm =
    "<form action=\"/handleLogin\"><input type=\"hidden\" name=\"sid\" value=\"S1\">"
    "<input type=\"checkbox\" name=\"isauth\" value=\"1\"><input type=\"submit\" name=\"ok\" value=\"登录\"></form>";

class QqLogin : public PortalWireTest {
protected:
    // Both posts go to the same path, so the rules tell them apart by their body: "qq=" is the
    // login form and gets the confirmation, "sid=" is the confirmation and gets the page with the
    // server list's frame.
    void servePortal()
    {
        server.on("/qq/s", Reply::Text(QqForm).header("Set-Cookie", "pt_session=P1; path=/"));
        server.on("/qq/handleLogin", Reply::Text(QqConfirm).header("Set-Cookie", "other=2; path=/"), -1, "qq=");
        // The logo comes first, yet only the frame's address is fetched. It is relative and is
        // looked up in the game gateway's folder under /qqgame, which is where the next rule
        // answers.
        server.on("/qq/handleLogin", Reply::Text("<img src=\"/logo.png\"><iframe src=\"list.jsp?k=K1\"></iframe>"), -1, "sid=");
        server.on("/qqgame/game_gateway/webgame_sanguo/list.jsp", Reply::Text("SERVER LIST"));
    }
};

TEST_F(QqLogin, PostsTheFormThenTheConfirmationWithTheStartPagesCookie)
{
    servePortal();
    EXPECT_EQ(LoginQQ(tp.p, QStringLiteral("ann&co"), QStringLiteral("p@ss=1 +")), QStringLiteral("SERVER LIST"));
    // The start page's go_url is itself an address with a query, so it is encoded as one value.
    // The expected posts are written with the form's short action and then given the /qq prefix
    // they are sent with.
    EXPECT_EQ(lines(), (QStringList{
                           "GET /qq/s?aid=gameapplogin&bid_code=WXOpenSocial&appid=138&g_ut=2&go_url=http%3A%2F%2F127.0.0.1%3A"
                               + QString::number(server.port())
                               + "%2Fopen%2Foauth%2Fdo_oauth%3Foauth_token%3D0123456789ABCDEF0123%26cid%3D1000%26appId%3D138"
                                 "%26tt%3D7cid=1000",
                           "POST /handleLogin",
                           "POST /handleLogin",
                           "GET /qqgame/game_gateway/webgame_sanguo/list.jsp?k=K1",
                       }.replaceInStrings(" /handleLogin", " /qq/handleLogin")));
    const auto r = requests();
    // Fields follow the order of the page, with go_url's "&amp;" decoded to "&" and then encoded
    // as %26.
    EXPECT_EQ(r[1].body, "qq=ann%26co&pwd=p%40ss%3D1%20%2B&go_url=http%3A%2F%2Fopen%2Fdo%3Fa%3D1%26b%3D2&aid=x%20y");
    EXPECT_EQ(r[2].body, "sid=S1");
    // The start page's cookie goes with both posts: the client keeps it until told otherwise.
    EXPECT_EQ(r[1].header("Cookie"), "pt_session=P1");
    // The confirmation page set "other=2", but the cookie of the start page is still the one sent.
    EXPECT_EQ(r[2].header("Cookie"), "pt_session=P1");
    EXPECT_EQ(r[2].header("Referer"), urlBytes("/qq/handleLogin"));
}

TEST_F(QqLogin, WrongPasswordOrChangedPageFailsTheChannelLogin)
{
    // The request counts show where each login stops. A refusal repeats the form, which is posted
    // once more as if it were the confirmation: start page, post, post, 3 in all. Without a form
    // there is nothing to post, so the login ends after the page that lacks it.
    const struct {
        const char* what;
        QByteArray path;
        QByteArray page;
        int requests;
    } cases[] = {
        {"refused", "/qq/handleLogin", "<p>您输入的帐号或密码不正确</p>" + QqForm, 3},
        {"start page without form", "/qq/s", "<p>系统维护</p>", 1},
        {"answer without form", "/qq/handleLogin", "<p>系统繁忙</p>", 2},
    };
    RoleRecord& role = addRole(QStringLiteral("腾讯三国时代"));
    qint16 nation = 5;
    for (const auto& c : cases) {
        // Rules and requests outlive a round, so both are cleared; otherwise an earlier row's page
        // would still answer and its requests would be counted.
        server.clearRules();
        server.clearRequests();
        servePortal();
        // Added after the rules of servePortal(), this one takes precedence over them for the same
        // path, including those that look at the body.
        server.on(c.path, Reply::Text(c.page));
        ChannelLogin(tp.p, 1, nation);
        EXPECT_TRUE(tp.p.GatewayUrl.isEmpty()) << c.what;
        EXPECT_EQ(server.requestCount(), c.requests) << c.what;
        EXPECT_TRUE(role.GameUrl.isEmpty()) << c.what;
    }
}

class WeiboLogin : public PortalWireTest {
protected:
    // The login page sends the browser to the form; a good login starts the redirect chain.
    void servePortal(const QByteArray& formPage)
    {
        server.on("/wb/login", Reply::Redirect(urlBytes("/wb/signin?r=1&vt=4")));
        server.on("/wb/signin", Reply::Text(formPage));
        // The same path serves the form to a GET and starts the redirects for a post, recognised
        // by "uname=" in its body.
        server.on("/wb/signin", Reply::Redirect(urlBytes("/wb/sso?t=1")), -1, "uname=");
        server.on("/wb/sso", Reply::Redirect(urlBytes("/centre/callback.php?t=2")));
        // The one relative redirect of the chain: it must resolve to /centre/detail.php, the
        // folder of the page that sent it.
        server.on("/centre/callback.php", Reply::Redirect("detail.php?id=1&sid=3"));
        server.on("/centre/detail.php", Reply::Redirect(urlBytes("/centre/play.php?sid=3")));
        server.on("/centre/play.php", Reply::Redirect(urlBytes("/game/sso.jsp?t=4")));
        server.on("/game/sso.jsp", Reply::Redirect(urlBytes("/game/list.jsp")));
        server.on("/game/list.jsp", Reply::Text("SERVER LIST"));
    }
    // The action has no query, but the post goes to the address the form was read from,
    // "/wb/signin?r=1&vt=4".
    const QByteArray form =
        "<form action=\"/wb/signin\" method=\"post\"><input type=\"text\" name=\"uname\">"
        "<input type=\"password\" name=\"password\"><input type=\"hidden\" name=\"backURL\" value=\"http://c/cb?rt=x&amp;y=1\">"
        "<input type=\"hidden\" name=\"vk\" value=\"V+1\"><input type=\"checkbox\" name=\"autoLogin\" value=\"1\">"
        "<input type=\"submit\" value=\"登录\"></form>";
};

TEST_F(WeiboLogin, FollowsTheChainFromTheFormToTheServerList)
{
    servePortal(form);
    EXPECT_EQ(LoginWeibo(tp.p, QStringLiteral("ann@mail.cn"), QStringLiteral("p@ss=1 +")), QStringLiteral("SERVER LIST"));
    const QString centre = QStringLiteral("http%3A%2F%2F127.0.0.1%3A") + QString::number(server.port()) + QStringLiteral("%2Fcentre");
    // The rt address sits inside backURL and is therefore encoded twice: its "/" becomes %2F and
    // then %252F. That is why the centre address, already encoded once, has its percent signs
    // replaced by %25 at its second place.
    EXPECT_EQ(lines(), (QStringList{
                           "GET /wb/login?backURL=" + centre + "%2Fcallback.php%3Frt%3D" + QString(centre).replace("%", "%25")
                               + "%252Fgamedetail.php%253Fid%253D1234567890%2526pt%253D3",
                           "GET /wb/signin?r=1&vt=4",
                           "POST /wb/signin?r=1&vt=4",
                           "GET /wb/sso?t=1",
                           "GET /centre/callback.php?t=2",
                           "GET /centre/detail.php?id=1&sid=3",   // relative to the callback's folder
                           "GET /centre/play.php?sid=3",
                           "GET /game/sso.jsp?t=4",
                           "GET /game/list.jsp",
                       }));
    const auto r = requests();
    EXPECT_EQ(r[2].body, "uname=ann%40mail.cn&password=p%40ss%3D1%20%2B&backURL=http%3A%2F%2Fc%2Fcb%3Frt%3Dx%26y%3D1&vk=V%2B1");
    EXPECT_EQ(r[2].header("Referer"), urlBytes("/wb/signin?r=1&vt=4"));
}

TEST_F(WeiboLogin, CredentialsNeverGoToAFormOnAnotherHost)
{
    servePortal(form);
    // The server's own addresses use 127.0.0.1. "localhost" is a different host by name but leads
    // to the same server, so a request sent there by mistake would be recorded too.
    const QByteArray elsewhere = "http://localhost:" + QByteArray::number(server.port());
    server.on("/wb/login", Reply::Redirect(elsewhere + "/wb/signin?r=1"));
    EXPECT_THROW(LoginWeibo(tp.p, QStringLiteral("ann"), QStringLiteral("secret-pw")), LoginStepError);
    // Just the login page was asked for: the login stops at the redirect, before the foreign form
    // is even loaded.
    EXPECT_EQ(server.requestCount(), 1);
    // ASSERT ends the test here if the line is missing, since the next line reads the first entry.
    ASSERT_EQ(host.logLines.size(), 1);
    EXPECT_TRUE(host.logLines[0].contains(QStringLiteral("微博登录页要求把帐号密码提交到其他网站（") + QString::fromUtf8(elsewhere)));
}

TEST_F(WeiboLogin, RedirectOutOfTheWebIsNeverFollowed)
{
    servePortal(form);
    server.on("/wb/signin", Reply::Redirect("file:///etc/passwd"), -1, "uname=");
    // Unlike a foreign form, a redirect to another scheme doesn't throw: the login returns an
    // empty page.
    EXPECT_EQ(LoginWeibo(tp.p, QStringLiteral("ann"), QStringLiteral("pw")), QString());
    // The first line is taken from the result itself, as the chain test already checks that
    // address. value(0) gives an empty string if nothing was recorded.
    EXPECT_EQ(lines(), (QStringList{lines().value(0), "GET /wb/signin?r=1&vt=4", "POST /wb/signin?r=1&vt=4"}));
}

TEST_F(WeiboLogin, WrongPasswordOrMissingFormFailsTheChannelLogin)
{
    RoleRecord& role = addRole(QStringLiteral("微博帐号三国时代"));
    qint16 nation = 5;
    for (const QByteArray& page : {QByteArray("<p>用户名或密码错误</p>") + form, QByteArray("<p>请稍后再试</p>")}) {
        server.clearRules();
        server.clearRequests();
        servePortal(form);
        server.on("/wb/signin", Reply::Text(page), -1, "uname=");   // refused: the form again
        // The first page holds a form, so only the answer to the post is replaced. The second has
        // none and also replaces the form page itself, so that login finds nothing to fill in.
        if (!page.contains("<form"))
            server.on("/wb/signin", Reply::Text(page));
        ChannelLogin(tp.p, 1, nation);
        EXPECT_TRUE(tp.p.GatewayUrl.isEmpty());
        EXPECT_TRUE(role.GameUrl.isEmpty());
        // The redirects lead to /centre only after an accepted login, so a request there would
        // mean the refusal was missed.
        for (const RecordedRequest& request : requests())
            EXPECT_FALSE(request.target.startsWith("/centre")) << request.target.constData();
    }
    EXPECT_FALSE(tp.p.LogText.contains(QStringLiteral("p@ss")));
}

}  // namespace
