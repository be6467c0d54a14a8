#include "ground/Dates.h"
#include "ground/GameError.h"
#include "play/Scheduler.h"
#include "program/ActivityLog.h"
#include "program/TurnRules.h"
#include "support/GameWorld.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>
#include <functional>

namespace {
// Calls made by the fake task rows, as "role:task".
QStringList calls;
// What the farm row does after moving its due time (a failure, say).
std::function<void(Program&)> farmThen;

TaskOutcome Record(Program& p, quint8 role, int task)
{
    calls << QStringLiteral("%1:%2").arg(role).arg(task);
    if (task == 0) {
        p.role(role).FarmDue = p.clock->now() + OneMinute;
        if (farmThen)
            farmThen(p);
    }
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
        farmThen = nullptr;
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

// Roles 2 and 3 have no stored URL and may not use a portal: every login attempt fails.
TEST_F(SchedulerFixture, AFailedLoginPausesThatRoleAloneUntilEveryRoleHasFailed)
{
    const QString failedAttempt = QStringLiteral("登陆失败，正在重新登录！");
    t.p.CycleRole = 2;
    Tick();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(t.p.LogText.count(failedAttempt), 6);
    EXPECT_EQ(t.p.LoginFailures, 0);
    EXPECT_EQ(t.p.PauseUntil, 0);          // the others play on
    EXPECT_EQ(t.p.CycleRole, 3);           // the next role gets the next tick
    const double until = t.p.role(2).turns.restUntil;
    EXPECT_NEAR(until, t.clock.now() + 10 * OneMinute, 2 * OneSecond);
    EXPECT_TRUE(t.p.LogText.contains(QStringLiteral("2 [] 登录失败，本帐号暂停到") + FormatGeneralDate(until)
                                     + QStringLiteral("，其他帐号继续")));

    Tick();   // role 3 fails as well
    LiveRole(1);   // (the failed logins ended the live session)
    Tick();   // role 1 plays; the paused roles are passed over
    EXPECT_EQ(calls, (QStringList{"1:0", "1:1", "1:2"}));
    Tick();
    EXPECT_EQ(t.p.LogText.count(failedAttempt), 12);
    EXPECT_EQ(t.p.PauseUntil, 0);

    // Once every ticked role has failed, play as a whole waits.
    t.p.GatewayUrl.clear();
    t.p.role(1).GameUrl.clear();
    t.p.CycleRole = 1;
    t.p.role(1).FarmDue = 0;
    Tick();
    EXPECT_NEAR(t.p.PauseUntil, t.clock.now() + 10 * OneMinute, 2 * OneSecond);
    EXPECT_TRUE(t.p.LogText.contains(QStringLiteral("多次登录失败，等待10分钟后继续！") + FormatGeneralDate(t.p.PauseUntil)));
    EXPECT_EQ(t.p.LogText.count(failedAttempt), 18);
    Tick();
    EXPECT_EQ(t.p.LogText.count(failedAttempt), 18);   // paused: nothing tried
    t.clock.advanceMs(10 * 60 * 1000 + 1000);
    Tick();
    EXPECT_EQ(t.p.LogText.count(failedAttempt), 24);   // every role is tried again
}

TEST_F(SchedulerFixture, AFailedTaskLogsOneLineAndWaitsTenMinutes)
{
    const struct {
        std::function<void()> fail;
        const char* line;   // nullptr: the failure logged its own line or is none
        double dueAfterMinutes;
    } cases[] = {
        {[] { throw ScriptError(QStringLiteral("pt.block: member of a null value")); }, "收资源：游戏的回答无法读取，10分钟后再试", 10},
        {[] { throw GameError(ErrTroops, QStringLiteral("配兵错误")); }, "收资源：配兵错误，10分钟后再试", 10},
        {[] { throw GameError(ErrNetwork, QString()); }, nullptr, 10},   // "网络超时" is already in the log
        {[] { throw PlayStopped(); }, nullptr, 1},                        // no failure: the due time it set stays
    };
    for (const auto& c : cases) {
        t.p.role(1).FarmDue = 0;
        t.p.role(1).turns = RoleTurns{};
        t.p.CycleRole = 1;
        t.host.logLines.clear();
        farmThen = [&c](Program&) { c.fail(); };
        Tick();
        // The turn ended there; after a failure the role rests and the next role is served.
        const bool failed = c.dueAfterMinutes == 10;
        EXPECT_EQ(t.p.CycleRole, failed ? 2 : 1) << c.line;
        EXPECT_EQ(t.p.role(1).turns.restUntil > t.clock.now(), failed) << c.line;
        EXPECT_NEAR(t.p.role(1).FarmDue, t.clock.now() + c.dueAfterMinutes * OneMinute, OneSecond) << c.line;
        if (c.line) {
            ASSERT_EQ(t.host.logLines.size(), 1);
            EXPECT_TRUE(t.host.logLines[0].endsWith(QStringLiteral(" 1 [] ") + QString::fromUtf8(c.line))) << t.host.logLines[0].toStdString();
        } else {
            EXPECT_TRUE(t.host.logLines.isEmpty());
        }
    }

    // A due time the task had already put further ahead is kept.
    t.p.role(1).FarmDue = 0;
    t.p.role(1).turns = RoleTurns{};
    t.p.CycleRole = 1;
    farmThen = [](Program& p) {
        p.role(1).FarmDue = p.clock->now() + 1;
        throw ScriptError(QStringLiteral("x"));
    };
    Tick();
    EXPECT_NEAR(t.p.role(1).FarmDue, t.clock.now() + 1, OneSecond);
}

// The farm task against a game that answers its first request with something unreadable: one
// request, one log line, and the next ticks leave the farm alone.
TEST(SchedulerOnTheWire, AnUnreadableAnswerIsNotAskedForAgainAtEveryTick)
{
    const struct {
        const char* what;
        QByteArray answer;
        int status;
    } answers[] = {
        {"invalid JSON", R"({"error":0,"block":[{"tileID":1},})", 200},
        {"wrong types", R"({"error":0,"execution":5,"value":100,"expendLV":1,"block":[null]})", 200},
        {"bad UTF-8", "{\"error\":0,\"block\":[\xff\xfe]}", 200},
        {"500 page", "<html><h1>HTTP Status 500</h1></html>", 500},
    };
    for (const auto& a : answers) {
        GameWorld w;
        w.p.Running = true;
        w.p.RoleTicked[GameWorld::R] = true;
        w.role.ServerDayStart = w.p.clock->now();
        w.role.QuizStart = w.p.clock->now() + 0.5;
        w.role.TaskList = QStringLiteral("1");
        w.script("serverType=farm&eventID=1&", a.answer, -1, a.status);
        for (int i = 0; i < 10; ++i) {
            SchedulerTick(w.p);
            w.tp.clock.advanceMs(500);
        }
        EXPECT_EQ(w.bodiesWith(QStringLiteral("serverType=farm&eventID=1&")).size(), 1) << a.what;
        EXPECT_GT(w.role.FarmDue, w.p.clock->now() + 9 * OneMinute) << a.what;
        // One failure line each: the task's own for an unreadable answer, the network failure's
        // for a server error page.
        EXPECT_EQ(w.log().filter(QStringLiteral("收资源：")).size(), a.status == 500 ? 0 : 1) << a.what;
        EXPECT_EQ(w.log().filter(QStringLiteral("网络超时")).size(), a.status == 500 ? 1 : 0) << a.what;
    }
}

// Thirty seconds before the quiz, the quiz clock is read once, not at every tick of the minute.
TEST(SchedulerQuizClock, IsReadOnceInTheMinuteBeforeTheQuiz)
{
    GameWorld w;
    w.p.Running = true;
    w.p.RoleTicked[GameWorld::R] = true;
    w.role.TaskList = QStringLiteral("0");
    w.shiftSimClock(-30);   // 11:59:30 on the server
    for (int i = 0; i < 20; ++i) {
        SchedulerTick(w.p);
        w.tp.clock.advanceMs(500);
    }
    EXPECT_EQ(w.bodiesWith(QStringLiteral("serverType=questionsanswers&eventID=1")).size(), 1);
    EXPECT_NEAR(w.role.QuizStart, w.p.clock->now() + 20 * OneSecond, 2 * OneSecond);
}

// A role whose turns keep failing rests longer each time, up to ten minutes; its logins for
// failed turns come to at most six an hour.
TEST(TurnRules, BackoffDoublesAndFailedTurnLoginsAreBoundPerHour)
{
    RoleTurns turns;
    double now = 1000;
    const double expectedSeconds[] = {30, 60, 120, 240, 480, 600, 600, 600};
    std::vector<double> rests;
    for (const double seconds : expectedSeconds) {
        turns.loggedIn = false;
        NoteFailedTurn(turns, now);
        EXPECT_NEAR(turns.restUntil - now, seconds * OneSecond, 1e-9) << seconds;
        EXPECT_FALSE(turns.loginPaused);
        now = turns.restUntil;
    }
    NoteTurnDone(turns);
    EXPECT_EQ(turns.failedTurns, 0);
    NoteFailedTurn(turns, now);
    EXPECT_NEAR(turns.restUntil - now, 30 * OneSecond, 1e-9);   // a turn that ran starts it over

    // Every failed turn logged in: the sixth login within the hour rests the role until an hour
    // after the first.
    turns = RoleTurns{};
    const double first = now;
    for (int login = 1; login <= FailedTurnLoginsPerHour; ++login) {
        turns.loggedIn = true;
        NoteFailedTurn(turns, now);
        if (login < FailedTurnLoginsPerHour) {
            EXPECT_LT(turns.restUntil, first + 60 * OneMinute) << login;
        }
        now = turns.restUntil;
    }
    EXPECT_NEAR(turns.restUntil, first + 60 * OneMinute, 1e-9);

    NoteFailedLogin(turns, now);
    EXPECT_TRUE(LoginPaused(turns, now));
    EXPECT_NEAR(turns.restUntil, now + 10 * OneMinute, 1e-9);
    EXPECT_FALSE(LoginPaused(turns, now + 11 * OneMinute));
}
