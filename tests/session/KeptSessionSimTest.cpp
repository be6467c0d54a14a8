// Kept sessions against the simulated world, which ends a session as a game does: unused for
// longer than it allows, or when its account enters elsewhere.
#include "SimSession.h"

#include "ground/Clock.h"
#include "ground/Dates.h"
#include "play/Scheduler.h"
#include "program/ActivityLog.h"
#include "program/Settings.h"
#include "program/TaskTable.h"
#include "session/SessionKeeper.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString Official = QStringLiteral("官网三国时代");

class KeptSessionSim : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.addRole(1, Official, QStringLiteral("zhao"), QStringLiteral("demo-zhao"), QStringLiteral("1区"));
        s.addRole(2, Official, QStringLiteral("qian"), QStringLiteral("demo-qian"), QStringLiteral("2区"));
        s.p.Running = true;
    }
    // Role 1's turn with its resources due: the whole task table, as play runs it.
    void roleOnesTurn()
    {
        RoleRecord& r = s.p.role(1);
        r.TaskList = QStringLiteral("1");
        r.FarmDue = 0;
        r.ServerDayStart = s.p.clock->now();
        r.QuizStart = s.p.clock->now() + 0.5;
        r.QuizClockReadAt = s.p.clock->now();
        s.p.RoleTicked[1] = true;
        s.p.RoleTicked[2] = false;
        s.p.CycleRole = 1;
        SchedulerTick(s.p);
    }
    int lines(const QString& text) const { return s.tp.host.logLines.filter(text).size(); }

    SimSession s;
};

// Role 1 comes back to the session it kept and finds it ended: its first answer says so, one
// login follows, and the turn's task runs as if nothing had happened.
TEST_F(KeptSessionSim, ASessionTheWorldEndedCostsOneLoginAndTheTurnGoesOn)
{
    const struct {
        const char* name;
        std::function<void(sim::World&)> end;
    } endings[] = {
        {"unused too long", [](sim::World& w) {
             w.sessions().setIdleLimitMs(5 * 60 * 1000);   // shorter than the program lets a session idle
             w.clock().shift(6 * 60);
         }},
        {"entered in a browser", [](sim::World& w) { w.sessions().end(QStringLiteral("zhao")); }},
    };
    for (const auto& ending : endings) {
        s.forgetSession();
        EnsureLogin(s.p, 1);
        EnsureLogin(s.p, 2);
        s.server.withWorld(ending.end);
        s.clearLog();
        s.tp.host.logLines.clear();
        roleOnesTurn();

        // The farm's first request is refused, one login follows by the stored link, then the
        // farm is read and tended.
        const QStringList sent = s.log();
        ASSERT_GE(sent.size(), 2) << ending.name;
        EXPECT_TRUE(sent[0].contains(QStringLiteral("serverType=farm&eventID=1&"))) << sent.join('\n').toStdString();
        EXPECT_TRUE(sent[1].contains(QStringLiteral("GET /s1/sanguo/index.jsp"))) << sent.join('\n').toStdString();
        EXPECT_EQ(sent.filter(QStringLiteral("GET /s1/sanguo/index.jsp")).size(), 1) << ending.name;
        EXPECT_GE(sent.filter(QStringLiteral("serverType=farm&eventID=1&")).size(), 2) << ending.name;   // read again, in the new one
        EXPECT_EQ(lines(QStringLiteral("游戏会话已结束，重新登录")), 1) << ending.name;
        EXPECT_EQ(lines(QStringLiteral("网络超时")), 0) << ending.name;
        const RoleRecord& r = s.p.role(1);
        EXPECT_EQ(r.turns.failedTurns, 0) << ending.name;
        EXPECT_GT(r.FarmDue, s.p.clock->now()) << ending.name;
        EXPECT_FALSE(s.p.GatewayUrl.isEmpty()) << ending.name;
        s.server.withWorld([](sim::World& w) { w.sessions().setIdleLimitMs(sim::Sessions::kDefaultIdleLimitMs); });
    }
}

// The same account entering its other server ends its session here, as the world does: the
// switch back logs in at once, without asking the ended session first.
TEST_F(KeptSessionSim, AnAccountEnteredOnItsOtherServerLogsInAgainWithoutAFailedRequest)
{
    s.server.withWorld([](sim::World& w) { w.createPlayer(QStringLiteral("zhao"), QStringLiteral("s2"), QStringLiteral("赵二"), 2).step = -1; });
    s.addRole(3, Official, QStringLiteral("zhao"), QStringLiteral("demo-zhao"), QStringLiteral("2区"));
    EnsureLogin(s.p, 1);
    EnsureLogin(s.p, 3);
    s.clearLog();
    EnsureLogin(s.p, 1);
    const QStringList sent = s.log();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_TRUE(sent.first().contains(QStringLiteral("GET /s1/sanguo/index.jsp"))) << sent.join('\n').toStdString();
    EXPECT_EQ(lines(QStringLiteral("游戏会话已结束")), 0);
}

}  // namespace
