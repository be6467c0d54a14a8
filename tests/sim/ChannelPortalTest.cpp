// What the simulated channel portals keep of their own: the 91 login session, the portal values
// and the accounts of every portal in the state file.
#include "SimClient.h"

#include "sim/Accounts.h"
#include "sim/PasswordHash.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QUrl>

using namespace simtest;

namespace {

class NineOneService : public ::testing::Test {
protected:
    // The answer to a GET on a part of the world, with the cookie kept so far.
    QString get(const QString& part, const QString& pathAndQuery, const char* charset = "GB18030")
    {
        const httplib::Headers headers = {{"Host", QUrl(sim.server.url(part)).authority().toStdString()},
                                          {"Cookie", cookie.toStdString()}};
        const auto answer = client.http.Get(pathAndQuery.toStdString(), headers);
        if (answer && answer->has_header("Set-Cookie")) {
            setCookie = QString::fromStdString(answer->get_header_value("Set-Cookie"));
            cookie = setCookie.section(u';', 0, 0);
        }
        QStringDecoder decoder(charset);
        return answer ? QString(decoder.decode(QByteArray::fromStdString(answer->body))) : QString();
    }
    // The account service's answer to a login.
    QString login(const QString& user, const QString& password)
    {
        const QString digest = sim::NineOneDigest(password, sim::PortalValues().nineOneSaltHex);
        return get(QStringLiteral("91passport"), "/AjaxAction/AC_userlogin.ashx?CallBack=jsonp1&siteflag=255&nduseraction=login"
                                                  "&txtUserName=" + user + "&txtPassword=" + digest + "&checkcode=");
    }
    QString serverCheck() { return get(QStringLiteral("91"), QStringLiteral("/SGSD/RegCheckAjaxHandler.ashx?cmd=23&sc=0&cc=2&t=1"), "UTF-8"); }

    RunningSim sim;
    SimClient client{sim.server};
    QString cookie;
    QString setCookie;
};

TEST_F(NineOneService, AGoodLoginOpensASessionForEvery91HostWhichTheGameSiteAsksFor)
{
    EXPECT_EQ(serverCheck(), QStringLiteral("0|请先登录"));
    const QString refused = login("wei", "wrong");
    EXPECT_TRUE(refused.contains("帐号或密码错误"));
    EXPECT_FALSE(refused.contains("登录成功"));
    EXPECT_TRUE(cookie.isEmpty());

    EXPECT_TRUE(login("wei", "demo-wei").contains("登录成功"));   // a wrong password locks nothing
    EXPECT_TRUE(cookie.startsWith("ND91="));
    EXPECT_TRUE(setCookie.contains("Domain=91.localhost"));
    EXPECT_TRUE(serverCheck().startsWith(QStringLiteral("1|LeftMenu=False|1,")));

    // An account the service asks for a check code is refused, and the refusal says why.
    sim.server.withWorld([](sim::World& w) {
        sim::AddAccountsFromJson(w, QJsonDocument::fromJson(R"([{"portal":"91","user":"shen","password":"pw-shen","checkCode":true}])").array());
    });
    cookie.clear();
    const QString asked = login("shen", "pw-shen");
    EXPECT_TRUE(asked.contains("请输入验证码"));
    EXPECT_FALSE(asked.contains("登录成功"));
    EXPECT_TRUE(cookie.isEmpty());
}

TEST(ChannelPortalState, AccountsOfEveryPortalAndThePortalValuesComeBack)
{
    sim::World world = DemoWorld();
    sim::AddAccountsFromJson(world, QJsonDocument::fromJson(R"([
        {"portal":"91","user":"shen","password":"pw-shen","checkCode":true},
        {"portal":"9game","user":"wu","password":"pw-wu-9game"},
        {"portal":"uc","user":"wu","password":"pw-wu-uc"}])").array());
    EXPECT_EQ(world.account(sim::Portal::NineGame, "wu")->gameUser, "jy_wu");
    EXPECT_EQ(world.account(sim::Portal::Uc, "wu")->gameUser, "uc_wu");   // another portal's account of the same name
    EXPECT_TRUE(world.checkPassword(*world.account(sim::Portal::NineOne, "shen"),
                                    sim::NineOneDigest("pw-shen", world.portalValues().nineOneSaltHex)));

    sim::World loaded = sim::World::fromJson(world.toJson());
    EXPECT_EQ(QJsonDocument(loaded.toJson()).toJson(), QJsonDocument(world.toJson()).toJson());
    EXPECT_TRUE(loaded.account(sim::Portal::NineOne, "shen")->checkCode);
    EXPECT_FALSE(loaded.account(sim::Portal::NineOne, "wei")->checkCode);

    QJsonObject older = world.toJson();
    older.remove("portalValues");   // a file from before the channel portals
    EXPECT_EQ(sim::World::fromJson(older).portalValues().qqToken, sim::PortalValues().qqToken);
    QJsonObject values = world.toJson().value("portalValues").toObject();
    values.insert("weiboGameId", "12ab");
    older.insert("portalValues", values);
    EXPECT_THROW(sim::World::fromJson(older), std::runtime_error);
}

}  // namespace
