// The command line of the settings that reach the network (proxy, webhook) and `status`.
#include "support/QuillmoorProcess.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class OpsCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(run({"roles", "add", "--channel", "官网三国时代", "--user", "alice", "--server", "1区"}, "pw\n").code, 0);
    }
    ProcessRun run(const QStringList& args, const QByteArray& input = {}) { return RunQuillmoor(dir.path(), args, input); }
    QByteArray settingsBytes() const
    {
        QFile f(dir.filePath(QStringLiteral("Setting.ini")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

TEST_F(OpsCommands, AddressesAreCheckedAndSecretsSealed)
{
    const struct {
        QStringList args;
        int code;
    } cases[] = {
        {{"Role1", "ProxyUrl", "socks5://bob:pw@10.0.0.2:1080"}, 2},   // the password belongs in ProxyPwd
        {{"Role1", "ProxyUrl", "gopher://10.0.0.2"}, 2},
        {{"Role1", "ProxyUrl", "socks5://10.0.0.2:1080"}, 0},
        {{"Role1", "ProxyUser", "bob"}, 0},
        {{"UserInfo", "WebhookUrl", "http://hooks.example.com/T0KEN"}, 2},
        {{"UserInfo", "WebhookUrl", "https://hooks.example.com/T0KEN"}, 0},
        {{"UserInfo", "LogKeepDays", "7"}, 0},
        {{"UserInfo", "KeepSessions", "yes"}, 2},
        {{"UserInfo", "KeepSessions", "0"}, 0},
        {{"UserInfo", "SessionIdleMinutes", "0"}, 2},
        {{"UserInfo", "SessionIdleMinutes", "2.5"}, 2},
        {{"UserInfo", "SessionIdleMinutes", "20"}, 0},
        {{"UserInfo", "SessionMaxHours", "-1"}, 2},
        {{"UserInfo", "SessionMaxHours", "6"}, 0},
        {{"UserInfo", "WebAddress", "8480"}, 2},
        {{"UserInfo", "WebAddress", "127.0.0.1:8480"}, 0},
        {{"UserInfo", "WebOrigin", "https://q.example.org, q.example.org/page"}, 2},
        {{"UserInfo", "WebOrigin", "https://q.example.org"}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(QStringList{"settings", "set"} + c.args).code, c.code) << c.args.join(' ').toStdString();
    ASSERT_EQ(run({"settings", "set", "Role1", "ProxyPwd", "-"}, "pr0xy\n").code, 0);

    EXPECT_EQ(run({"settings", "get", "Role1", "ProxyUrl"}).out, QStringLiteral("socks5://10.0.0.2:1080\n"));
    for (const char* secret : {"ProxyPwd", "WebhookUrl"}) {
        const ProcessRun r = run({"settings", "get", QString::fromLatin1(secret) == "WebhookUrl" ? "UserInfo" : "Role1", secret});
        EXPECT_EQ(r.code, 1) << secret;
        EXPECT_TRUE(r.out.isEmpty());
    }
    const QByteArray stored = settingsBytes();
    EXPECT_FALSE(stored.contains("pr0xy"));
    EXPECT_FALSE(stored.contains("T0KEN"));
}

TEST_F(OpsCommands, StatusWithoutPlayListsEveryRoleStopped)
{
    ProcessRun r = run({"status"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.count(QLatin1Char('\n')), 2) << r.out.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("play: not running\n1   官网三国时代    1区")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("stopped")));

    r = run({"status", "--json"});
    const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_FALSE(json.value(QStringLiteral("running")).toBool());
    EXPECT_EQ(json.value(QStringLiteral("roles")).toArray().at(0).toObject().value(QStringLiteral("channel")).toString(),
              QStringLiteral("官网三国时代"));

    r = run({"status", "--yaml"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("usage: status [--json]")));
}
}  // namespace
