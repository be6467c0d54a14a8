// The ring on the wire, against the simulated ring: its day runs on the server's clock (placing
// until 12:00, fighting until 13:00, then the reward).
#include "support/GameWorld.h"

#include "ground/Dates.h"
#include "military/Arena.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Runs RunRing at chosen hours of the simulated server's day and checks the requests, the log and
// RingDue. A run reads the ring with eventID=1; while placing is open it asks for each open room's
// candidates with eventID=5 and places one with eventID=2, and after the fighting it claims with
// eventID=9. ServerTime sets the hour the ring sees, while RingDue is compared with the program's
// clock or the role's ServerDayStart. Several tests run the ring more than once, because the later
// hours build on the generals placed at 10:00.
constexpr double Tolerance = 3 * OneSecond;

// Puts the simulated world at this time of the server's day (UTC+8), every general at home.
void ServerTime(GameWorld& w, int hour, int minute = 0)
{
    w.world([=](sim::World& world, sim::Player& p) {
        world.clock().set(QDateTime(QDate(2026, 12, 13), QTime(hour, minute), QTimeZone(8 * 3600)));
        for (sim::General& g : world.armies().army(world, p).generals)
            g.status = QStringLiteral("空闲");
    });
}

// Ids of the idle generals, the strongest first.
QStringList ByFight(GameWorld& w)
{
    return w.world([](sim::World& world, sim::Player& p) {
        // Works on a copy, so sorting leaves the army's own order alone.
        std::vector<sim::General> generals = world.armies().army(world, p).generals;
        // A stable sort keeps generals of equal fight in the army's order, matching the rule that
        // the first listed is taken.
        std::stable_sort(generals.begin(), generals.end(),
                         [](const sim::General& a, const sim::General& b) { return a.fightValue() > b.fightValue(); });
        QStringList ids;
        for (const sim::General& g : generals)
            ids << g.id;
        return ids;
    });
}

TEST(Ring, EveryOpenRoomGetsTheStrongestIdleGeneralLeft)
{
    GameWorld w;
    ServerTime(w, 10);
    const QStringList strongest = ByFight(w);

    RunRing(w.p, w.R);

    // The candidates are asked for again before the second placing. The strongest general is
    // already in room 11 by then, so room 12 gets the second strongest.
    EXPECT_EQ(w.bodies(), (QStringList{"serverType=jiangjunsha&eventID=1", "serverType=jiangjunsha&eventID=5&roomId=11",
                                       "serverType=jiangjunsha&eventID=2&roomId=11&officerID=" + strongest[0],
                                       "serverType=jiangjunsha&eventID=5&roomId=12",
                                       "serverType=jiangjunsha&eventID=2&roomId=12&officerID=" + strongest[1]}));
    EXPECT_TRUE(w.log().first().startsWith(QStringLiteral("自动擂台[选择武将：")));
    EXPECT_TRUE(w.log().last().endsWith(QStringLiteral("]：参战成功")));
    EXPECT_NEAR(w.role.RingDue, w.p.clock->now() + 10 * OneMinute, Tolerance);

    w.clearRecords();   // both rooms taken: the next look only reads the ring
    RunRing(w.p, w.R);
    EXPECT_EQ(w.bodies(), QStringList{"serverType=jiangjunsha&eventID=1"});
}

TEST(Ring, ARoomWithoutACandidateGetsNoRequest)
{
    GameWorld w;
    ServerTime(w, 10);
    // Sends the generals away for 3600000 ms, one hour, so none is idle when the rooms ask for
    // candidates.
    w.world([&w](sim::World& world, sim::Player& p) {
        for (sim::General& g : world.armies().army(world, p).generals)
            world.armies().army(world, p).dispatch(g.id, w.simNowMs() + 3600000);
    });
    RunRing(w.p, w.R);
    EXPECT_TRUE(w.bodiesWith("jiangjunsha&eventID=2").isEmpty());
    EXPECT_EQ(w.bodiesWith("jiangjunsha&eventID=5").size(), 2);
    EXPECT_NEAR(w.role.RingDue, w.p.clock->now() + 10 * OneMinute, Tolerance);

    GameWorld equal;   // of equal fights the first listed is taken; no fight at all is no candidate
    ServerTime(equal, 10);
    // General 1 has no fight, and 2 is the strongest but already placed. Of 3 and 4, equal at 500,
    // the first listed wins. This answer stays the same for both rooms, so officer 3 is sent
    // twice.
    equal.script("jiangjunsha&eventID=5", Ok(R"("block":[{"id":"1","name":"甲","fight":0,"status":"未参战"},)"
                                             R"({"id":"2","name":"乙","fight":900,"status":"已参战"},)"
                                             R"({"id":"3","name":"丙","fight":500,"status":"未参战"},)"
                                             R"({"id":"4","name":"丁","fight":500,"status":"未参战"}])"));
    equal.script("jiangjunsha&eventID=2", Ok(R"("message":"参战成功")"));
    RunRing(equal.p, equal.R);
    EXPECT_EQ(equal.bodiesWith("eventID=2&"), (QStringList{"serverType=jiangjunsha&eventID=2&roomId=11&officerID=3",
                                                          "serverType=jiangjunsha&eventID=2&roomId=12&officerID=3"}));
}

TEST(Ring, ARefusedPlacingIsTriedAgainSoon)
{
    GameWorld w;
    ServerTime(w, 10);
    // Refuses one placing only, the first. That is enough to bring the next look forward to one
    // minute instead of ten.
    w.script("jiangjunsha&eventID=2", Refused(QStringLiteral("该武将不能参战")), 1);
    RunRing(w.p, w.R);
    EXPECT_TRUE(w.log().first().endsWith(QStringLiteral("]：该武将不能参战")));
    EXPECT_NEAR(w.role.RingDue, w.p.clock->now() + OneMinute, Tolerance);
}

TEST(Ring, WhileItRunsAndAfterwardsTheRewardOnce)
{
    GameWorld w;
    // Half a day after the start is 12:00 by the program's clock, an hour and a minute before
    // 13:01.
    w.role.ServerDayStart = w.p.clock->now() - 0.5;   // 13:01 of this server day is still ahead
    ServerTime(w, 10);
    RunRing(w.p, w.R);

    // Between 12:00 and 13:00 the run just reads the ring: nothing is placed or claimed, and it
    // looks again in ten minutes.
    ServerTime(w, 12, 30);
    w.clearRecords();
    RunRing(w.p, w.R);
    EXPECT_EQ(w.bodies(), QStringList{"serverType=jiangjunsha&eventID=1"});
    EXPECT_NEAR(w.role.RingDue, w.p.clock->now() + 10 * OneMinute, Tolerance);

    ServerTime(w, 14);
    w.clearRecords();
    // Taken before the claim, so that the 4000 in the log can be checked against what the player
    // really received.
    const qint64 money = w.city([](sim::City&, sim::Player& p) { return p.money; });
    RunRing(w.p, w.R);
    EXPECT_EQ(w.bodies().mid(0, 3), (QStringList{"serverType=jiangjunsha&eventID=1", "serverType=jiangjunsha&eventID=9",
                                                 "serverType=beibao&eventID=1"}));   // then the item lists
    EXPECT_EQ(w.log().first(), QStringLiteral("自动擂台领奖：领取成功，获得铜币4000"));
    EXPECT_EQ(w.city([](sim::City&, sim::Player& p) { return p.money; }), money + 4000);
    // Counted from the start of the server's day, not from the time of the run: 13 hours plus one
    // minute is 13:01. No clock reading enters the sum, so no tolerance is needed.
    EXPECT_DOUBLE_EQ(w.role.RingDue, w.role.ServerDayStart + 13.0 / 24 + OneMinute);

    w.clearRecords();   // claimed: nothing more to send, and the next 13:01 is tomorrow's
    // 0.6 of a day is 14:24, past 13:01, so the due time moves on by one whole day.
    w.role.ServerDayStart = w.p.clock->now() - 0.6;
    RunRing(w.p, w.R);
    EXPECT_EQ(w.bodies(), QStringList{"serverType=jiangjunsha&eventID=1"});
    EXPECT_DOUBLE_EQ(w.role.RingDue, w.role.ServerDayStart + 1 + 13.0 / 24 + OneMinute);
}

TEST(Ring, ARefusedClaimIsTriedAgainInAnHour)
{
    GameWorld w;
    ServerTime(w, 10);
    RunRing(w.p, w.R);
    ServerTime(w, 14);
    // The refusal is scripted after the run at 10:00 and meets the claim sent at 14:00. The next
    // try is then an hour away instead of at the next day's 13:01.
    w.script("jiangjunsha&eventID=9", Refused(QStringLiteral("背包已满")));
    RunRing(w.p, w.R);
    EXPECT_NEAR(w.role.RingDue, w.p.clock->now() + 60 * OneMinute, Tolerance);
}

}  // namespace
