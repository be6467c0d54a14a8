// A gfan role in unattended play: the captcha is read without a window and the role plays.
#include "sim/Accounts.h"
#include "sim/Captcha.h"
#include "sim/Server.h"
#include "support/QuillmoorProcess.h"
#include "support/SimPortals.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(GfanPlay, RoleLogsInWithItsCaptchaReadDuringPlay)
{
    QTemporaryDir dir;
    sim::Server server{sim::MakeDemoWorld(7)};
    server.start(0);
    auto run = [&](const QStringList& args, const QByteArray& input = {}) { return RunQuillmoor(dir.path(), args, input, 60000); };
    PointAtSim(dir.path(), server);
    // The pattern table a settings file for this portal is delivered with.
    ASSERT_EQ(run({"settings", "set", "gfan", "Orc", "-"}, sim::CaptchaPatternTable().toUtf8()).code, 0);
    ASSERT_EQ(run({"roles", "add", "--channel", QStringLiteral("机锋帐号三国时代"), "--user", "wu", "--server", QStringLiteral("3区")},
                  "demo-wu\n").code,
              0);
    ASSERT_EQ(run({"settings", "set", "Role1", "TaskList", QString(21, QLatin1Char('1'))}).code, 0);

    const ProcessRun play = run({"play", "--for", "8"});
    EXPECT_EQ(play.code, 0);
    EXPECT_TRUE(play.out.contains(QStringLiteral("验证码已自动识别："))) << play.out.toStdString();
    EXPECT_TRUE(play.out.contains(QStringLiteral("1 [吴刚] 登录成功"))) << play.out.toStdString();
    EXPECT_FALSE(run({"settings", "get", QStringLiteral("机锋"), "Orc"}).out.trimmed().isEmpty());
    server.stop();
}
