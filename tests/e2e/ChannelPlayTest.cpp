// A play run whose roles come through every channel portal but the official and 360 ones
// (their run is PlayTest's): roles added on the command line, logged in by `quillmoor play`.
#include "ground/Clock.h"
#include "ground/Host.h"
#include "program/Program.h"
#include "program/Settings.h"
#include "session/ChannelLogin.h"
#include "session/PortalSettings.h"
#include "sim/Accounts.h"
#include "sim/Server.h"
#include "support/ChannelRoles.h"
#include "support/QuillmoorProcess.h"
#include "support/SimPortals.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Asked for a check code at every login: the 91 service refuses it.
const ChannelRole CheckCodeRole = {"91三国时代", "shen", "pw-shen", "2区", "沈括", ""};

class ChannelPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.withWorld([](sim::World& w) {
            sim::AddAccountsFromJson(w, QJsonDocument::fromJson(R"([{"portal":"91","user":"shen","password":"pw-shen",
                "checkCode":true,"players":[{"server":"s2","name":"沈括","nation":1}]}])").array());
        });
        server.start(0);
        {
            SystemClock clock;
            Host host;
            Program p(clock, host, dir.path());
            PointAtSim(p, server);
            WriteIniValue(p, UserInfoSection, QStringLiteral("TimeOut"), QStringLiteral("1500"));
        }
        std::vector<ChannelRole> roles(std::begin(DemoChannelRoles), std::end(DemoChannelRoles));
        roles.push_back(CheckCodeRole);
        for (const ChannelRole& r : roles)
            ASSERT_EQ(quillmoor({"roles", "add", "--channel", QString::fromUtf8(r.channel), "--user",
                                 QString::fromUtf8(r.user), "--server", QString::fromUtf8(r.server)},
                                QByteArray(r.password) + "\n")
                          .code,
                      0)
                << r.channel;
    }
    ProcessRun quillmoor(const QStringList& args, const QByteArray& input = {}, int timeoutMs = 30000)
    {
        return RunQuillmoor(dir.path(), args, input, timeoutMs);
    }

    QTemporaryDir dir;
    sim::Server server{sim::MakeDemoWorld(7)};
};

TEST_F(ChannelPlay, RolesOfEveryChannelLogIn)
{
    const ProcessRun run = quillmoor({"play", "--for", "15"}, {}, 90000);
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    int n = 0;
    for (const ChannelRole& r : DemoChannelRoles) {
        ++n;
        const QString line = QStringLiteral("%1 [%2] 登录成功").arg(n).arg(QString::fromUtf8(r.player));
        EXPECT_TRUE(run.out.contains(line)) << line.toStdString() << "\n" << run.out.toStdString();
    }
    EXPECT_TRUE(run.out.contains(QStringLiteral("91帐号 shen 登录需要验证码，无法自动登录，请先在浏览器中登录一次"))) << run.out.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("[沈括]")));
    EXPECT_FALSE(run.out.contains(QString::fromLatin1(CheckCodeRole.password)));
    const QString roles = quillmoor({"roles"}).out;
    for (const ChannelRole& r : DemoChannelRoles) {
        EXPECT_FALSE(run.out.contains(QString::fromLatin1(r.password))) << r.password;
        EXPECT_TRUE(roles.contains(QString::fromUtf8(r.player))) << roles.toStdString();
    }
}

TEST(ChannelRoles, AddWorksForEveryChannel)
{
    QTemporaryDir dir;
    int n = 0;
    for (const Channel& c : Channels()) {
        if (!c.login)
            continue;   // a channel whose login is still to come
        const ProcessRun run = RunQuillmoor(dir.path(), {"roles", "add", "--channel", c.name, "--user", "u", "--server", "1区"},
                                            "pw\n");
        EXPECT_EQ(run.code, 0) << c.name.toStdString() << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("added role %1").arg(++n))) << run.out.toStdString();
    }
    EXPECT_EQ(RunQuillmoor(dir.path(), {"roles"}).out.count(QStringLiteral("1区")), n);
}

}  // namespace
