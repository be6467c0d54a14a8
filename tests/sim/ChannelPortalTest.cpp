// What the simulated channel portals keep of their own: the 91 check code, the portal values
// and the accounts of every portal in the state file.
#include "SimClient.h"

#include "sim/Accounts.h"
#include "sim/PasswordHash.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

using namespace simtest;

namespace {

class NineOneService : public ::testing::Test {
protected:
    // The account service's answer (gb2312) to a login of "wei"; `cookie` goes with it.
    QString login(const QString& password, const QString& checkCode)
    {
        const QString digest = sim::NineOneDigest(password, sim::PortalValues().nineOneSaltHex);
        const std::string path = ("/91passport/AjaxAction/AC_userlogin.ashx?CallBack=jsonp1&siteflag=255&nduseraction=login"
                                  "&txtUserName=wei&txtPassword=" + digest + "&checkcode=" + checkCode).toStdString();
        const auto answer = client.http.Get(path, headers());
        if (answer && answer->has_header("Set-Cookie"))
            cookie = QString::fromStdString(answer->get_header_value("Set-Cookie")).section(u';', 0, 0);
        QStringDecoder gbk("GB18030");
        return answer ? QString(gbk.decode(QByteArray::fromStdString(answer->body))) : QString();
    }
    // A new picture for the check code session: the code it shows.
    QString picture()
    {
        const auto answer = client.http.Get("/91passport/AjaxAction/CheckCode.ashx?t=1", headers());
        EXPECT_TRUE(answer && answer->body.rfind("\x89PNG\r\n\x1a\n", 0) == 0);
        return sim.server.withWorld([this](sim::World& w) {
            const sim::PortalTicket* session = w.findTicket(cookie.section(u'=', 1), QStringLiteral("91-check"));
            return session ? session->data : QString();
        });
    }
    httplib::Headers headers() const { return {{"Cookie", cookie.toStdString()}}; }

    RunningSim sim;
    SimClient client{sim.server};
    QString cookie;
};

TEST_F(NineOneService, AsksForACheckCodeAfterAWrongPasswordOneTryPerPicture)
{
    EXPECT_TRUE(login("wrong", "").contains("帐号或密码错误"));
    EXPECT_TRUE(login("demo-wei", "").contains("请输入验证码"));
    ASSERT_TRUE(cookie.startsWith("ND_CHECK="));

    QString code = picture();
    ASSERT_EQ(code.size(), 4);
    EXPECT_TRUE(login("demo-wei", code == "0000" ? "1111" : "0000").contains("验证码错误"));
    EXPECT_TRUE(login("demo-wei", code).contains("验证码错误"));   // that picture's code is used up
    code = picture();
    EXPECT_TRUE(login("wrong", code).contains("帐号或密码错误"));   // a good code does not excuse the password
    code = picture();
    EXPECT_TRUE(login("demo-wei", code).contains("登录成功"));
    EXPECT_TRUE(cookie.startsWith("ND91="));
    cookie.clear();
    EXPECT_TRUE(login("demo-wei", "").contains("登录成功"));   // a good login ends the check code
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
