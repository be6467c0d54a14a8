// A play left running on a server: `quillmoor status` beside it, and the webhook told when it
// stops.
#include "sim/Accounts.h"
#include "sim/Server.h"
#include "support/QuillmoorProcess.h"
#include "support/RecordingServer.h"
#include "support/SimPortals.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {
class OpsPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.start(0);
        receiver.on("/hook", Reply::Text("ok"));
        PointAtSim(dir.path(), world);
        set("UserInfo", "WebhookUrl", receiver.url(QStringLiteral("/hook")));
        ASSERT_EQ(run({"roles", "add", "--channel", "官网三国时代", "--user", "zhao", "--server", "1区"}, "demo-zhao\n").code, 0);
        set("Role1", "TaskList", QStringLiteral("11"));
    }
    ProcessRun run(const QStringList& args, const QByteArray& input = {}) { return RunQuillmoor(dir.path(), args, input); }
    void set(const char* section, const char* key, const QString& value)
    {
        const ProcessRun r = run({"settings", "set", QString::fromLatin1(section), QString::fromLatin1(key), value});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }

    QTemporaryDir dir;
    sim::Server world{sim::MakeDemoWorld(7)};
    RecordingServer receiver;
};

TEST_F(OpsPlay, StatusBesidePlayAndTheStopIsPosted)
{
    QProcess play;
    StartQuillmoor(play, dir.path(), {"play"});
    QString out;
    for (int waited = 0; !out.contains(QStringLiteral("登录成功")) && waited < 30000; waited += 50) {
        play.waitForReadyRead(50);
        out += QString::fromUtf8(play.readAllStandardOutput());
    }
    ASSERT_TRUE(out.contains(QStringLiteral("1 [赵安] 登录成功"))) << out.toStdString();
    QThread::msleep(5500);   // the status file is renewed every few seconds

    const ProcessRun status = run({"status"});
    ASSERT_EQ(status.code, 0) << status.err.toStdString();
    const QStringList lines = status.out.trimmed().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2) << status.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("play: running (process %1").arg(play.processId()))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("赵安")) && lines[1].contains(QStringLiteral("logged in"))
                && lines[1].contains(QStringLiteral("收资源 ")) && lines[1].contains(QStringLiteral("; 收摇钱树 ")))
        << lines[1].toStdString();
    // A second play on the same folder would serve every role twice: it refuses, naming the first.
    const ProcessRun second = run({"play", "--for", "5"});
    EXPECT_EQ(second.code, 1);
    EXPECT_TRUE(second.err.contains(QStringLiteral("quillmoor (process %1) is already playing the roles of").arg(play.processId())))
        << second.err.toStdString();
    EXPECT_TRUE(second.out.isEmpty()) << second.out.toStdString();

    const QJsonObject json = QJsonDocument::fromJson(run({"status", "--json"}).out.toUtf8()).object();
    EXPECT_TRUE(json.value(QStringLiteral("running")).toBool());
    EXPECT_EQ(json.value(QStringLiteral("roles")).toArray().at(0).toObject().value(QStringLiteral("server")).toString(),
              QStringLiteral("1区"));

    ::kill(static_cast<pid_t>(play.processId()), SIGTERM);
    ASSERT_TRUE(play.waitForFinished(30000));
    EXPECT_EQ(play.exitCode(), 0);
    ASSERT_EQ(receiver.requestCount(), 1);   // the stop: nothing else happened to tell
    EXPECT_TRUE(QString::fromUtf8(receiver.last().body).contains(QStringLiteral("停止挂机")));
    EXPECT_TRUE(run({"status"}).out.startsWith(QStringLiteral("play: not running\n")));
}
}  // namespace
