#include "net/ActivityLog.h"
#include "shell/Dates.h"
#include "shell/Scheduler.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

namespace {
// Calls made by the fake task rows, as "role:task".
QStringList calls;

TaskOutcome Record(Program& p, quint8 role, int task)
{
    calls << QStringLiteral("%1:%2").arg(role).arg(task);
    if (task == 0)
        p.role(role).FarmDue = p.clock->now() + OneMinute;
    return TaskOutcome::Continue;
}

const std::vector<TaskRow> Rows = {
    {5, 0, [](Program& p, quint8 r) { return Record(p, r, 0); }},
    {6, 1, [](Program& p, quint8 r) { return Record(p, r, 1); }},
    {7, 2, [](Program& p, quint8 r) {
         Record(p, r, 2);
         return TaskOutcome::EndTurn;
     }},
    {9, 4, [](Program& p, quint8 r) { return Record(p, r, 4); },
     [](const Program& p, quint8 r) { return p.Roles[r].ChuZhengCount != 0; }},
};

// Roles whose quiz clock is fresh, so a tick makes no request of its own; role 1 is logged in.
struct SchedulerFixture : ::testing::Test {
    TestProgram t;
    void SetUp() override
    {
        calls.clear();
        t.p.Running = true;
        t.p.RoleCount = 3;
        for (int n = 1; n <= 3; ++n) {
            RoleRecord& r = t.p.role(n);
            r.GameCop = QStringLiteral("直接使用Url注册");
            r.ServerDayStart = t.clock.now();
            r.QuizStart = t.clock.now() + 0.5;
            r.TaskList = QStringLiteral("111");
            t.p.RoleTicked[size_t(n)] = true;
        }
        LiveRole(1);
    }
    void LiveRole(int n)
    {
        t.p.CurrentRole = qint16(n);
        t.p.GatewayUrl = QStringLiteral("http://127.0.0.1:1/s1/http.do");
    }
    void Tick() { SchedulerTick(t.p, Rows); }
};
}

TEST_F(SchedulerFixture, NextRoleWrapsAndEndsWithTheStartRole)
{
    t.p.RoleTicked[2] = false;
    EXPECT_EQ(NextRole(t.p, 1), 3);
    EXPECT_EQ(NextRole(t.p, 3), 1);
    t.p.RoleTicked[3] = false;
    EXPECT_EQ(NextRole(t.p, 1), 1);   // the only ticked role serves again
    t.p.RoleTicked[1] = false;
    EXPECT_EQ(NextRole(t.p, 1), 0);
    t.p.RoleTicked[2] = true;
    EXPECT_EQ(NextRole(t.p, 9), 2);   // a cycle beyond a shrunk list starts over
}

TEST_F(SchedulerFixture, NoRoleTickedStopsPlay)
{
    for (int n = 1; n <= 3; ++n)
        t.p.RoleTicked[size_t(n)] = false;
    Tick();
    EXPECT_EQ(t.host.startPresses, 1);
    EXPECT_TRUE(t.p.SchedulerIdle);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(SchedulerFixture, DueTasksRunInOrderAndTheCycleMovesOn)
{
    t.p.role(1).TaskList = QStringLiteral("11");   // tasks beyond the text are off
    Tick();
    EXPECT_EQ(calls, (QStringList{"1:0", "1:1"}));
    EXPECT_EQ(t.p.CycleRole, 2);
    EXPECT_TRUE(t.p.SchedulerIdle);

    // The farm moved its due time forward: the role's next turn runs only the tree.
    t.p.RoleTicked[2] = t.p.RoleTicked[3] = false;
    t.p.CycleRole = 1;
    calls.clear();
    Tick();
    EXPECT_EQ(calls, (QStringList{"1:1"}));
    EXPECT_EQ(t.p.CycleRole, 1);
}

TEST_F(SchedulerFixture, ExtraConditionAndShortTaskList)
{
    t.p.role(1).TaskList = QStringLiteral("00001");
    Tick();
    EXPECT_TRUE(calls.isEmpty());   // expedition ticked, but the queue is empty
    t.p.role(1).ChuZhengCount = 1;
    t.p.CycleRole = 1;
    Tick();
    EXPECT_EQ(calls, (QStringList{"1:4"}));
}

TEST_F(SchedulerFixture, EndTurnStopsTheRoleWithoutAdvancing)
{
    t.p.role(1).TaskList = QStringLiteral("00101");
    t.p.role(1).ChuZhengCount = 1;
    Tick();
    EXPECT_EQ(calls, (QStringList{"1:2"}));
    EXPECT_EQ(t.p.CycleRole, 1);
    EXPECT_TRUE(t.p.SchedulerIdle);
}

TEST_F(SchedulerFixture, BusyOrPausedTicksReturnAtOnce)
{
    t.p.SchedulerIdle = false;
    Tick();
    EXPECT_TRUE(calls.isEmpty());
    t.p.SchedulerIdle = true;
    t.p.PauseUntil = t.clock.now() + OneMinute;
    Tick();
    EXPECT_TRUE(calls.isEmpty());
    t.clock.advanceMs(61000);
    Tick();
    EXPECT_FALSE(calls.isEmpty());
}

TEST_F(SchedulerFixture, FailedLoginPausesTenMinutes)
{
    t.p.CycleRole = 2;   // role 2 has no stored URL and may not use a portal: every attempt fails
    Tick();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(t.p.CycleRole, 2);           // the same role is served again after the pause
    EXPECT_EQ(t.p.LoginFailures, 0);
    EXPECT_NEAR(t.p.PauseUntil, t.clock.now() + 10 * OneMinute, 2 * OneSecond);
    EXPECT_TRUE(t.p.LogText.contains(QStringLiteral("多次登录失败，等待10分钟后继续！") + FormatGeneralDate(t.p.PauseUntil)));
    EXPECT_EQ(t.p.LogText.count(QStringLiteral("登陆失败，正在重新登录！")), 6);
    Tick();
    EXPECT_EQ(t.p.LogText.count(QStringLiteral("登陆失败，正在重新登录！")), 6);   // paused: nothing tried
}
