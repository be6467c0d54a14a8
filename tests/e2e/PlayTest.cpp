// Unattended play without a window, as a user runs it: roles added on the command line,
// `quillmoor play --for N` against the simulated world.
#include "program/Settings.h"
#include "sim/Accounts.h"
#include "sim/City.h"
#include "sim/Server.h"
#include "store/IniFile.h"
#include "store/ValueCodec.h"
#include "support/QuillmoorProcess.h"
#include "support/SimPortals.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <csignal>
#include <mutex>

namespace {
class PlayEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.start(0);
        PointAtSim(dir.path(), server);
        set("TimeOut", QStringLiteral("1500"));
        addRole("官网三国时代", "zhao", "1区", "demo-zhao");
        addRole("官网三国时代", "qian", "2区", "demo-qian");
        addRole("360三国时代", "li", "1区", "demo-li");
        for (int n = 1; n <= 3; ++n) {
            ASSERT_EQ(quillmoor({"settings", "set", QStringLiteral("Role%1").arg(n), "TaskList", QString(21, QLatin1Char('1'))}).code, 0);
            ASSERT_EQ(quillmoor({"settings", "set", QStringLiteral("Role%1").arg(n), "FarmCord", "1:30%:35%:35%"}).code, 0);
        }
    }

    ProcessRun quillmoor(const QStringList& args, const QByteArray& input = {}, int timeoutMs = 30000)
    {
        return RunQuillmoor(dir.path(), args, input, timeoutMs);
    }
    void set(const char* key, const QString& value)
    {
        ASSERT_EQ(quillmoor({"settings", "set", "UserInfo", QString::fromLatin1(key), value}).code, 0);
    }
    void addRole(const char* channel, const char* user, const char* serverName, const char* password)
    {
        ASSERT_EQ(quillmoor({"roles", "add", "--channel", QString::fromUtf8(channel), "--user", QString::fromUtf8(user),
                             "--server", QString::fromUtf8(serverName)},
                            QByteArray(password) + "\n")
                      .code,
                  0);
    }
    // The settings file as a restart would read it.
    void expectSettingsIntact()
    {
        IniFile ini(dir.filePath(QStringLiteral("Setting.ini")));
        ASSERT_TRUE(ini.load());
        EXPECT_EQ(DecodeIniText(ini.value(UserInfoSection, QStringLiteral("ListCount")).value_or(QString())), QStringLiteral("3"));
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(ini.keys(RoleSection(n)).size(), 30) << n;   // every key of a role section
            EXPECT_EQ(DecodeIniText(ini.value(RoleSection(n), QStringLiteral("TaskList")).value_or(QString())),
                      QString(21, QLatin1Char('1')));
        }
    }

    QTemporaryDir dir;
    sim::Server server{sim::MakeDemoWorld(7)};
};
}

TEST_F(PlayEndToEnd, LogsEveryRoleInPlaysItsCityAndStopsOnTime)
{
    const ProcessRun run = quillmoor({"play", "--for", "15"}, {}, 60000);
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.out.contains(QStringLiteral("开始挂机")));
    for (const QString& who : {QStringLiteral("1 [赵安] 登录成功"), QStringLiteral("2 [钱明] 登录成功"), QStringLiteral("3 [李智] 登录成功")})
        EXPECT_TRUE(run.out.contains(who)) << who.toStdString() << "\n" << run.out.toStdString();
    EXPECT_TRUE(run.out.trimmed().endsWith(QStringLiteral("停止挂机")));
    expectSettingsIntact();
    const QString roles = quillmoor({"roles"}).out;
    EXPECT_TRUE(roles.contains(QStringLiteral("赵安"))) << roles.toStdString();

    // The city work of the first role's turn, in the log and in the world.
    for (const QString& done : {QStringLiteral("1 [赵安] 采集资源：木粮铁—"), QStringLiteral("1 [赵安] 自动种植[半小时，"),
                                QStringLiteral("1 [赵安] 收摇钱树：摇钱树收获成功"), QStringLiteral("1 [赵安] 新建筑："),
                                QStringLiteral("1 [赵安] 获得木材")})
        EXPECT_TRUE(run.out.contains(done)) << done.toStdString();
    server.withWorld([](sim::World& world) {
        const sim::Player* zhao = world.player(QStringLiteral("zhao"), QStringLiteral("s1"));
        ASSERT_NE(zhao, nullptr);
        sim::City* city = world.economy().find(QStringLiteral("s1"), zhao->id);
        ASSERT_NE(city, nullptr);
        EXPECT_EQ(city->crops.size(), 13u);                     // every lot planted
        EXPECT_EQ(city->tree.state, 1);                         // shaken and watered: growing again
        EXPECT_GE(city->constructionsRunning(sim::NowMs(world)), 1);
        EXPECT_EQ(city->countOf(QStringLiteral("1级木材箱")), 0);   // the box it got was opened
    });
}

TEST_F(PlayEndToEnd, AnInterruptEndsPlayAfterTheRequestThatIsRunning)
{
    // The first farm request is answered late; the interrupt arrives while it waits.
    sim::FaultRule hold;
    hold.kind = sim::FaultKind::SlowAnswer;
    hold.match = QStringLiteral("serverType=farm&eventID=1");
    hold.count = 1;
    hold.holdMs = 1000;
    server.faults().add(hold);
    std::mutex mutex;
    QStringList requests;
    server.setLogSink([&](const QString& line) {
        std::lock_guard lock(mutex);
        requests << line;
    });
    const auto held = [this] { return server.faults().describe().at(0).toObject().value(QStringLiteral("fired")).toInt() == 1; };

    QProcess play;
    StartQuillmoor(play, dir.path(), {"play"});
    for (int waited = 0; !held() && waited < 60000 && play.state() != QProcess::NotRunning; waited += 10)
        QThread::msleep(10);
    ASSERT_TRUE(held()) << play.readAllStandardOutput().toStdString();
    ::kill(static_cast<pid_t>(play.processId()), SIGINT);
    ASSERT_TRUE(play.waitForFinished(30000));
    EXPECT_EQ(play.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(play.exitCode(), 0);
    const QString out = QString::fromUtf8(play.readAllStandardOutput());
    EXPECT_TRUE(out.trimmed().endsWith(QStringLiteral("停止挂机"))) << out.toStdString();
    std::lock_guard lock(mutex);
    EXPECT_TRUE(requests.last().contains(QStringLiteral("farm")))   // nothing was sent after it
        << requests.join(QLatin1Char('\n')).toStdString();
    expectSettingsIntact();
}

TEST_F(PlayEndToEnd, SurvivesFaultsInAThirdOfTheAnswers)
{
    for (const sim::FaultKind kind : {sim::FaultKind::EmptyBody, sim::FaultKind::HtmlError, sim::FaultKind::GameTimeout,
                                      sim::FaultKind::Refusal, sim::FaultKind::NoAnswer, sim::FaultKind::BadJson}) {
        sim::FaultRule rule;
        rule.kind = kind;
        rule.rate = 0.07;
        rule.holdMs = 3000;
        server.faults().add(rule);
    }
    const ProcessRun run = quillmoor({"play", "--for", "20"}, {}, 90000);
    EXPECT_EQ(run.code, 0) << run.out.toStdString();
    EXPECT_TRUE(run.out.trimmed().endsWith(QStringLiteral("停止挂机"))) << run.out.toStdString();
    const bool failuresLogged = run.out.contains(QStringLiteral("登陆失败")) || run.out.contains(QStringLiteral("网络超时"))
                                || run.out.contains(QStringLiteral("多次登录失败"));
    EXPECT_TRUE(failuresLogged) << run.out.toStdString();
    expectSettingsIntact();
}

// The command line beside a running play: a role added meanwhile is kept through play's own
// writes (play takes it up at its next start); removing a role, which moves the roles play is
// writing to, is refused until play has stopped.
TEST_F(PlayEndToEnd, RoleAddedWhilePlayRunsIsKept)
{
    QProcess play;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUILLMOOR_KEY_FILE"), dir.filePath(QStringLiteral("key")));
    play.setProcessEnvironment(env);
    play.start(QStringLiteral(QUILLMOOR_BUILD_DIR "/src/quillmoor"), {"--data-dir", dir.path(), "play", "--for", "10"});
    ASSERT_TRUE(play.waitForReadyRead(20000));   // its first log line: the roles are loaded

    addRole("官网三国时代", "sun", "1区", "demo-sun");
    const ProcessRun removal = quillmoor({"roles", "remove", "1"});
    EXPECT_EQ(removal.code, 1);
    EXPECT_TRUE(removal.err.contains(QStringLiteral("stop it before removing"))) << removal.err.toStdString();

    ASSERT_TRUE(play.waitForFinished(60000));
    const QString out = QString::fromUtf8(play.readAllStandardOutput());
    EXPECT_EQ(play.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("3 [李智] 登录成功"))) << out.toStdString();
    const QStringList lines = quillmoor({"roles"}).out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[2].contains(QStringLiteral("李智")));   // written by play as it logged role 3 in
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("4"))) << lines[3].toStdString();
    EXPECT_EQ(quillmoor({"settings", "get", "Role4", "GameUser"}).out, QStringLiteral("sun\n"));
}
