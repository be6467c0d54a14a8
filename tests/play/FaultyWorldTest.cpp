// Unattended play against a simulated world that misbehaves: a share of failed answers, one
// broken account among good ones, answers with impossible counts or texts where lists belong.
#include "ground/Dates.h"
#include "ops/Ops.h"
#include "ops/PlayStatus.h"
#include "ops/Webhook.h"
#include "play/Scheduler.h"
#include "program/ActivityLog.h"
#include "program/Settings.h"
#include "support/RecordingServer.h"
#include "support/SimPortals.h"
#include "support/TestProgram.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Account {
    const char* channel;
    const char* user;
    const char* password;
    const char* server;
};
const Account Accounts[] = {
    {"官网三国时代", "zhao", "demo-zhao", "1区"},
    {"官网三国时代", "qian", "demo-qian", "2区"},
    {"360三国时代", "li", "demo-li", "1区"},
};

struct FaultyWorld : ::testing::Test {
    FaultyWorld()
    {
        t.clock.set(ToOleDate(QDateTime::currentDateTime()));
        for (const Account& a : Accounts)
            addRole(a, QString(21, QLatin1Char('1')));   // every task
        p.Running = true;
    }
    void addRole(const Account& a, const QString& tasks)
    {
        const int n = p.RoleCount + 1;
        RoleRecord& r = p.role(n);
        r.GameCop = QString::fromUtf8(a.channel);
        r.GameUser = QString::fromUtf8(a.user);
        r.GamePwd = QString::fromUtf8(a.password);
        r.GameServer = QString::fromUtf8(a.server);
        p.RoleCount = static_cast<qint16>(n);
        SaveRoleSettings(p, static_cast<quint8>(n), SaveResetDefaults);
        r.TaskList = tasks;
        p.RoleTicked[size_t(n)] = true;
    }
    void fault(sim::FaultKind kind, const QString& match, double rate = 1.0)
    {
        sim::FaultRule rule;
        rule.kind = kind;
        rule.match = match;
        rule.rate = rate;
        portals.server.faults().add(rule);
    }
    void playFor(double seconds)
    {
        const double end = t.clock.now() + seconds * OneSecond;
        while (t.clock.now() < end) {
            SchedulerTick(p);
            t.clock.advanceMs(SchedulerIntervalMs);
        }
    }
    // The role's log lines, without the time and role prefix.
    QStringList logOf(int role) const
    {
        const QRegularExpression line(QStringLiteral("^\\S+ %1 \\[[^\\]]*\\] (.*)$").arg(role));
        QStringList lines;
        for (const QString& l : t.host.logLines)
            if (const auto m = line.match(l); m.hasMatch())
                lines << m.captured(1);
        return lines;
    }
    int logins(int role) const { return int(logOf(role).filter(QStringLiteral("登录成功")).size()); }

    TestProgram t;
    Program& p = t.p;
    SimPortals portals{p};
};

// A third of the game's answers empty or an error page: a role whose turn failed must not take
// every tick, logging in again at each; it rests while the other roles have their turns.
TEST_F(FaultyWorld, AFailedTurnRestsTheRoleAndTheNextRoleIsServed)
{
    fault(sim::FaultKind::EmptyBody, QString::fromLatin1(sim::kEveryGatewayKind), 0.15);
    fault(sim::FaultKind::HtmlError, QString::fromLatin1(sim::kEveryGatewayKind), 0.18);
    playFor(60);
    const QStringList inTurns = t.host.logLines.filter(QRegularExpression(QStringLiteral("^\\S+ \\d \\[[^\\]]+\\] 登录成功$")));
    ASSERT_GE(inTurns.size(), 3) << t.host.logLines.join('\n').toStdString();
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(inTurns[n - 1].contains(QStringLiteral(" %1 [").arg(n))) << inTurns.join('\n').toStdString();
        EXPECT_GE(logins(n), 1) << n;
        EXPECT_LE(logins(n), 4) << n << "\n" << t.host.logLines.join('\n').toStdString();
    }
}

struct Receiver {
    Receiver() { server.on("/hook", Reply::Text("ok")); }
    QStringList posted(Program& p)
    {
        EXPECT_TRUE(p.ops->webhook->waitIdle(20000));
        QStringList texts;
        for (const RecordedRequest& r : server.requests())
            texts << QJsonDocument::fromJson(r.body).object().value(QStringLiteral("text")).toString();
        return texts;
    }
    RecordingServer server;
};

// One broken account among good ones (its password is wrong, or its proxy is down) is paused
// alone: logged, shown in the status, posted once; the other roles play on.
TEST_F(FaultyWorld, ABrokenAccountIsPausedAloneAndTheOthersPlayOn)
{
    Receiver receiver;
    WriteIniSecret(p, UserInfoSection, WebhookUrlKey, receiver.server.url(QStringLiteral("/hook")));
    InstallOps(p);
    const struct {
        const char* broken;
        std::function<void(RoleRecord&)> breakIt;
    } cases[] = {
        {"wrong password", [](RoleRecord& r) { r.GamePwd = QStringLiteral("not-the-password"); }},
        {"proxy down", [](RoleRecord& r) { r.ProxyUrl = QStringLiteral("http://127.0.0.1:9"); }},
    };
    for (const auto& c : cases) {
        receiver.server.clearRequests();
        t.host.logLines.clear();
        for (int n = 1; n <= 3; ++n)
            p.role(n) = RoleRecord{};
        p.RoleCount = 0;
        for (const Account& a : Accounts)
            addRole(a, QStringLiteral("1100000000001"));   // resources, money tree, daily rewards
        c.breakIt(p.role(2));
        p.CycleRole = 1;
        p.PauseUntil = 0;

        playFor(5);
        const QJsonObject status = PlayStatusJson(p);
        const QJsonObject second = status.value(QStringLiteral("roles")).toArray().at(1).toObject();
        EXPECT_EQ(second.value(QStringLiteral("login")).toString(), QStringLiteral("paused")) << c.broken;
        const double until = second.value(QStringLiteral("paused_until")).toDouble();
        EXPECT_NEAR(until, t.clock.now() + 10 * OneMinute, 6 * OneSecond) << c.broken;
        QJsonObject file = status;
        file.insert(QStringLiteral("pid"), 4242);
        const QStringList lines = StatusLines(StatusReport(p, file, 4242));
        EXPECT_TRUE(lines[2].contains(QStringLiteral("paused until ") + FormatGeneralDate(until))) << lines[2].toStdString();

        playFor(12 * 60);   // past the end of its pause: it is tried, and paused, again
        EXPECT_EQ(p.PauseUntil, 0) << c.broken;
        EXPECT_TRUE(t.host.logLines.filter(QStringLiteral("多次登录失败")).isEmpty()) << c.broken;
        EXPECT_EQ(logOf(2).filter(QStringLiteral("登录失败，本帐号暂停到")).size(), 2) << c.broken;
        EXPECT_GE(logins(1), 1) << c.broken;
        EXPECT_GE(logins(3), 1) << c.broken << t.host.logLines.join(QLatin1Char(10)).toStdString();
        EXPECT_EQ(logins(2), 0) << c.broken;
        const QStringList posted = receiver.posted(p);
        EXPECT_EQ(posted.filter(QStringLiteral("登录失败，本帐号暂停到")).size(), 1) << posted.join('\n').toStdString();
        EXPECT_EQ(posted.filter(QStringLiteral("2.qian 登录失败，本帐号暂停到")).size(), 1) << posted.join('\n').toStdString();
    }
}

// A list that claims two thousand million entries is a failed read: nothing is sized by it,
// one line says so and the task waits.
TEST_F(FaultyWorld, AListWithAnImpossibleCountIsOneFailedRead)
{
    for (int n = 2; n <= 3; ++n)
        p.RoleTicked[size_t(n)] = false;
    p.role(1).TaskList = QStringLiteral("00000001");   // 收仇人资源
    fault(sim::FaultKind::HugeCount, QStringLiteral("serverType=farm&eventID=13"));
    playFor(30);
    EXPECT_EQ(portals.server.faults().describe().at(0).toObject().value(QStringLiteral("seen")).toInt(), 1);
    EXPECT_EQ(logOf(1).filter(QStringLiteral("收仇人资源：")), QStringList{QStringLiteral("收仇人资源：游戏的回答无法读取，10分钟后再试")});
    EXPECT_EQ(p.role(1).enemies.count, 0);
    EXPECT_GT(p.role(1).enemies.NextStealAt, t.clock.now() + 9 * OneMinute);
}

// The own farm answered with a long text where its lots belong: no lots, so the farm comes back
// in half an hour (a text read as thousands of lots ripe now would bring it back every 2 s).
TEST_F(FaultyWorld, ALongTextWhereTheLotsBelongHoldsNoLots)
{
    for (int n = 2; n <= 3; ++n)
        p.RoleTicked[size_t(n)] = false;
    p.role(1).TaskList = QStringLiteral("1");   // 收资源
    fault(sim::FaultKind::LongText, QStringLiteral("serverType=farm&eventID=1"));
    playFor(30);
    EXPECT_EQ(portals.server.faults().describe().at(0).toObject().value(QStringLiteral("seen")).toInt(), 1);
    EXPECT_GT(p.role(1).FarmDue, t.clock.now() + 29 * OneMinute);
}

}  // namespace
