#include "support/QuillmoorProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class Cli : public ::testing::Test {
protected:
    ProcessRun run(const QStringList& args, const QByteArray& input = {}) { return RunQuillmoor(dir.path(), args, input); }
    QTemporaryDir dir;
};
}

TEST_F(Cli, AddListAndRemoveRoles)
{
    EXPECT_EQ(run({"roles"}).out, QStringLiteral("no roles\n"));
    ProcessRun r = run({"roles", "add", "--channel", "官网三国时代", "--user", "alice", "--server", "s1"}, "topsecret\n");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = run({"roles", "add", "--channel", "360三国时代", "--user", "bob", "--server", "s2", "--name", "刘备"}, "pw2\n");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    r = run({"roles"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("官网三国时代")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("刘备")));
    EXPECT_FALSE(r.out.contains(QStringLiteral("topsecret")));

    r = run({"settings", "get", "Role1", "GamePwd"});
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(r.out.contains(QStringLiteral("topsecret")));
    QFile ini(dir.filePath(QStringLiteral("Setting.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains("topsecret"));

    EXPECT_EQ(run({"roles", "remove", "1"}).code, 0);
    r = run({"roles"});
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("1")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("刘备")));
    EXPECT_FALSE(r.out.contains(QStringLiteral("官网三国时代")));
}

TEST_F(Cli, SettingsGetAndSet)
{
    EXPECT_EQ(run({"settings", "set", "UserInfo", "TimeOut", "8000"}).code, 0);
    EXPECT_EQ(run({"settings", "get", "UserInfo", "TimeOut"}).out, QStringLiteral("8000\n"));
    EXPECT_EQ(run({"settings", "set", "UserInfo", "BrowserUrl", "-"}, "/usr/bin/firefox\n").code, 0);
    EXPECT_EQ(run({"settings", "get", "UserInfo", "BrowserUrl"}).out, QStringLiteral("/usr/bin/firefox\n"));
    EXPECT_EQ(run({"settings", "get", "UserInfo", "Missing"}).code, 1);
}

TEST_F(Cli, ErrorsAreOneLineWithExitCodes)
{
    struct Case { QStringList args; int code; };
    const Case cases[] = {
        {{"roles", "remove", "7"}, 1},
        {{"roles", "remove", "x"}, 2},
        {{"roles", "add", "--user", "a"}, 2},
        {{"roles", "frobnicate"}, 2},
        {{"settings", "get"}, 2},
        {{"nonsense"}, 2},
    };
    for (const Case& c : cases) {
        const ProcessRun r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
    }
}
