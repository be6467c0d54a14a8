// The 9game/UC login on the wire.
#include "PortalWire.h"
#include "support/QtPrint.h"

#include "session/ChannelLogin.h"
#include "session/PageText.h"
#include "session/PortalForms.h"
#include "session/SessionKeeper.h"

#include <gtest/gtest.h>

namespace {

class NineGameLogin : public PortalWireTest {
protected:
    // The portal's pages as the walk meets them; the UC answer links back to the list.
    void servePortal(const char* gamePath)
    {
        server.on(gamePath, Reply::Text("<a href=\"" + urlBytes("/9g/gift?a=1&amp;b=2") + "\">礼包</a>\n<a href=\""
                                        + urlBytes("/9g/entry?game=1&amp;t=516") + "\">快速登录</a>"));
        server.on("/9g/entry", Reply::Text("<p>登录</p><a href=\"" + urlBytes(ucPage) + "\">UC</a><a href=\"/x\">九游</a>"));
        server.on("/uc/login/index", Reply::Text("<form></form>"));
        server.on("/uc/login/commit", Reply::Text("<p>登录成功</p><a href=\"/9g/back?game=1&amp;ticket=T1\">返回</a>"));
        server.on("/9g/back", Reply::Text("SERVER LIST"));
    }

    const QString ucPage = QStringLiteral("/uc/login/index?display=mobile&amp;scope=9game_scope&amp;client_id=9g"
                                          "&amp;redirect_uri=http%3A%2F%2Fhere%2Fcb&amp;uc_param_str=einisivelafrpf");
};

TEST_F(NineGameLogin, WalksFromTheGamePageThroughTheUcFormToTheServerList)
{
    servePortal("/9g/game/1/5165.html");
    EXPECT_EQ(RunPortalLogin(tp.p, QStringLiteral("9游三国时代-九游"), QStringLiteral("ann&co"),
                             QStringLiteral("p@ss=1 +"), QString()),
              QStringLiteral("SERVER LIST"));
    EXPECT_EQ(lines(), (QStringList{
                           "GET /9g/game/1/5165.html?template_id=516",
                           "GET /9g/entry?game=1&t=516",   // the quick login link, "&amp;" read as "&"
                           "GET /uc/login/index?display=mobile&scope=9game_scope&client_id=9g"
                           "&redirect_uri=http%3A%2F%2Fhere%2Fcb&uc_param_str=einisivelafrpf",
                           "POST /uc/login/commit?uc_param_str=einisivelafrpf&appId=6",
                           "GET /9g/back?game=1&ticket=T1",
                       }));
    const auto r = requests();
    // The login page's own parameters go back with the form; user and password encoded.
    EXPECT_EQ(r[3].body, "loginName=ann%26co&pwd=p%40ss%3D1%20%2B&appId=6&client_id=9g&redirect_uri=http%3A%2F%2Fhere%2Fcb"
                         "&display=&scope=9game_scope&actType=2&imageField.x=51&imageField.y=17");
    EXPECT_EQ(r[3].header("Referer"), url(PageLink(ucPage)).toUtf8());
    EXPECT_EQ(r[4].header("Referer"), urlBytes("/uc/login/commit?uc_param_str=einisivelafrpf&appId=6"));
    for (const RecordedRequest& request : r)
        EXPECT_TRUE(request.header("Cookie").isNull());
}

TEST_F(NineGameLogin, EachChannelOpensItsGamePageWithItsAccountType)
{
    const struct {
        const char* channel;
        const char* gamePath;
        const char* target;
        const char* accountType;
    } channels[] = {
        {"9游三国时代-UC", "/9g/game/1/5165.html", "/9g/game/1/5165.html?template_id=516", "&actType=&"},
        {"9游三国时代-九游", "/9g/game/1/5165.html", "/9g/game/1/5165.html?template_id=516", "&actType=2&"},
        {"9游新佣兵三国-UC", "/9g/game/1/23368.html",
         "/9g/game/1/23368.html?template_id=516&positionid=62&adsid=163&tm=2", "&actType=&"},
        {"9游新佣兵三国-九游", "/9g/game/1/23368.html",
         "/9g/game/1/23368.html?template_id=516&positionid=62&adsid=163&tm=2", "&actType=2&"},
    };
    for (const auto& c : channels) {
        server.clearRequests();
        servePortal(c.gamePath);
        RunPortalLogin(tp.p, QString::fromUtf8(c.channel), QStringLiteral("u"), QStringLiteral("p"), QString());
        const auto r = requests();
        ASSERT_EQ(r.size(), 5u) << c.channel;
        EXPECT_EQ(r[0].target, c.target) << c.channel;
        EXPECT_TRUE(r[3].body.contains(c.accountType)) << c.channel;
    }
}

TEST_F(NineGameLogin, WrongPasswordChangedPageOrForeignLinkFailsWithNothingStored)
{
    const struct {
        const char* what;
        std::function<void(RecordingServer&)> change;
        int requests;
    } cases[] = {
        {"refused", [](RecordingServer& s) { s.on("/uc/login/commit", Reply::Text("<div>用户名或密码错误</div><form></form>")); }, 4},
        {"no quick login", [](RecordingServer& s) { s.on("/9g/game/1/5165.html", Reply::Text("<a href=\"/x\">登录</a>")); }, 1},
        {"chooser without link", [](RecordingServer& s) { s.on("/9g/entry", Reply::Text("<p>维护中</p>")); }, 2},
        {"answer off the portal", [](RecordingServer& s) { s.on("/uc/login/commit", Reply::Text("<a href=\"//evil.example/x\">x</a>")); }, 4},
    };
    RoleRecord& role = addRole(QStringLiteral("9游三国时代-UC"));
    for (const auto& c : cases) {
        server.clearRules();
        server.clearRequests();
        servePortal("/9g/game/1/5165.html");
        c.change(server);
        tp.p.Running = false;
        EXPECT_THROW(EnsureLogin(tp.p, 1), std::exception) << c.what;   // the status request after the failed attempt
        EXPECT_EQ(server.requestCount(), c.requests) << c.what;
        EXPECT_TRUE(tp.p.GatewayUrl.isEmpty()) << c.what;
        EXPECT_TRUE(role.GameUrl.isEmpty()) << c.what;
        EXPECT_TRUE(role.GamePlayerName.isEmpty()) << c.what;
    }
    EXPECT_FALSE(tp.p.LogText.contains(QStringLiteral("p@ss")));
    tp.reload();
    EXPECT_TRUE(tp.p.role(1).GameUrl.isEmpty());
}

}  // namespace
