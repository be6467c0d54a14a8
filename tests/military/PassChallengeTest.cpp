// The pass challenge on the wire against the simulated one: rewards, retries, the day's
// attempts and the pass it starts with which general.
#include "ChallengeEntries.h"

#include "ground/Dates.h"
#include "military/Challenges.h"
#include "military/ExpeditionRules.h"

#include <gtest/gtest.h>

namespace {

// Sets the simulated pass challenge to a chosen state, calls DoGuoGuan for the role and compares
// the exact requests, the log and the entry's next run time. The tests share one path through the
// code: a status request comes first, then waiting rewards or a lost fight are dealt with, and
// only then may a new fight start. State lives on two sides, the simulated challenge that
// challenge() replaces and the role's own fields such as passRetries, which it leaves alone.
// Moment is the tolerance for next run times, since the clock may move between the run and the
// check.
constexpr double Moment = 10 * OneSecond;

ChallengeEntry PassEntry()
{
    ChallengeEntry e;
    e.mode = PassChallenge;
    return e;
}

struct Pass : ChallengeWorld {
    // The world is built around a single queue entry of the pass mode, the one entry() returns in
    // the tests below.
    Pass() : ChallengeWorld(PassEntry()) {}
    // A new challenge state: won passes of the running attempt, a lost last fight, rewards.
    void challenge(int cleared, bool lost, std::vector<sim::PassReward> rewards = {}, bool waiting = false)
    {
        sim([&](sim::Challenges& ch, sim::Army&, sim::City&) {
            // Assigning the whole struct puts its other fields back to their defaults, so no fight
            // or reward of an earlier state survives. Only the day is kept, and a running or lost
            // attempt already counts as one used: challenge(2, true) gives 1, challenge(0, false)
            // gives 0.
            ch.pass = {ch.pass.day, cleared > 0 || lost ? 1 : 0};
            ch.pass.cleared = cleared;
            ch.pass.lost = lost;
            ch.pass.rewards = rewards;
            ch.pass.rewardsWaiting = waiting;
        });
    }
    int attempts()
    {
        return sim([](sim::Challenges& ch, sim::Army&, sim::City&) { return ch.pass.attemptsToday; });
    }
};

TEST_F(Pass, AFinishedChallengeClaimsTheWantedRewardsAndANewOneStartsWithTheFirstGeneralOnly)
{
    w.role.AutoDiuList = QStringLiteral(",招贤书,");
    challenge(0, false, {{"1", QStringLiteral("铜币袋")}, {"2", QStringLiteral("招贤书")}}, true);

    DoGuoGuan(w.p, w.R, 0);

    // The order matters: the claim names only reward 1 because 招贤书 is on the discard list, and the
    // status is read again before a fight starts. Passes count from 0 on the wire and from 1 in
    // the log, so tid=0 is 第1关.
    EXPECT_EQ(w.bodies(), (QStringList{"serverType=guoguan&eventID=1", "serverType=guoguan&eventID=4&ids=1",
                                       "serverType=guoguan&eventID=1",
                                       "serverType=guoguan&eventID=7&tid=1&officerIDs=101&type=0",
                                       "serverType=guoguan&eventID=2&officerIDs=101&tid=0&type=0"}));
    EXPECT_TRUE(w.log().contains(QStringLiteral("过关斩将【招贤书】：自动丢弃")));
    EXPECT_TRUE(w.log().contains(QStringLiteral("过关斩将挑战第1关开始！")));
    EXPECT_EQ(w.city([](sim::City& c, sim::Player&) { return c.countOf(QStringLiteral("铜币袋")); }), 1);
    EXPECT_EQ(w.city([](sim::City& c, sim::Player&) { return c.countOf(QStringLiteral("招贤书")); }), 0);
    EXPECT_EQ(w.role.passLimit, 2);
    EXPECT_EQ(entry().runsToday, 0);   // read before this attempt began
    EXPECT_NEAR(entry().nextRun, now() + 3 * OneMinute, Moment);
    EXPECT_EQ(attempts(), 1);
}

TEST_F(Pass, WithEveryRewardUnwantedTheClaimNamesNoneAndTheGameDropsThem)
{
    w.role.AutoDiuList = QStringLiteral(",铜币袋,招贤书,");
    challenge(0, false, {{"1", QStringLiteral("铜币袋")}, {"2", QStringLiteral("招贤书")}}, true);
    // The count is taken before the run, so the check below proves that the unwanted bag was not
    // added.
    const int bags = w.city([](sim::City& c, sim::Player&) { return c.countOf(QStringLiteral("铜币袋")); });

    DoGuoGuan(w.p, w.R, 0);

    // The claim is sent even with no ids: it is what clears the waiting rewards and lets the new
    // attempt begin.
    EXPECT_EQ(w.bodiesWith("serverType=guoguan&eventID=4"), QStringList{"serverType=guoguan&eventID=4&ids="});
    EXPECT_EQ(w.city([](sim::City& c, sim::Player&) { return c.countOf(QStringLiteral("铜币袋")); }), bags);
    EXPECT_TRUE(w.log().contains(QStringLiteral("过关斩将【铜币袋,招贤书】：自动丢弃")));
    EXPECT_TRUE(w.log().contains(QStringLiteral("过关斩将挑战第1关开始！")));
    EXPECT_TRUE(sim([](sim::Challenges& ch, sim::Army&, sim::City&) { return ch.pass.rewards.empty(); }));
}

TEST_F(Pass, ALostPassIsRetriedThreeTimesAndTheFourthLossGivesTheAttemptUp)
{
    // The retry count is kept in the role across calls, while challenge() rebuilds the same loss
    // each turn, so the log counts 1, 2, 3.
    w.role.passRetries = 0;
    for (int turn = 1; turn <= 3; ++turn) {
        challenge(2, true);   // passes 0 and 1 won, pass 2 lost
        w.clearRecords();
        DoGuoGuan(w.p, w.R, 0);
        EXPECT_EQ(w.bodiesWith("eventID=8").size(), 1);
        EXPECT_TRUE(w.bodiesWith("eventID=3").isEmpty());
        EXPECT_EQ(w.log().first(), QStringLiteral("过关斩将挑战失败，进行第%1次重试！").arg(turn));
        EXPECT_TRUE(w.log().contains(QStringLiteral("过关斩将挑战第3关开始！")));
        EXPECT_EQ(w.bodiesWith("eventID=2&").last(), QStringLiteral("serverType=guoguan&eventID=2&officerIDs=101&tid=2&type=0"));
    }
    challenge(2, true);
    w.clearRecords();
    DoGuoGuan(w.p, w.R, 0);
    // The fourth loss sends eventID=8 as the retries did, but eventID=3 follows it and the count
    // returns to 0, so the next attempt has its full retries.
    EXPECT_EQ(w.bodies().mid(0, 3), (QStringList{"serverType=guoguan&eventID=1", "serverType=guoguan&eventID=8",
                                                 "serverType=guoguan&eventID=3"}));
    EXPECT_EQ(w.log().first(), QStringLiteral("过关斩将挑战失败，退出本次闯关！"));
    EXPECT_EQ(w.role.passRetries, 0);
    // The given-up attempt's rewards wait; a new attempt begins at the first pass.
    EXPECT_TRUE(w.log().contains(QStringLiteral("过关斩将挑战第1关开始！")));
}

TEST_F(Pass, AFightInProgressOrTheDaysAttemptsUsedStartNothing)
{
    sim([](sim::Challenges& ch, sim::Army&, sim::City&) {
        ch.pass.fighting = 0;
        ch.pass.fighter = QStringLiteral("101");
        // The largest possible end time keeps the fight running however far the clock moves during
        // the test.
        ch.pass.fightEndsAt = std::numeric_limits<qint64>::max();
    });
    DoGuoGuan(w.p, w.R, 0);
    EXPECT_EQ(w.bodies(), QStringList{"serverType=guoguan&eventID=1"});
    EXPECT_NEAR(entry().nextRun, now() + 2 * OneMinute, Moment);

    sim([](sim::Challenges& ch, sim::Army&, sim::City&) {
        // This also removes the fight set above, so the used-up attempts alone hold the second run
        // back.
        ch.pass = {ch.pass.day, sim::kPassAttemptsPerDay};
    });
    w.clearRecords();
    DoGuoGuan(w.p, w.R, 0);
    EXPECT_EQ(w.bodies(), QStringList{"serverType=guoguan&eventID=1"});
    EXPECT_EQ(entry().runsToday, 2);
    // Compared exactly, without Moment, because the value derives from the role's stored day start
    // and not from the current time.
    EXPECT_EQ(entry().nextRun, NextGameDay(w.role.ServerDayStart));
}

TEST_F(Pass, NothingStartsWhileTheFirstPassIsClosed)
{
    w.script("serverType=guoguan&eventID=1",
             Ok(R"("block":{"type":0,"useNum":0,"totalNum":2,"qx":[{"canTz":0},{"canTz":1}],"sf":[]})"));
    entry().nextRun = 0;
    DoGuoGuan(w.p, w.R, 0);
    EXPECT_EQ(w.bodies(), QStringList{"serverType=guoguan&eventID=1"});
    EXPECT_EQ(entry().nextRun, 0);   // left as it was: the engine holds it back
}

TEST_F(Pass, ARefusedClaimWaitsHalfAnHour)
{
    challenge(0, false, {{"1", QStringLiteral("铜币袋")}}, true);
    w.script("serverType=guoguan&eventID=4", Refused(QStringLiteral("背包已满")));
    DoGuoGuan(w.p, w.R, 0);
    EXPECT_TRUE(w.log().contains(QStringLiteral("过关斩将：背包已满")));
    EXPECT_NEAR(entry().nextRun, now() + 30 * OneMinute, Moment);
    // No fight may start while the rewards are unclaimed, so the refusal ends the run before any
    // start request.
    EXPECT_TRUE(w.bodiesWith("eventID=2&").isEmpty());
}

}  // namespace
