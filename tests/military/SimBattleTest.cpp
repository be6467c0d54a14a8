// Battles in the simulated world: what the game checks before generals march, what a battle
// costs and leaves behind, when the generals are back, and the records it keeps.
#include "support/GameWorld.h"

#include "ground/Dates.h"
#include "military/Roster.h"
#include "session/GameRequests.h"
#include "sim/TargetLists.h"

#include <gtest/gtest.h>

namespace {

// Generals of every new army: 101 关平 and 102 廖化 lead soldiers, 103 周仓 (poisoned) and
// 104 马岱 (dying, with an ally) need care, 105 黄月英 has none.
struct SimBattle : ::testing::Test {
    // Replaces the world's bandits with two fixed ones, given as id, level and fight, so that
    // costs and odds can be worked out by hand. The deadline ten hours ahead is also used by the
    // shortage test to get the starting time back.
    SimBattle()
    {
        w.world([](sim::World& world, sim::Player& player) {
            sim::PlayerAffairs& a = world.affairs().of(world, player);
            a.bandits = {{"19", 11, 3900}, {"23", 13, 4400}};
            a.banditsUntil = sim::NowMs(world) + 10 * sim::kHourMs;
        });
    }
    template <class F>
    decltype(auto) sim(F&& f)
    {
        // Both decltype(auto) pass the callback's own return type through, so the same helper
        // serves checks that return nothing and lookups that return a value.
        return w.world([&f](sim::World& world, sim::Player& player) -> decltype(auto) {
            return f(world.armies().army(world, player), world.affairs().of(world, player), player);
        });
    }
    // The defaults, type 1 and event 2, are an attack on a bandit. The generals go into the query
    // as they stand, so several ids must be joined with %2C by the caller.
    QString battle(const QString& target, const QString& officers, int type = 1, int event = 2)
    {
        // The generals have to be filled in last: QString::arg would take the %2 of an escaped
        // comma for a place marker if another arg followed.
        return SendGameRequest(w.p, QStringLiteral("serverType=battle&eventID=%1&targetID=%2&targetType=%3&officerIDs=%4&isValid=1")
                                        .arg(event)
                                        .arg(target)
                                        .arg(type)
                                        .arg(officers));
    }

    GameWorld w;
};

TEST_F(SimBattle, TheGameRefusesInItsOwnWords)
{
    // Each row is meant to trip one check. In the poisoned row 101 is fit and only 103 is not, so
    // one unfit general holds back the whole team.
    struct Case {
        const char* what;
        QString target;
        QString officers;
        int type;
        int event;
        const char* refusal;
    } cases[] = {
        {"unknown target", "77", "101", 1, 2, "目标不存在"},
        {"target of another type", "19", "101", 7, 2, "目标不存在"},
        {"battle of another kind", "19", "101", 1, 4, "该目标无法以此方式出征"},
        {"unknown general", "19", "109", 1, 2, "武将不存在"},
        {"general with an ally", "19", "104", 1, 2, "武将马岱不在空闲状态，无法出征"},
        {"poisoned general", "19", "101%2C103", 1, 2, "武将周仓受伤，无法出征"},
        {"general without soldiers", "19", "105", 1, 2, "武将黄月英没有带兵，无法出征"},
        {"a tribute city fought as a player", "3101", "101", 3, 2, "该目标无法以此方式出征"},
        {"no generals", "19", "", 1, 2, "参数错误"},
    };
    for (const Case& c : cases) {
        const QString answer = battle(c.target, c.officers, c.type, c.event);
        EXPECT_TRUE(answer.contains(QString::fromUtf8(c.refusal))) << c.what << " -> " << answer.toStdString();
    }
    // Each row is short of one thing only and has plenty of the rest. The food row holds 219, one
    // less than the 11 x 20 = 220 that a march on the level 11 bandit costs.
    struct Short {
        const char* what;
        qint64 actionPoints;
        qint64 food;
        int surprisesDone;
        const char* refusal;
    } shortages[] = {
        {"action points", sim::kBattleActionPoints - 1, 5000, 0, "行动力不足无法出征"},
        {"food", 100, 11 * 20 - 1, 0, "资源不足无法出征"},
        {"the day's surprise attacks", 100, 5000, sim::kSurpriseAttacksPerDay, "今日偷袭次数已用完"},
    };
    for (const Short& s : shortages) {
        // The rows share one player, so each sets all the stocks again and owes nothing to the row
        // before it.
        sim([&s](sim::Army&, sim::PlayerAffairs& a, sim::Player& p) {
            p.execution = s.actionPoints;
            p.food = s.food;
            a.surprise = {{"901", QStringLiteral("敌军粮草营"), false}};
            a.surpriseUntil = a.banditsUntil;
            // The deadline less its ten hours is the moment the fixture was set up, so the count
            // of attacks done belongs to that server day.
            a.surpriseDay = sim::ServerDay(a.banditsUntil - 10 * sim::kHourMs);
            a.surpriseDone = s.surprisesDone;
        });
        // The row with surprise attacks used up has to go for the open surprise target 901 (type
        // 7, event 8); the other two attack bandit 19.
        const QString answer = s.surprisesDone ? battle("901", "101", 7, 8) : battle("19", "101");
        EXPECT_TRUE(answer.contains(QString::fromUtf8(s.refusal))) << s.what << " -> " << answer.toStdString();
    }
    // After twelve refusals there must be no record and 101 must still be idle: a refused march
    // changes neither.
    sim([](sim::Army& a, sim::PlayerAffairs&, sim::Player&) {
        EXPECT_TRUE(a.battles.empty());
        EXPECT_EQ(a.general("101")->status, QStringLiteral("空闲"));
    });
}

// The plunder and small-tribute entries send event 6 against the players the lists show for an
// attack (event 4): the game takes it as a plunder.
TEST_F(SimBattle, APlayerListedForAnAttackCanBePlundered)
{
    // The world gives the new player its id, which is then the target of the request.
    const QString other = w.world([](sim::World& world, sim::Player&) {
        return world.createPlayer(QStringLiteral("qian"), QStringLiteral("s1"), QStringLiteral("钱二"), 2).id;
    });
    const QString answer = battle(other, "101%2C102", 5, 6);
    EXPECT_TRUE(answer.contains(QStringLiteral("出征成功"))) << answer.toStdString();
    // 105 has no soldiers and would be refused for that too, so this answer also shows that the
    // kind of battle is checked before the generals.
    EXPECT_TRUE(battle("23", "105", 1, 6).contains(QStringLiteral("该目标无法以此方式出征")));   // a bandit is no player
}

TEST_F(SimBattle, AWonBattleCostsAndPaysAndTheGeneralsComeBackAfterTheMarch)
{
    // Taken before the request, as the lower bound for the time in the battle's record.
    const qint64 before = w.simNowMs();
    const QString answer = battle("19", "101%2C102");   // 3300 + 2160 against 3900
    EXPECT_TRUE(answer.contains(QStringLiteral("出征成功，战斗胜利，获得铜币390"))) << answer.toStdString();
    sim([before](sim::Army& a, sim::PlayerAffairs& affairs, sim::Player& p) {
        // Stops the callback here if the record is missing, as the next line reads its first
        // element.
        ASSERT_EQ(a.battles.size(), 1u);
        const sim::BattleRecord& b = a.battles[0];
        EXPECT_TRUE(b.won);
        EXPECT_EQ(b.targetName, QStringLiteral("游荡的土匪Lv11"));
        // The march counts both ways, 2 x 16 = 32 minutes; the return time and the clock shift
        // below rest on the same 32.
        EXPECT_EQ(b.returnAt - b.at, 2 * 16 * sim::kMinuteMs);
        EXPECT_GE(b.at, before);
        // Each slot loses 3900 / (2 x 5460) = 35 % of its soldiers.
        EXPECT_EQ(a.general("101")->troops[0].count, 130);
        // 3900 / 10920 is 35.7 %, cut to a whole 35. 101 loses 70 of 200 and keeps 130, 102 loses
        // 42 of 120 and keeps 78; with the fraction kept, 101 would lose 71.
        EXPECT_EQ(a.general("102")->troops[0].count, 78);
        EXPECT_EQ(b.soldiersLost, 70 + 42);
        EXPECT_TRUE(a.general("101")->state.isEmpty());
        EXPECT_EQ(p.execution, 100 - sim::kBattleActionPoints);
        EXPECT_EQ(p.food, 5000 - 11 * 20);
        EXPECT_EQ(p.money, 5000 + 390);
        EXPECT_EQ(affairs.bandits.size(), 1u);   // bandit 19 is gone
    });
    // Bandit 23 is still there, so it is the absent general that gets this march refused.
    EXPECT_TRUE(battle("23", "101").contains(QStringLiteral("不在空闲状态")));

    GetWjList(w.p, w.R);
    EXPECT_EQ(w.role.generals[0].status, QStringLiteral("出征"));
    // The program keeps the return on its own clock, so the world's 32 minutes are compared with a
    // few seconds' leeway.
    EXPECT_NEAR(w.role.generals[0].returnTime, w.p.clock->now() + 32 * OneMinute, 5 * OneSecond);
    // The shift is in seconds. The list is then read again, because the role shows the generals as
    // of its last reading.
    w.shiftSimClock(32 * 60);
    GetWjList(w.p, w.R);
    EXPECT_EQ(w.role.generals[0].status, QStringLiteral("空闲"));
}

TEST_F(SimBattle, ALostBattleSendsTheGeneralsHomeHurtAndAQuestBanditsWinEndsItsQuest)
{
    // 关平 alone (3300) against a tribute city (20000).
    EXPECT_TRUE(battle("3102", "101", 3, 3).contains(QStringLiteral("出征成功，战斗失败，损失士兵120")));
    // 101 goes from 200 soldiers to 80 and comes back poisoned, which rules it out of another
    // march; the next battle therefore needs 102.
    sim([](sim::Army& a, sim::PlayerAffairs&, sim::Player&) {
        EXPECT_EQ(a.general("101")->state, QStringLiteral("中毒"));
        EXPECT_EQ(a.general("101")->troops[0].count, 80);
        EXPECT_FALSE(a.battles.back().won);
    });

    // The prestige quest's bandit (fight 250 x office level 6) is beaten by 廖化 alone.
    const QString questBandit = sim([](sim::Army&, sim::PlayerAffairs& a, sim::Player&) {
        // The quest's bandit is no entry of the bandit list: its target id is an 8 followed by the
        // quest's id.
        return QStringLiteral("8") + a.quests[sim::kPrestigeQuest].quests.front().id;
    });
    // Sent as an ordinary bandit attack. 102 brings 2160 against 250 x 6 = 1500.
    EXPECT_TRUE(battle(questBandit, "102").contains(QStringLiteral("战斗胜利"))) << questBandit.toStdString();
    sim([](sim::Army&, sim::PlayerAffairs& a, sim::Player&) {
        EXPECT_EQ(a.quests[sim::kPrestigeQuest].quests.front().state, sim::kQuestFinished);
    });
}

TEST(SimBattleState, TheRecordsAndThePaceComeBackFromTheStateFile)
{
    sim::World world(5);
    sim::Player& player = world.createPlayer(QStringLiteral("sun"), QStringLiteral("s1"), QStringLiteral("孙明"), 3);
    world.armies().setMarchMinuteMs(500);
    sim::Army& army = world.armies().army(world, player);
    // The id is not set here, though the reloaded record is expected to carry 1.
    sim::BattleRecord b;
    b.at = 1000;
    b.returnAt = 61000;
    b.event = 8;
    b.targetType = 7;
    b.targetId = QStringLiteral("901");
    b.targetName = QStringLiteral("敌军粮草营");
    b.officers = {QStringLiteral("101"), QStringLiteral("102")};
    b.won = true;
    b.soldiersLost = 12;
    b.food = 0;
    b.actionPoints = 5;
    b.reward = 10;
    army.record(b);

    // Comparing the whole saved world, not single fields, also catches a value that is written but
    // not read back.
    const sim::World back = sim::World::fromJson(world.toJson());
    EXPECT_EQ(back.toJson(), world.toJson());
    sim::World again = sim::World::fromJson(world.toJson());
    EXPECT_EQ(again.armies().marchMinuteMs(), 500);
    EXPECT_EQ(again.armies().army(again, *again.player(QStringLiteral("sun"), QStringLiteral("s1"))).battles.at(0).id, QStringLiteral("1"));

    EXPECT_THROW(world.armies().setMarchMinuteMs(10), std::invalid_argument);
    QJsonObject broken = world.toJson();
    // value() returns a copy, so the changed object has to be put back into its parent before
    // loading.
    QJsonObject armies = broken.value("armies").toObject();
    armies.insert("marchMinuteMs", 5);
    broken.insert("armies", armies);
    // The limit on the pace holds on loading as well: a state file cannot bring in a value the
    // setter would refuse, though the exception is of another type.
    EXPECT_THROW(sim::World::fromJson(broken), std::runtime_error);
}

}  // namespace
