// The escort on the wire against the simulated one: its window on the server's clock (from the
// game's Date header), the cart by the office's level, an escort under way and its award.
#include "ChallengeEntries.h"

#include "ground/Dates.h"
#include "military/ChallengeRules.h"
#include "military/Challenges.h"
#include "military/Expedition.h"
#include "session/PlayerStatus.h"
#include "support/ArmyAtHome.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Tolerance for times worked out during a run, because the clock moves on while requests are made.
constexpr double Moment = 10 * OneSecond;

ChallengeEntry EscortEntry()
{
    ChallengeEntry e;
    e.mode = Escort;
    e.reserves = {0, 0, 100, 0, 0};   // cavalry
    return e;
}

// Fixture around a single escort entry. A test sets the office level and the server's time first,
// then runs the escort; both setters clear the records, so the requests compared are those of the
// run.
struct EscortRuns : ChallengeWorld {
    EscortRuns() : ChallengeWorld(EscortEntry()) {}

    // The game server's clock at this time of its day; the role learns its day from it.
    void serverTime(int hour, int minute)
    {
        w.world([=](sim::World& world, sim::Player&) {
            // The zone is eight hours east of UTC, given in seconds. The date is the same for each
            // call, so a test can move the time back, as from 11:45 to 11:10, without leaving the
            // server day.
            world.clock().set(QDateTime(QDate(2026, 12, 13), QTime(hour, minute), QTimeZone(8 * 3600)));
        });
        RefreshQuizClock(w.p, w.R);
        w.clearRecords();
    }
    void officeLevel(int level)
    {
        // The first building stands for the office. The change is made in the world, and the role
        // sees it after the refresh.
        w.city([level](sim::City& c, sim::Player&) { c.buildings.front().level = level; });
        RefreshBuildings(w.p, w.R);
        w.clearRecords();
    }
    double dayStart() const { return w.role.ServerDayStart; }
    const GeneralRecord& general(const QString& id) const
    {
        // The result is dereferenced unchecked, so the id must be in the role's roster.
        return *std::find_if(w.role.generals.begin(), w.role.generals.end(), [&id](const GeneralRecord& g) { return g.id == id; });
    }
};

TEST_F(EscortRuns, TheEscortStartsOnlyInsideItsWindowOnTheServersClockWithTheCartOfTheOfficeLevel)
{
    officeLevel(35);
    serverTime(10, 15);
    DoBiaoChe(w.p, w.R, 0);
    EXPECT_EQ(w.bodies(), QStringList{"serverType=onlyBiaoche&eventID=1"});
    EXPECT_NEAR(entry().nextRun, EscortOpens(dayStart()), Moment);
    // The window opens at 11:00 server time: from 10:15 that is 45 minutes away.
    EXPECT_NEAR(entry().nextRun, now() + 45 * OneMinute, Moment);

    // At 11:45 the window has closed. The run still asks for the state once, then waits for
    // tomorrow's opening.
    serverTime(11, 45);
    DoBiaoChe(w.p, w.R, 0);
    EXPECT_EQ(w.bodies(), QStringList{"serverType=onlyBiaoche&eventID=1"});
    EXPECT_NEAR(entry().nextRun, EscortOpensTomorrow(dayStart()), Moment);

    // Back inside the window on the same day. The two earlier runs started nothing, so the escort
    // is still to be had.
    serverTime(11, 10);
    DoBiaoChe(w.p, w.R, 0);
    const QStringList bodies = w.bodies();
    EXPECT_TRUE(bodies.contains(QStringLiteral("serverType=onlyBiaoche&eventID=8")));
    // The closing ampersand matches event 5 with parameters behind it and no longer event number.
    EXPECT_EQ(w.bodiesWith("serverType=onlyBiaoche&eventID=5&").size(), 1);
    EXPECT_TRUE(bodies.contains(QStringLiteral("serverType=onlyBiaoche&eventID=6&officerIDs=101%2C102&fightBiaocheId=2")));
    EXPECT_TRUE(w.log().contains(QStringLiteral("镖行天下：镖车出发")));
    EXPECT_NEAR(entry().nextRun, now() + 30 * OneMinute, Moment);
    EXPECT_GT(general(QStringLiteral("101")).returnTime, now());   // away on the road
    // Office level 35 gives cart 2, both in the request above and in the world's own state.
    EXPECT_EQ(sim([](sim::Challenges& ch, sim::Army&, sim::City&) { return ch.escort.cart; }), 2);
}

TEST_F(EscortRuns, BelowOfficeLevelTenNothingIsAsked)
{
    // One below the limit, at a time when the window is open, so the level alone holds the run
    // back.
    officeLevel(9);
    serverTime(11, 10);
    DoBiaoChe(w.p, w.R, 0);
    EXPECT_TRUE(w.bodies().isEmpty());
    EXPECT_NEAR(entry().nextRun, EscortOpensTomorrow(dayStart()), Moment);
}

TEST_F(EscortRuns, AnEscortUnderWayIsFollowedToItsEnd)
{
    officeLevel(35);
    serverTime(11, 20);
    // The time left is in milliseconds: 600000 is ten minutes.
    w.script("serverType=onlyBiaoche&eventID=1", Ok(R"("block":{"type":4,"obv":{"leftTime":600000}})"));
    sim([](sim::Challenges&, sim::Army& army, sim::City&) {   // on the road; the roster shows no timer
        for (sim::General& g : army.generals)
            if (g.id == QLatin1String("101") || g.id == QLatin1String("102")) {
                g.status = QStringLiteral("出征");
                // With no timer in the roster, the generals' return can come only from the time
                // left in the escort's answer.
                g.busyUntil = 0;
            }
    });
    DoBiaoChe(w.p, w.R, 0);
    // Ten minutes left plus two seconds of margin; the narrow tolerance of one second tells the
    // margin apart from none.
    EXPECT_NEAR(entry().nextRun, now() + 10 * OneMinute + 2 * OneSecond, OneSecond);
    EXPECT_EQ(general(QStringLiteral("101")).returnTime, entry().nextRun);
    EXPECT_EQ(general(QStringLiteral("102")).returnTime, entry().nextRun);
    EXPECT_TRUE(w.bodiesWith("eventID=6").isEmpty());
}

TEST_F(EscortRuns, TheAwardIsClaimedOnceAndARefusedClaimIsTriedAgainInAnHour)
{
    officeLevel(35);
    // Noon is outside the window, but an award that is waiting is claimed all the same.
    serverTime(12, 0);
    sim([](sim::Challenges& ch, sim::Army&, sim::City&) {
        ch.escort.cart = 2;
        // A moment long past, so the escort with cart 2 has ended and its award is open.
        ch.escort.endsAt = 1;
    });
    // The refusal is scripted for one answer, so the second claim reaches the simulated game.
    w.script("serverType=onlyBiaoche&eventID=7", Refused(QStringLiteral("系统繁忙")), 1);
    DoBiaoChe(w.p, w.R, 0);
    EXPECT_TRUE(w.log().contains(QStringLiteral("镖行天下[]：系统繁忙")));
    // Times count in days, so 1.0 / 24 is one hour.
    EXPECT_NEAR(entry().nextRun, now() + 1.0 / 24, Moment);

    const qint64 money = w.world([](sim::World&, sim::Player& p) { return p.money; });
    w.clearRecords();
    DoBiaoChe(w.p, w.R, 0);
    EXPECT_TRUE(w.log().contains(QStringLiteral("镖行天下[铜币*6000]：领取成功")));
    EXPECT_EQ(w.world([](sim::World&, sim::Player& p) { return p.money; }), money + sim::CartAward(2));
    EXPECT_NEAR(entry().nextRun, EscortOpensTomorrow(dayStart()), Moment);

    w.clearRecords();   // today's escort is done
    DoBiaoChe(w.p, w.R, 0);
    // The state is asked for, but no second claim (event 7) follows.
    EXPECT_EQ(w.bodies(), QStringList{"serverType=onlyBiaoche&eventID=1"});
    EXPECT_NEAR(entry().nextRun, EscortOpensTomorrow(dayStart()), Moment);
}

// After the escort has read the roster with its return time, a general stationed with an ally
// shows no return time at all. An entry that names it and whose battle the game turns down must
// not wait a hundred days for it.
TEST_F(EscortRuns, AnEntryAfterTheEscortIsNotParkedByAGeneralStationedAbroad)
{
    officeLevel(35);
    serverTime(11, 10);
    ArmyAtHomeWithBandits(w);
    sim([](sim::Challenges&, sim::Army& army, sim::City&) { army.general(QStringLiteral("104"))->status = QStringLiteral("支援"); });
    w.role.YiGuanYL.clear();
    QStringList bandits = EntryFields(Bandits, QStringLiteral("廖化%2C马岱"), QStringLiteral("102%2C104"), QStringLiteral("5"));
    bandits[QueueField::TargetType] = QStringLiteral("1");
    bandits[QueueField::BattleEvent] = QStringLiteral("2");
    bandits[QueueField::StrengthLimit] = QStringLiteral("300");
    ChallengeEntry escort = EscortEntry();
    escort.officerIds = QStringLiteral("101");
    w.role.ChuZhengList = {QueueEntry{escort.definition()}, QueueEntry{bandits.join(u',')}};
    w.role.ChuZhengCount = 2;

    DoChuZheng(w.p, w.R);
    ASSERT_EQ(w.bodiesWith("serverType=battle").size(), 1);   // 马岱 is abroad: the game refuses
    EXPECT_EQ(w.role.ChuZhengList[1].runsToday, 0);
    EXPECT_LE(w.role.ChuZhengList[1].nextRun, now() + 1.0 / 24);
    EXPECT_LE(w.role.ExpeditionDue, now() + 1.0 / 24);
}

}  // namespace
