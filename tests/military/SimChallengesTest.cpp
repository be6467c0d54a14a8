// The simulated challenges as the game answers them: fights that take their time and can be
// lost, the day's limits, the escort's window and the reserve pools fed from the barracks.
#include "ChallengeEntries.h"

#include "session/GameRequests.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

struct SimChallenges : ChallengeWorld {
    // Sends the query as it stands and returns the raw answer; the tests look for fragments of it,
    // so they depend on the spelling and order of its JSON fields.
    QString ask(const QString& query) { return SendGameRequest(w.p, query); }
};

// Follows one pass from start to loss. In the state answer, type 2 is a fight under way and type 3
// a lost one, which stays until event 8 clears it.
TEST_F(SimChallenges, APassIsFoughtForAWhileAndAWeakGeneralLosesIt)
{
    sim([](sim::Challenges&, sim::Army& army, sim::City&) {
        sim::General* g = army.general(QStringLiteral("101"));
        // All troop slots are emptied before the single soldier is put in; otherwise the soldiers
        // in the other slots would still fight.
        g->level = 1;
        g->troops = {};
        g->troops[0] = {1, 1};   // one soldier against a pass of strength 200+
    });
    EXPECT_TRUE(ask(QStringLiteral("serverType=guoguan&eventID=2&officerIDs=101%2C102&tid=0&type=0")).contains(QStringLiteral("只能派出一名武将")));
    // Passes are taken in order: with none cleared, tid 1 is refused and tid 0 accepted.
    EXPECT_TRUE(ask(QStringLiteral("serverType=guoguan&eventID=2&officerIDs=101&tid=1&type=0")).contains(QStringLiteral("该关卡不能挑战")));
    EXPECT_TRUE(ask(QStringLiteral("serverType=guoguan&eventID=2&officerIDs=101&tid=0&type=0")).contains(QStringLiteral("\"error\":0")));
    EXPECT_TRUE(ask(QStringLiteral("serverType=guoguan&eventID=1")).contains(QStringLiteral("\"type\":2")));
    // Three minutes are enough for the fight to end, so the next state answer gives its result.
    w.shiftSimClock(3 * 60);
    int lost = 0;
    // Each turn reads the result of the fight started before it. A win leads on to the next pass,
    // a loss ends the loop; twenty wins in a row would leave lost at 0 and fail the test.
    for (int attempt = 0; attempt < 20 && lost == 0; ++attempt) {   // the odds are poor, not nil
        const QString state = ask(QStringLiteral("serverType=guoguan&eventID=1"));
        if (state.contains(QStringLiteral("\"type\":3"))) {
            lost = 1;
        } else {
            // The count of cleared passes is also the tid of the next one: after one win, cleared
            // is 1 and tid 1 is the pass to fight.
            ask(QStringLiteral("serverType=guoguan&eventID=2&officerIDs=101&tid=%1&type=0")
                    .arg(sim([](sim::Challenges& ch, sim::Army&, sim::City&) { return ch.pass.cleared; })));
            w.shiftSimClock(3 * 60);
        }
    }
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(ask(QStringLiteral("serverType=guoguan&eventID=8")).contains(QStringLiteral("\"error\":0")));
    // The first event 8 has cleared the loss, so the second finds nothing to clear.
    EXPECT_TRUE(ask(QStringLiteral("serverType=guoguan&eventID=8")).contains(QStringLiteral("没有失败的关卡")));
}

TEST_F(SimChallenges, TowersCountTheirChancesAndPoolsTakeOnlyWhatTheBarracksHave)
{
    // A stock of 50 makes both edges visible: 60 is refused, while exactly 50 is taken.
    sim([](sim::Challenges&, sim::Army& army, sim::City&) { army.free[3] = 50; });
    EXPECT_TRUE(ask(QStringLiteral("serverType=tower&eventID=6&soldierID=3&num=60&clientType=2")).contains(QStringLiteral("兵营士兵不足")));
    EXPECT_TRUE(ask(QStringLiteral("serverType=tower&eventID=6&soldierID=3&num=50&clientType=3")).contains(QStringLiteral("参数错误")));
    EXPECT_TRUE(ask(QStringLiteral("serverType=tower&eventID=6&soldierID=3&num=50&clientType=2")).contains(QStringLiteral("\"error\":0")));
    // The pool was fed through tower with clientType 2 and is read back through towerTwo with
    // clientType 0.
    EXPECT_TRUE(ask(QStringLiteral("serverType=towerTwo&eventID=5&clientType=0")).contains(QStringLiteral("\"soldierID\":3,\"name\"")));
    // Floor 2 is refused before any climb; the climb from floor 1 that follows is accepted.
    EXPECT_TRUE(ask(QStringLiteral("serverType=tower&eventID=4&officerIds=101&start=2&autoCure=true&isValid=1")).contains(QStringLiteral("该层尚未开放")));
    EXPECT_TRUE(ask(QStringLiteral("serverType=towerTwo&eventID=4&officerIds=101&start=1&autoCure=true&isValid=1")).contains(QStringLiteral("\"error\":0")));
    EXPECT_TRUE(ask(QStringLiteral("serverType=towerTwo&eventID=1")).contains(QStringLiteral("\"type\":1")));
    bringGeneralsHome();
    // The first climb is ended by hand and its rewards dropped, so that neither can be the reason
    // for the next refusal. What is left is the day's count, used up by that one climb.
    sim([](sim::Challenges& ch, sim::Army&, sim::City&) {
        ch.tomb.climbEndsAt = 0;
        ch.tomb.rewards.clear();
    });
    EXPECT_TRUE(ask(QStringLiteral("serverType=towerTwo&eventID=4&officerIds=102&start=1&autoCure=true&isValid=1")).contains(QStringLiteral("今日挑战次数已用完")));
    EXPECT_TRUE(ask(QStringLiteral("serverType=useArticle&eventID=2&operateName=tower&articleID=999")).contains(QStringLiteral("物品不存在")));
}

// A climb asked with autoCure cures the team's poisoned generals first, when the copper covers
// them; without it, or without the copper, a poisoned general cannot climb.
TEST_F(SimChallenges, AClimbWithAutoCureCuresItsTeamFirst)
{
    // Sets the illness and the copper together, since each attempt below needs both in a known
    // state.
    const auto poison = [this](qint64 money) {
        w.world([money](sim::World& world, sim::Player& p) {
            world.armies().army(world, p).general(QStringLiteral("101"))->state = QStringLiteral("中毒");
            p.money = money;
        });
    };
    const QString climb = QStringLiteral("serverType=tower&eventID=4&officerIds=101&start=1&isValid=1");
    poison(5000);
    // The copper would cover the cure here, but nobody asked for it, so the general stays
    // poisoned.
    EXPECT_TRUE(ask(climb).contains(QStringLiteral("武将关平受伤，无法出征")));
    // The cure costs 40 copper a level, so 10 is too little even at level 1.
    poison(10);
    EXPECT_TRUE(ask(climb + QStringLiteral("&autoCure=true")).contains(QStringLiteral("铜币不足")));
    poison(5000);
    EXPECT_TRUE(ask(climb + QStringLiteral("&autoCure=true")).contains(QStringLiteral("\"error\":0")));
    w.world([](sim::World& world, sim::Player& p) {
        const sim::General* g = world.armies().army(world, p).general(QStringLiteral("101"));
        EXPECT_TRUE(g->state.isEmpty());
        // The exact sum shows that the cure is all that was paid and that the climb itself took no
        // copper.
        EXPECT_EQ(p.money, 5000 - g->level * 40);   // the hospital's price for a poisoned general
    });
}

TEST_F(SimChallenges, TheEscortOpensFromElevenToHalfPastElevenServerTime)
{
    // Level 25 is enough for escort 1 but not for escort 2, as the requests below show.
    w.city([](sim::City& c, sim::Player&) { c.buildings.front().level = 25; });
    // Sets the world's clock to a time of day at UTC+8, whatever the zone of the machine. The day
    // is the same in each call, so only the hour matters.
    const auto at = [this](int hour, int minute) {
        w.world([=](sim::World& world, sim::Player&) {
            world.clock().set(QDateTime(QDate(2026, 12, 13), QTime(hour, minute), QTimeZone(8 * 3600)));
        });
    };
    // The id is left off the end, for each request to append its own.
    const QString start = QStringLiteral("serverType=onlyBiaoche&eventID=6&officerIDs=101&fightBiaocheId=");
    at(10, 59);
    EXPECT_TRUE(ask(start + u'1').contains(QStringLiteral("不在押镖时间内")));
    at(11, 5);
    EXPECT_TRUE(ask(start + u'2').contains(QStringLiteral("官府等级不足")));
    // The refusal of escort 2 has not used anything up: escort 1 can still start.
    EXPECT_TRUE(ask(start + u'1').contains(QStringLiteral("\"error\":0")));
    EXPECT_TRUE(ask(QStringLiteral("serverType=onlyBiaoche&eventID=1")).contains(QStringLiteral("\"type\":4")));
    // While the escort is on its way (type 4) there is no reward to collect.
    EXPECT_TRUE(ask(QStringLiteral("serverType=onlyBiaoche&eventID=7")).contains(QStringLiteral("没有可以领取的奖励")));
    // Ten minutes past the window the state goes from 4 back to 1.
    at(11, 40);
    EXPECT_TRUE(ask(QStringLiteral("serverType=onlyBiaoche&eventID=1")).contains(QStringLiteral("\"type\":1")));
}

}  // namespace
