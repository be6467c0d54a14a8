// The arena on the wire, against the simulated ladder: whom the role challenges, its state and
// its next look, and the task row that waits for the generals.
#include "support/GameWorld.h"

#include "economy/Buildings.h"
#include "ground/Dates.h"
#include "military/Arena.h"
#include "military/ArenaTasks.h"
#include "military/Roster.h"
#include "play/Scheduler.h"
#include "program/Tasks.h"

#include <gtest/gtest.h>

namespace {

// Checks how ArenaChallenge and RunArenaTask pick a rival, what they send and what they note in
// the role. A test first shapes the simulated arena seat, then makes the call, then compares the
// recorded requests and log with ArenaState, ArenaRank, ArenaTargets and ArenaDue. Those role
// fields carry over from one call to the next, so the steps within a test depend on their order.
// Times are fractions of a day, and due times counted from the clock get three seconds of slack
// because it may move between call and check.
constexpr double Tolerance = 3 * OneSecond;

// The role stands at rank 150; the five above are 145 (officerList[0]) .. 149.
struct ArenaWorld {
    ArenaWorld()
    {
        seat([](sim::ArenaSeat& a) { a.rank = 150; });
        w.role.JingjiChangPeibing = QStringLiteral("5B100");   // every arm can lead infantry
        // The day began six hours ago, so its end is 18 hours off and cannot be mistaken for a
        // wait of an hour or less.
        w.role.ServerDayStart = w.p.clock->now() - 0.25;
        RefreshBuildings(w.p, w.R);   // the office level opens the soldier kinds
        GetWjList(w.p, w.R);
        w.city([](sim::City&, sim::Player& p) { p.money = 50000; });
        w.world([](sim::World& world, sim::Player& p) {
            for (sim::General& g : world.armies().army(world, p).generals)
                g.status = QStringLiteral("空闲");
        });
        // Drops the requests made by the set-up, so that the tests see just those of the calls
        // they make.
        w.clearRecords();
    }
    // Changes the simulated server's side only; the role's own Arena fields keep their old values
    // until the next look reads the seat.
    template <class F>
    void seat(F&& f)
    {
        w.world([&f](sim::World& world, sim::Player& p) { f(world.contests().of(world, p).arena); });
    }
    double now() const { return w.p.clock->now(); }

    GameWorld w;
};

// The world is a separate base so that a test can also build further ArenaWorld objects on its
// own, which a gtest fixture does not allow.
struct Arena : ::testing::Test, ArenaWorld {};

// The leading digit says how many ranks above the role the search starts: from 150, "5" gives 145
// and "3" gives 147. Rivals named in ArenaTargets are passed over towards the role's own rank, so
// with 145 and 146 listed it takes 147. The name is looked for as plain text, hence a longer name
// containing that of 145 also rules 145 out.
TEST_F(Arena, ChallengesTheFirstReachableRivalNotChallengedBefore)
{
    struct Case {
        const char* setting;
        QString targets;
        int rank;   // 0: no challenge
    } cases[] = {
        {"5B100", {}, 145},
        {"1B100", {}, 149},
        {"3B100", {}, 147},
        {"5B100", sim::ArenaName(145) + u',' + sim::ArenaName(146) + u',', 147},
        {"5B100", QStringLiteral("前") + sim::ArenaName(145) + QStringLiteral("后,"), 146},   // a part of a longer name
        {"XB100", {}, 0},
        {"0B100", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting + (" " + c.targets.toStdString()));
        // A fresh world for each case, since a challenge leaves a running fight, a new target list
        // and a new due time behind.
        ArenaWorld t;
        t.w.role.JingjiChangPeibing = QString::fromLatin1(c.setting);
        t.w.role.ArenaTargets = c.targets;

        ArenaChallenge(t.w.p, t.w.R);

        const QStringList sent = t.w.bodiesWith("jingji&eventID=3");
        // A leading character that is no digit from 1 up means no challenge; the task looks again
        // in an hour.
        if (c.rank == 0) {
            EXPECT_TRUE(sent.isEmpty());
            EXPECT_EQ(t.w.role.ArenaState, 0);
            EXPECT_NEAR(t.w.role.ArenaDue, t.now() + 60 * OneMinute, Tolerance);
            continue;
        }
        EXPECT_EQ(sent, QStringList{QStringLiteral("serverType=jingji&eventID=3&targetID=%1").arg(900000 + c.rank)});
        const QString name = sim::ArenaName(c.rank);
        EXPECT_EQ(t.w.log().last(), QStringLiteral("竞技场【目标%1，排名：%2】：挑战开始").arg(name).arg(c.rank));
        // The newest rival goes in front of the older names, each followed by a comma.
        EXPECT_EQ(t.w.role.ArenaTargets, name + u',' + c.targets);
        EXPECT_EQ(t.w.role.ArenaState, 1);
        // The noted rank is the role's own at the time of the challenge, not the rival's; a later
        // look compares it to notice a win.
        EXPECT_EQ(t.w.role.ArenaRank, 150);
        EXPECT_NEAR(t.w.role.ArenaDue, t.now() + 10 * OneMinute, Tolerance);
        EXPECT_FALSE(t.w.bodiesWith("junshi&eventID=5").isEmpty());   // troops first
    }
}

TEST_F(Arena, CoolDownDayEndAndRunningChallenge)
{
    seat([this](sim::ArenaSeat& a) { a.cooldownUntil = w.simNowMs() + 30000; });
    ArenaChallenge(w.p, w.R);
    EXPECT_EQ(w.role.ArenaState, 2);
    // 30 seconds of cool-down plus two seconds of margin.
    EXPECT_NEAR(w.role.ArenaDue, now() + 32 * OneSecond, Tolerance);
    EXPECT_TRUE(w.bodiesWith("jingji&eventID=3").isEmpty());

    seat([](sim::ArenaSeat& a) {
        a.cooldownUntil = 0;
        a.challengesToday = sim::kArenaChallengesPerDay;
    });
    ArenaChallenge(w.p, w.R);
    EXPECT_EQ(w.role.ArenaState, 0);
    // Compared exactly, because it is derived from the day's start and not from the moving clock:
    // ten minutes into the next server day.
    EXPECT_DOUBLE_EQ(w.role.ArenaDue, w.role.ServerDayStart + 1 + 10 * OneMinute);

    const QString rival = sim::ArenaName(147);
    // challengesToday is still at its limit from the step above, yet the running fight decides the
    // state. The rival was not in the role's list, so the look has to add it.
    seat([this, &rival](sim::ArenaSeat& a) {
        a.rank = 140;   // the ladder moved on
        a.targetName = rival;
        a.targetRank = 137;
        a.fightEndsAt = w.simNowMs() + 60000;
    });
    w.role.ArenaTargets = QStringLiteral("甲,");
    ArenaChallenge(w.p, w.R);
    EXPECT_EQ(w.role.ArenaState, 1);
    EXPECT_EQ(w.role.ArenaRank, 140);
    EXPECT_EQ(w.role.ArenaTargets, rival + QStringLiteral(",甲,"));
    EXPECT_NEAR(w.role.ArenaDue, now() + 10 * OneMinute, Tolerance);
    // The records were not cleared in between, so this covers the three looks together.
    EXPECT_TRUE(w.bodiesWith("jingji&eventID=3").isEmpty());
}

TEST_F(Arena, AChallengeRunsThenCoolsDown)
{
    ArenaChallenge(w.p, w.R);
    ASSERT_EQ(w.role.ArenaState, 1);

    w.shiftSimClock(60);   // the fight is on
    ArenaChallenge(w.p, w.R);
    EXPECT_EQ(w.role.ArenaState, 1);
    EXPECT_EQ(w.bodiesWith("jingji&eventID=3").size(), 1);

    w.shiftSimClock(180);   // the three-minute fight ended a minute ago: nine minutes of cool-down left
    ArenaChallenge(w.p, w.R);
    EXPECT_EQ(w.role.ArenaState, 2);
    // Fight and cool-down take 180 + 600 seconds; 240 have passed, which leaves 540, plus the two
    // seconds of margin.
    EXPECT_NEAR(w.role.ArenaDue, now() + (540 + 2) * OneSecond, Tolerance);
    EXPECT_EQ(w.bodiesWith("jingji&eventID=3").size(), 1);

    // One second more than the 540 left, so the cool-down is over and a second challenge goes out.
    w.shiftSimClock(541);
    ArenaChallenge(w.p, w.R);
    EXPECT_EQ(w.role.ArenaState, 1);
    EXPECT_EQ(w.bodiesWith("jingji&eventID=3").size(), 2);
}

TEST_F(Arena, AWonChallengeFreesItsOpponentOnce)
{
    const QString won = sim::ArenaName(150) + QStringLiteral(",");
    w.role.ArenaRank = 155;   // noted while the last challenge ran; the role is 150 now
    w.role.ArenaTargets = won + QStringLiteral("乙,");
    // The cool-down keeps a new challenge from starting, which would put another name into the
    // list checked below.
    seat([this](sim::ArenaSeat& a) { a.cooldownUntil = w.simNowMs() + 60000; });

    ArenaChallenge(w.p, w.R);
    EXPECT_EQ(w.role.ArenaTargets, QStringLiteral("乙,"));
    // The rank moved from 155 to 150, which counts as a win. Noting 150 at once is what stops the
    // next look from seeing the same win again.
    EXPECT_EQ(w.role.ArenaRank, 150);

    ArenaChallenge(w.p, w.R);   // still cooling down: the same win takes no second name
    EXPECT_EQ(w.role.ArenaTargets, QStringLiteral("乙,"));
}

// Once the five above were all tried the arena waits; the next server day it challenges them
// again instead of idling for the rest of the run.
TEST_F(Arena, TheChallengedAreForgottenAtTheNextServerDay)
{
    w.role.ArenaTargetsDay = w.role.ServerDayStart;
    for (int rank = 145; rank <= 149; ++rank)
        w.role.ArenaTargets += sim::ArenaName(rank) + u',';
    ArenaChallenge(w.p, w.R);
    EXPECT_TRUE(w.bodiesWith("jingji&eventID=3").isEmpty());
    EXPECT_NEAR(w.role.ArenaDue, now() + 60 * OneMinute, Tolerance);

    w.role.ServerDayStart += 1;   // as the login after the day's start reads it
    ArenaChallenge(w.p, w.R);
    EXPECT_EQ(w.bodiesWith("jingji&eventID=3"), QStringList{QStringLiteral("serverType=jingji&eventID=3&targetID=900145")});
    EXPECT_EQ(w.role.ArenaTargets, sim::ArenaName(145) + u',');
    EXPECT_EQ(w.role.ArenaTargetsDay, w.role.ServerDayStart);
}

TEST_F(Arena, TheTaskWaitsForTheGeneralsToComeHome)
{
    w.role.TaskList = QStringLiteral("00000000000000001");
    w.world([this](sim::World& world, sim::Player& p) { world.armies().army(world, p).dispatch(QStringLiteral("102"), w.simNowMs() + 600000); });
    // Reads the roster again, so that the role knows of the trip before the task runs.
    GetWjList(w.p, w.R);
    w.clearRecords();

    RunArenaTask(w.p, w.R);
    EXPECT_TRUE(w.bodies().isEmpty());
    // A trip of 600 seconds puts the next look about 603 seconds ahead, just after the return.
    EXPECT_NEAR(w.role.ArenaDue, now() + 601 * OneSecond + 2 * OneSecond, Tolerance);

    w.world([](sim::World& world, sim::Player& p) { world.armies().army(world, p).general(QStringLiteral("102"))->busyUntil = 1; });
    GetWjList(w.p, w.R);
    w.clearRecords();
    RunArenaTask(w.p, w.R);   // everybody home: back "now", which is not too late
    EXPECT_EQ(w.bodies().value(0), QStringLiteral("serverType=jingji&eventID=1"));

    // A plain GameWorld is needed here, because the ArenaWorld constructor has already read the
    // roster.
    GameWorld unread;   // a roster never read is read first
    RunArenaTask(unread.p, unread.R);
    EXPECT_EQ(unread.bodies().value(0), QStringLiteral("serverType=junshi&eventID=1"));
}

// The default troops (four slots of 100) are more than the first general (300) may lead: the
// game refuses a slot, and the arena waits an hour however often the scheduler visits the role.
TEST_F(Arena, TroopsTheGameRefusesPutTheArenaOffForAnHour)
{
    w.role.JingjiChangPeibing = QStringLiteral("5DND100D100D100D100");
    w.role.TaskList = QString(TaskCount, u'0');
    w.role.TaskList[16] = u'1';
    w.role.QuizStart = now() + 1;   // a fresh quiz clock: the turns send the arena's requests only
    w.p.RoleTicked[w.R] = true;
    GetWjList(w.p, w.R);   // everybody home
    w.clearRecords();
    std::vector<TaskRow> rows;
    for (const TaskRow& row : ArenaTaskRows())
        if (row.task == 16)
            rows.push_back(row);
    const auto refusals = [this] { return w.log().filter(QStringLiteral("超过武将带兵上限")).size(); };
    const auto turnAfter = [this, &rows](int minutes) {
        w.tp.clock.advanceMs(qint64(minutes) * 60 * 1000);
        w.shiftSimClock(qint64(minutes) * 60);
        SchedulerTick(w.p, rows);
    };

    turnAfter(0);
    ASSERT_EQ(refusals(), 1);
    EXPECT_TRUE(w.log().contains(QStringLiteral("自动竞技场：配兵错误，网络连接错误，60分钟后再试"))) << w.log().join(u'\n').toStdString();
    EXPECT_EQ(w.role.ArenaState, 0);
    EXPECT_NEAR(w.role.ArenaDue, now() + 60 * OneMinute, Tolerance);
    EXPECT_TRUE(w.bodiesWith("jingji&eventID=3").isEmpty());

    for (int minute = 5; minute < 60; minute += 5)
        turnAfter(5);
    EXPECT_EQ(refusals(), 1);
    EXPECT_EQ(w.bodiesWith("jingji&eventID=1").size(), 1);

    turnAfter(6);   // the hour is over: the arena is tried again
    EXPECT_EQ(w.bodiesWith("jingji&eventID=1").size(), 2);
    EXPECT_EQ(refusals(), 2);
}

TEST_F(Arena, ARefusedLookComesBackInTenMinutes)
{
    // The refusal comes at the first request, the look at the arena, so its reason is logged and
    // no rival is chosen.
    w.script("jingji&eventID=1", Refused(QStringLiteral("竞技场尚未开放")));
    ArenaChallenge(w.p, w.R);
    EXPECT_EQ(w.log(), QStringList{"竞技场：竞技场尚未开放"});
    EXPECT_NEAR(w.role.ArenaDue, now() + 10 * OneMinute, Tolerance);
}

}  // namespace
