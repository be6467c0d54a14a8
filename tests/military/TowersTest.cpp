// The tower and the tomb on the wire against the simulated ones: rewards by floor, the day's
// chances and the extra-chance item, reserve soldiers and the climb's start.
#include "ChallengeEntries.h"

#include "ground/Dates.h"
#include "military/Challenges.h"
#include "military/ExpeditionRules.h"

#include <gtest/gtest.h>

namespace {

// Tolerance for checks of nextRun. The waits compared here are 5, 10, 20 and 30 minutes, so ten
// seconds cannot confuse one with another.
constexpr double Moment = 10 * OneSecond;

// The requests are answered by a simulated game that keeps its own state, not by a script for
// each. The helpers set that state directly, and a test scripts an answer only where the
// simulation should be overruled.
struct Towers : ChallengeWorld {
    // A finished climb whose rewards wait.
    void rewards(std::vector<sim::TowerReward> floors, bool tomb = false)
    {
        // Replaces the waiting rewards of the chosen building and leaves the other one untouched.
        sim([&](sim::Challenges& ch, sim::Army&, sim::City&) { (tomb ? ch.tomb : ch.tower).rewards = floors; });
    }
    // Uses up the normal chances and the extras already granted: with extraToday at 1, one fight
    // more than the daily number. Two items are handed over on each call, so a turn that does not
    // climb was not stopped for want of one.
    void chancesUsed(int extraToday)
    {
        sim([&](sim::Challenges& ch, sim::Army&, sim::City& city) {
            ch.tower.fightsToday = sim::kTowerChancesPerDay + extraToday;
            ch.tower.extraToday = extraToday;
            city.give(sim::kExtraChanceItem, 2);
        });
    }
    // The closing ampersand keeps an event number that merely begins with 4 from being counted as
    // a climb.
    QStringList climbs() const { return w.bodiesWith("serverType=tower&eventID=4&"); }
};

// The discard list names what to drop, each entry between commas. The first case drops by item.
// The second drops by floor, so of two equal rewards only that of floor 10 goes. In the third
// nothing is wanted, and event 10 is sent without floors in place of event 9.
TEST_F(Towers, FinishedClimbsClaimTheWantedFloorsAndLeaveTheRest)
{
    struct Case {
        const char* discard;
        std::vector<sim::TowerReward> floors;
        const char* request;
        const char* claimedLine;   // the prefix of the claim's log line
        const char* discardLine;
    };
    const Case cases[] = {
        {",玄铁,", {{5, "精铁"}, {10, "玄铁"}}, "serverType=tower&eventID=9&floorIds=5", "修罗塔【精铁】：", "修罗塔【玄铁】：自动丢弃"},
        {",修罗塔[10层奖励],", {{5, "精铁"}, {10, "精铁"}}, "serverType=tower&eventID=9&floorIds=5", "修罗塔【精铁】：", "修罗塔【精铁】：自动丢弃"},
        {",精铁,玄铁,", {{5, "精铁"}, {10, "玄铁"}}, "serverType=tower&eventID=10", "修罗塔【】：", "修罗塔【精铁,玄铁】：自动丢弃"},
    };
    for (const Case& c : cases) {
        w.role.AutoDiuList = QString::fromUtf8(c.discard);
        rewards(c.floors);
        DoTower(w.p, w.R, 0);
        // One request or the other, never both: a second one would deal with rewards that are
        // already settled.
        EXPECT_EQ(w.bodiesWith("serverType=tower&eventID=9").size() + w.bodiesWith("serverType=tower&eventID=10").size(), 1u);
        EXPECT_TRUE(w.bodies().contains(QString::fromUtf8(c.request))) << c.discard;
        const QStringList log = w.log();
        // Compared by its beginning only, because the game's own answer follows the colon.
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&c](const QString& l) { return l.startsWith(QString::fromUtf8(c.claimedLine)); })) << c.discard;
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.discardLine))) << c.discard;
        // After the claim the same turn went on to climb. Ending that climb, emptying its rewards
        // and setting the fights back to 0 lets the next case start afresh instead of running out
        // of chances.
        sim([](sim::Challenges& ch, sim::Army&, sim::City&) {   // the climb this turn started is over
            ch.tower.climbEndsAt = 0;
            ch.tower.rewards.clear();
            ch.tower.fightsToday = 0;
        });
        bringGeneralsHome();
    }
}

TEST_F(Towers, AClimbGetsItsReserveFromTheHighestTierAndStartsOnTheEntrysFloor)
{
    ChallengeEntry e;
    e.floor = QStringLiteral("11");
    // One amount for each of the five arms; the third is the cavalry, from which 200 are wanted.
    e.reserves = {0, 0, 200, 0, 0};   // cavalry
    setEntry(e);
    sim([](sim::Challenges& ch, sim::Army& army, sim::City&) {
        ch.tower.bestFloor = 20;
        // Soldier ids run in fours by arm, so the third arm has 9 to 12 and its tier 4 is 12. Tier
        // 4 has only 150 of the 200 wanted. The single move expected below shows that the missing
        // 50 are not taken from tier 3, though 500 are free there.
        army.free[12] = 150;   // cavalry tier 4
        army.free[11] = 500;   // tier 3
    });

    DoTower(w.p, w.R, 0);

    const QStringList moves = w.bodiesWith("serverType=tower&eventID=6");
    EXPECT_EQ(moves, QStringList{"serverType=tower&eventID=6&soldierID=12&num=150&clientType=11"});
    EXPECT_EQ(climbs(), QStringList{"serverType=tower&eventID=4&officerIds=101%2C102&start=11&autoCure=true&isValid=1"});
    EXPECT_TRUE(w.log().contains(QStringLiteral("修罗塔挑战开始！")));
    EXPECT_NEAR(entry().nextRun, now() + 5 * OneMinute, Moment);
    EXPECT_EQ(w.role.towerLimit, sim::kTowerChancesPerDay);
    // Read from the simulation itself: the climb was counted by the game and not merely requested.
    EXPECT_EQ(sim([](sim::Challenges& ch, sim::Army&, sim::City&) { return ch.tower.fightsToday; }), 1);

    // While the team climbs, the entry waits for its generals.
    readRoster();
    DoTower(w.p, w.R, 0);
    EXPECT_EQ(w.bodies(), QStringList{"serverType=tower&eventID=1"});
    EXPECT_GT(entry().nextRun, now());
}

// A start the game refuses (a poisoned team, too little copper to cure it) waits half an hour.
TEST_F(Towers, ARefusedStartWaitsHalfAnHour)
{
    setEntry(ChallengeEntry{});
    // Overrules the simulation for the start request alone; the status before it is still answered
    // normally.
    w.script("serverType=tower&eventID=4&", Refused(QStringLiteral("铜币不足，无法治疗武将")));
    DoTower(w.p, w.R, 0);
    // Tried once and not repeated within the turn.
    EXPECT_EQ(climbs().size(), 1);
    EXPECT_FALSE(w.log().contains(QStringLiteral("修罗塔挑战开始！")));
    EXPECT_NEAR(entry().nextRun, now() + 30 * OneMinute, Moment);
}

TEST_F(Towers, UsedUpChancesTakeOneExtraChanceItemAndStopAtTheDayLimit)
{
    ChallengeEntry e;
    // Set above the chances in play, so the entry's own quota does not end the climbs before the
    // game's limit does.
    e.runsPerDay = QStringLiteral("5");
    setEntry(e);
    chancesUsed(0);   // the item gives a third chance
    DoTower(w.p, w.R, 0);
    EXPECT_EQ(w.bodiesWith("serverType=useArticle").size(), 1);
    EXPECT_EQ(climbs().size(), 1);

    // Ends the first climb and removes its rewards, so the second turn has nothing to claim and
    // gets straight to the question of chances.
    sim([](sim::Challenges& ch, sim::Army&, sim::City&) {
        ch.tower.climbEndsAt = 0;
        ch.tower.rewards.clear();
    });
    chancesUsed(1);   // today's extra chance is spent
    bringGeneralsHome();
    DoTower(w.p, w.R, 0);
    // The second turn asks for an item again, but today's extra chance is gone and no climb
    // follows. The entry then moves to the next game day, reckoned from the server's day start and
    // not from midnight on this machine.
    EXPECT_EQ(w.bodiesWith("serverType=useArticle").size(), 1);
    EXPECT_TRUE(climbs().isEmpty());
    EXPECT_EQ(entry().nextRun, NextGameDay(w.role.ServerDayStart));
}

TEST_F(Towers, AGameThatKeepsGrantingItemsWithoutChancesGetsOneItemATurn)
{
    ChallengeEntry e;
    e.runsPerDay = QStringLiteral("5");
    setEntry(e);
    // This status never changes: 2 fights of 2 chances, with an item on offer. A turn that
    // repeated until a chance appeared would not end.
    w.script("serverType=tower&eventID=1",
             Ok(R"("block":{"type":0,"fightNum":2,"fightChanceNum":2,"daoju":{"hasDaoju":1,"articleID":"77"}})"));
    w.script("serverType=useArticle", Ok(R"("message":"使用成功")"));
    DoTower(w.p, w.R, 0);
    EXPECT_EQ(w.bodiesWith("serverType=useArticle").size(), 1);
    // One read at the start and one after the item; the second still shows no chance, and the turn
    // gives up.
    EXPECT_EQ(w.bodies().count(QStringLiteral("serverType=tower&eventID=1")), 2);
}

TEST_F(Towers, TheTombClaimsByItemAndWaitsForTheNextDayWhenItsChancesAreUsed)
{
    ChallengeEntry e;
    e.mode = Tomb;
    setEntry(e);
    // The floor entry names the tower, so it must not touch floor 10 of the tomb, which is claimed
    // together with floor 5. The item name applies here too and drops floor 12.
    w.role.AutoDiuList = QStringLiteral(",修罗塔[10],玄铁,");
    rewards({{5, "精铁"}, {10, "精铁"}, {12, "玄铁"}}, true);

    DoTowerTwo(w.p, w.R, 0);

    EXPECT_TRUE(w.bodies().contains(QStringLiteral("serverType=towerTwo&eventID=9&floorIds=5%2C10")));
    EXPECT_TRUE(w.log().contains(QStringLiteral("洛神古墓【玄铁】：自动丢弃")));
    EXPECT_TRUE(w.log().contains(QStringLiteral("洛神古墓挑战开始！")));
    EXPECT_EQ(w.role.tombLimit, sim::kTombChancesPerDay);

    // The fight count is left as it is, so the tomb's chances stay used and the next turn gets no
    // further than the status.
    sim([](sim::Challenges& ch, sim::Army&, sim::City&) {   // the day's climb is over
        ch.tomb.climbEndsAt = 0;
        ch.tomb.rewards.clear();
    });
    bringGeneralsHome();
    DoTowerTwo(w.p, w.R, 0);
    EXPECT_EQ(w.bodies(), QStringList{"serverType=towerTwo&eventID=1"});
    EXPECT_EQ(entry().runsToday, 1);
    EXPECT_EQ(entry().nextRun, NextGameDay(w.role.ServerDayStart));
}

// Generals away on another mission: the climb waits for them. Nothing is allocated, trained
// or started, and the entry comes back when the last of them is home.
TEST_F(Towers, AClimbWaitsForItsGeneralsToComeBack)
{
    for (const int mode : {int(Tower), int(Tomb)}) {
        SCOPED_TRACE(mode);
        ChallengeEntry e;
        e.mode = mode;
        // A wanted reserve gives the turn something to move, so the single request expected below
        // shows that the move was held back.
        e.reserves = {100, 0, 0, 0, 0};
        setEntry(e);
        const qint64 backAt = w.simNowMs() + 20 * sim::kMinuteMs;
        w.world([backAt](sim::World& world, sim::Player& player) {
            for (sim::General& g : world.armies().army(world, player).generals)
                if (g.id == u"101" || g.id == u"102") {
                    g.status = QStringLiteral("出征");
                    // The first general is back after 15 minutes and the second after 20. The
                    // entry must take the later time, since a climb needs both.
                    g.busyUntil = g.id == u"101" ? backAt - 5 * sim::kMinuteMs : backAt;
                }
        });
        readRoster();
        const QString kind = mode == Tower ? QStringLiteral("tower") : QStringLiteral("towerTwo");

        mode == Tower ? DoTower(w.p, w.R, 0) : DoTowerTwo(w.p, w.R, 0);

        EXPECT_EQ(w.bodies(), QStringList{QStringLiteral("serverType=%1&eventID=1").arg(kind)});
        EXPECT_NEAR(entry().nextRun, now() + 20 * OneMinute, Moment);
        bringGeneralsHome();
    }
}

}  // namespace

namespace {

// A status answer without its block tells nothing: no day is given up (a limit read as 0) and
// no soldiers are trained for a start the game would refuse; the entry looks again soon.
TEST_F(Towers, AnUnreadableStatusIsLookedAtAgainInTenMinutes)
{
    struct Case {
        int mode;
        const char* statusQuery;
        const char* label;
    } cases[] = {{PassChallenge, "serverType=guoguan&eventID=1", "过关斩将"},
                 {Tower, "serverType=tower&eventID=1", "修罗塔"},
                 {Tomb, "serverType=towerTwo&eventID=1", "洛神古墓"}};
    for (const Case& c : cases) {
        // Two ways to learn nothing: a refusal, whose text goes into the log as it came, and a
        // success without a block, for which a fixed text is logged. With three modes that makes
        // six runs.
        for (const auto& [answer, said] : {std::pair{Refused(QStringLiteral("系统繁忙")), "系统繁忙"},
                                           std::pair{Ok(), "游戏的回答无法读取"}}) {
            SCOPED_TRACE(std::string(c.label) + " " + said);
            ChallengeEntry e;
            e.mode = c.mode;
            setEntry(e);
            w.clearRecords();
            // Valid for one request. A turn that asked again would get the simulation's proper
            // status, and the check of the requests would show it.
            w.script(c.statusQuery, answer, 1);
            if (c.mode == PassChallenge)
                DoGuoGuan(w.p, w.R, 0);
            else if (c.mode == Tower)
                DoTower(w.p, w.R, 0);
            else
                DoTowerTwo(w.p, w.R, 0);
            EXPECT_EQ(w.bodies(), QStringList{QString::fromLatin1(c.statusQuery)});
            EXPECT_NEAR(entry().nextRun, now() + 10 * OneMinute, Moment);
            EXPECT_EQ(w.log(), QStringList{QString::fromUtf8(c.label) + QStringLiteral("：") + QString::fromUtf8(said)
                                           + QStringLiteral("，10分钟后再试")});
        }
    }
}

}  // namespace
