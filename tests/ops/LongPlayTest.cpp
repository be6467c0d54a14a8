// Half an hour of unattended play on a fast clock against the simulated world, with the
// world failing every answer for most of it: each pause after failed logins is posted to the
// webhook once, a role failing three visits in a row is posted once, and play recovers.
#include "ground/Dates.h"
#include "ops/Ops.h"
#include "ops/Webhook.h"
#include "play/Player.h"
#include "play/Scheduler.h"
#include "program/ActivityLog.h"
#include "program/Settings.h"
#include "support/RecordingServer.h"
#include "support/SimPortals.h"
#include "support/TestProgram.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {
QStringList PostedTexts(const RecordingServer& receiver)
{
    QStringList texts;
    for (const RecordedRequest& r : receiver.requests())
        texts << QJsonDocument::fromJson(r.body).object().value(QStringLiteral("text")).toString();
    return texts;
}

TEST(LongPlay, EveryPauseIsPostedOnceAndPlayRecovers)
{
    RecordingServer receiver;
    receiver.on("/hook", Reply::Text("ok"));
    TestProgram t;
    Program& p = t.p;
    t.clock.set(ToOleDate(QDateTime::currentDateTime()));
    SimPortals portals(p);
    WriteIniSecret(p, UserInfoSection, WebhookUrlKey, receiver.url(QStringLiteral("/hook")));
    const struct {
        const char* user;
        const char* password;
        const char* server;
    } accounts[] = {{"zhao", "demo-zhao", "1区"}, {"qian", "demo-qian", "2区"}};
    for (int n = 1; n <= 2; ++n) {
        RoleRecord& r = p.role(n);
        r.GameCop = QStringLiteral("官网三国时代");
        r.GameUser = QString::fromUtf8(accounts[n - 1].user);
        r.GamePwd = QString::fromUtf8(accounts[n - 1].password);
        r.GameServer = QString::fromUtf8(accounts[n - 1].server);
        p.RoleCount = static_cast<qint16>(n);
        SaveRoleSettings(p, static_cast<quint8>(n), SaveResetDefaults);
        r.TaskList = QStringLiteral("1100000000001");   // resources, money tree, daily rewards
        p.RoleTicked[size_t(n)] = true;
    }
    InstallOps(p);
    p.Running = true;

    // Every answer of the world is empty for the first 25 minutes.
    sim::FaultRule broken;
    broken.kind = sim::FaultKind::EmptyBody;
    portals.server.faults().add(broken);
    const double start = t.clock.now();
    bool mended = false;
    while (t.clock.now() < start + 35 * OneMinute) {
        if (!mended && t.clock.now() >= start + 25 * OneMinute) {
            portals.server.faults().clear();
            mended = true;
        }
        SchedulerTick(p);
        t.clock.advanceMs(SchedulerIntervalMs);
    }
    p.Running = false;
    NotePlayStopped(p);
    ASSERT_TRUE(p.ops->webhook->waitIdle(20000));

    const QStringList log = t.host.logLines;
    const QStringList pausesLogged = log.filter(QStringLiteral("多次登录失败，等待10分钟后继续！"));
    const QStringList posted = PostedTexts(receiver);
    const QStringList pausesPosted = posted.filter(QStringLiteral("多次登录失败，等待10分钟后继续！"));
    EXPECT_EQ(pausesLogged.size(), 3) << log.join('\n').toStdString();   // at 0, 10 and 20 minutes
    ASSERT_EQ(pausesPosted.size(), pausesLogged.size()) << posted.join('\n').toStdString();
    for (int i = 0; i < pausesPosted.size(); ++i)   // the same text, with the time play resumes
        EXPECT_TRUE(pausesLogged[i].endsWith(pausesPosted[i].section(QStringLiteral("："), 1)))
            << pausesPosted[i].toStdString();
    // Each role fails in its turn: the first to fail is paused alone (posted once), the second
    // failure pauses play as a whole.
    EXPECT_EQ(posted.filter(QStringLiteral("1.zhao 登录失败，本帐号暂停到")).size(), 1) << posted.join('\n').toStdString();
    EXPECT_EQ(posted.filter(QStringLiteral("1.zhao 连续3次登录失败")).size(), 1) << posted.join('\n').toStdString();
    EXPECT_EQ(posted.filter(QStringLiteral("2.qian 连续3次登录失败")).size(), 1) << posted.join('\n').toStdString();
    EXPECT_EQ(posted.filter(QStringLiteral("停止挂机")).size(), 1);
    EXPECT_EQ(posted.size(), 7) << posted.join('\n').toStdString();
    // After the world came back, both roles logged in and played.
    EXPECT_FALSE(log.filter(QStringLiteral("1 [赵安] 登录成功")).isEmpty()) << log.join('\n').toStdString();
    EXPECT_FALSE(log.filter(QStringLiteral("2 [钱明] 登录成功")).isEmpty());
    EXPECT_EQ(p.role(1).failedLoginVisits, 0);
    EXPECT_TRUE(t.host.logLines.filter(QStringLiteral("通知发送失败")).isEmpty());
}
}  // namespace
