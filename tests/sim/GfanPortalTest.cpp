// The gfan portal: its page, captcha pictures, the login form's answers and the server list.
#include "SimClient.h"

#include "captcha/LoadPNG.h"
#include "captcha/Orc.h"
#include "program/Settings.h"
#include "sim/Captcha.h"
#include "support/TestProgram.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace simtest;

namespace {

// A client of the gfan site that reads captchas with the program's recognizer.
class GfanClient {
public:
    explicit GfanClient(sim::Server& server) : client(server), site(server.url(QStringLiteral("gfan")))
    {
        WriteIniValue(tp.p, OrcDeliveredSection, OrcKey, sim::CaptchaPatternTable());
    }
    // Opens the game page; returns its visit token.
    QString openPage()
    {
        page = client.get(site + QStringLiteral("/sgsd/")).body;
        return Between(page, QStringLiteral("name=\"sid\" value=\""), QStringLiteral("\""));
    }
    QString readCaptcha()
    {
        const auto result = client.http.Get("/pmxy/loginimg.php?t=00.123", {{"Host", sim::Hosts::hostName(QStringLiteral("gfan")).toStdString()}});
        EXPECT_TRUE(result && result->get_header_value("Content-Type") == "image/png");
        QImage picture;
        LoadPNG png;
        png.PicBox(&picture);
        png.DecodePNG(QByteArray::fromStdString(result ? result->body : std::string()));
        Orc orc(tp.p);
        orc.SetPic(&picture);
        return orc.GetOrc();
    }
    QJsonObject login(const QString& sid, const QString& user, const QString& password, const QString& captcha,
                      const QString& extra = QStringLiteral("&logins=userlogin"))
    {
        const QString body = QStringLiteral("sid=%1&gameids=sgsd&username=%2&password=%3&loginauths=%4").arg(sid, user, password, captcha) + extra;
        return QJsonDocument::fromJson(client.post(site + QStringLiteral("/pmxy/cd.php"), body).body.toUtf8()).object();
    }
    QString continuation() const { return Between(page, QStringLiteral("<cite><a href=\""), QStringLiteral("\"")); }

    TestProgram tp;
    SimClient client;
    QString site;
    QString page;
};

TEST(GfanPortal, LoginWalksFromTheCaptchaToTheStartPage)
{
    RunningSim sim;
    GfanClient gfan(sim.server);
    const QString sid = gfan.openPage();
    EXPECT_EQ(sid.size(), 24);
    EXPECT_TRUE(gfan.page.contains(QStringLiteral("验证码：<input type=\"text\" name=\"loginauthcode\"")));
    // Before the login the continuation link shows no servers.
    EXPECT_FALSE(gfan.client.get(gfan.continuation()).body.contains(QStringLiteral("input_text")));

    const QString captcha = gfan.readCaptcha();
    ASSERT_EQ(captcha.size(), 4);
    const QJsonObject answer = gfan.login(sid, QStringLiteral("wu"), QStringLiteral("demo-wu"), captcha);
    EXPECT_EQ(answer.value("name").toString(), "wu");
    EXPECT_FALSE(answer.value("uid").toString().isEmpty());

    const QString list = gfan.client.get(gfan.continuation()).body;
    EXPECT_EQ(list.count(QStringLiteral("<font class=\"input_text\">")), 3);
    const QString enter = gfan.client.get(ServerLinkOnList(list, QStringLiteral("3区"))).body;
    EXPECT_TRUE(enter.contains(QStringLiteral("base href=\"") + sim.server.url(QStringLiteral("s3")) + QStringLiteral("/")));
    const QString start = gfan.client.get(AfterNth(enter, QStringLiteral("window.location.href='"), 3, QStringLiteral("'"))).body;
    EXPECT_EQ(PageVar(start, "userName"), "gfan_wu");
    EXPECT_EQ(PageVar(start, "channel"), "gfan");
    EXPECT_EQ(PageVar(start, "sname"), "3区#");
}

TEST(GfanPortal, RefusalsNameTheirReason)
{
    RunningSim sim;
    GfanClient gfan(sim.server);
    const QString sid = gfan.openPage();
    struct Case {
        const char* what;
        QString sid, password, captcha, extra;
        const char* message;
    };
    const QString c1 = gfan.readCaptcha(), c2 = gfan.readCaptcha(), c3 = gfan.readCaptcha();
    const QString wrong = c1 == QStringLiteral("0000") ? QStringLiteral("1111") : QStringLiteral("0000");
    const QString form = QStringLiteral("&logins=userlogin");
    const Case cases[] = {
        {"wrong captcha", sid, "demo-wu", wrong, form, "验证码错误"},
        {"unknown visit", QStringLiteral("feedfeed"), "demo-wu", c1, form, "页面已过期，请刷新后重新登录"},
        {"not the login action", sid, "demo-wu", c1, QString(), "未知的请求"},
        {"wrong password", sid, "nope", c1, form, "用户名或密码错误"},
        {"captcha used up by the wrong password", sid, "demo-wu", c1, form, "验证码错误"},
        {"empty captcha", sid, "demo-wu", QString(), form, "验证码错误"},
    };
    for (const Case& c : cases) {
        const QJsonObject answer = gfan.login(c.sid, QStringLiteral("wu"), c.password, c.captcha, c.extra);
        EXPECT_EQ(answer.value("name").toString(), QString()) << c.what;
        EXPECT_EQ(answer.value("uid").toString(), QString()) << c.what;
        EXPECT_EQ(answer.value("msg").toString(), QString::fromUtf8(c.message)) << c.what;
    }
    // Captchas are good for ten minutes.
    EXPECT_EQ(gfan.login(sid, QStringLiteral("wu"), QStringLiteral("demo-wu"), c2).value("name").toString(), "wu");
    sim.server.withWorld([](sim::World& w) { w.clock().shift(11 * 60); });
    EXPECT_EQ(gfan.login(sid, QStringLiteral("wu"), QStringLiteral("demo-wu"), c3).value("msg").toString(), QStringLiteral("验证码错误"));
}

}  // namespace
