// The own farm and money tree against the simulated city.
#include "support/GameWorld.h"

#include "economy/Farm.h"
#include "economy/FarmRules.h"

#include "ground/Dates.h"

#include <gtest/gtest.h>

namespace {

constexpr double Tolerance = 3 * OneSecond;

// A crop of the simulated farm that is ripe `ripeInMinutes` from now (negative: ripe already).
sim::Crop CropRipeIn(GameWorld& w, int tile, int cropId, int ripeInMinutes)
{
    return {tile, cropId, w.simNowMs() + ripeInMinutes * sim::kMinuteMs - sim::CropMinutes(cropId) * sim::kMinuteMs};
}

struct FarmTest : ::testing::Test {
    FarmTest()
    {
        w.role.FarmCord = QStringLiteral("1:30%:35%:35%");
        w.city([this](sim::City& c, sim::Player& p) {
            p.money = 1000;
            c.crops = {CropRipeIn(w, 17, 1, -5),    // ripe ore
                       CropRipeIn(w, 18, 9, -1),    // ripe wood
                       CropRipeIn(w, 25, 6, 110),   // a 2-hour crop hardly grown: goes
                       CropRipeIn(w, 26, 10, 30),   // a 2-hour crop well grown: stays
                       CropRipeIn(w, 31, 5, 10)};   // a half-hour crop of the plan
        });
    }
    GameWorld w;
};

TEST_F(FarmTest, HarvestsRemovesAndPlantsAfterThePlan)
{
    HarvestAndPlantFarm(w.p, w.R);

    const QString own = QStringLiteral("serverType=farm&eventID=1&haoyouID=-1&relation=0");
    QStringList expected{own, "serverType=farm&eventID=8&haoyouID=-1&relation=0", own,
                         "serverType=farm&eventID=6&tileID=25&haoyouID=-1&clientType=farmBG"};
    // Food is growing; the shares then alternate towards 30:35:35.
    const int lots[] = {17, 18, 19, 24, 25, 32, 33, 11, 23, 27, 39};
    const int crops[] = {9, 1, 9, 5, 1, 9, 5, 1, 9, 5, 1};
    for (int i = 0; i < 11; ++i)
        expected << QStringLiteral("serverType=farm&eventID=3&tileID=%1&cropID=%2").arg(lots[i]).arg(crops[i]);
    expected << own;
    EXPECT_EQ(w.bodies(), expected);

    const QStringList log = w.log();
    ASSERT_EQ(log.size(), 2 + 11);
    EXPECT_EQ(log[0], "采集资源：木粮铁—150/0/150");
    EXPECT_EQ(log[1], "移除植物：移除成功");
    EXPECT_EQ(log[2], "自动种植[半小时，木材]成功");
    EXPECT_EQ(log[3], "自动种植[半小时，矿石]成功");
    EXPECT_EQ(log[5], "自动种植[半小时，粮食]成功");

    w.city([](sim::City& c, sim::Player& p) {
        EXPECT_EQ(c.crops.size(), 13u);
        EXPECT_EQ(p.money, 1000 + 100 - 11 * 50);   // the removed 2-hour crop's seed back, then the seeds
    });
    // The half-hour crop on lot 31 is the first to ripen.
    EXPECT_NEAR(w.role.FarmDue, w.p.clock->now() + (10 * 60 + 2) * OneSecond, Tolerance);
}

// Planting used to go on lots whose crop was kept; a lot is planted only once it is empty.
// A crop left ripe so long that thieves came by ("seedState" 2) is harvested like any other;
// less of it is left.
TEST_F(FarmTest, ACropThievesCameByIsHarvestedToo)
{
    w.role.FarmCord = QStringLiteral("0");
    w.city([this](sim::City& c, sim::Player&) { c.crops = {CropRipeIn(w, 17, 1, -90), CropRipeIn(w, 18, 9, 30)}; });
    HarvestAndPlantFarm(w.p, w.R);
    EXPECT_EQ(w.bodiesWith("eventID=8&").size(), 1);
    EXPECT_EQ(w.log(), QStringList{"采集资源：木粮铁—0/0/120"});
    EXPECT_EQ(w.city([](sim::City& c, sim::Player&) { return c.crops.size(); }), 1u);
}

TEST_F(FarmTest, OnlyEmptyLotsArePlanted)
{
    w.script("serverType=farm&eventID=6&", Refused("不能移除"));
    HarvestAndPlantFarm(w.p, w.R);
    const QStringList planted = w.bodiesWith("eventID=3&");
    EXPECT_EQ(planted.size(), 10);
    for (const char* tile : {"tileID=25&", "tileID=26&", "tileID=31&"})
        EXPECT_TRUE(planted.filter(tile).isEmpty()) << tile;
}

TEST_F(FarmTest, HarvestOnlyAndPlantNothing)
{
    struct Case {
        const char* cord;
        bool removes;
        double emptyFarmDays;
    } cases[] = {{"0:30%:35%:35%", false, 30 * OneMinute}, {"5:30%:35%:35%", true, 0.5}, {"", false, 30 * OneMinute}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cord);
        GameWorld fresh;
        fresh.role.FarmCord = QString::fromLatin1(c.cord);
        fresh.city([&](sim::City& city, sim::Player&) { city.crops = {CropRipeIn(fresh, 25, 6, 110)}; });
        HarvestAndPlantFarm(fresh.p, fresh.R);
        EXPECT_TRUE(fresh.bodiesWith("eventID=3&").isEmpty());
        EXPECT_EQ(fresh.bodiesWith("eventID=6&").size(), c.removes ? 1 : 0);

        fresh.city([](sim::City& city, sim::Player&) { city.crops.clear(); });
        HarvestAndPlantFarm(fresh.p, fresh.R);
        EXPECT_NEAR(fresh.role.FarmDue, fresh.p.clock->now() + c.emptyFarmDays, Tolerance);
    }
}

TEST_F(FarmTest, TopsUpActionPointsBelowTheThreshold)
{
    w.role.FarmCord = QStringLiteral("0");
    w.city([](sim::City&, sim::Player& p) { p.execution = 10; });
    HarvestAndPlantFarm(w.p, w.R);
    EXPECT_EQ(w.bodies().last(), "serverType=player&eventID=1");
    EXPECT_EQ(w.role.execution, 60);
    EXPECT_TRUE(w.log().contains("恢复行动力50点"));
}

TEST_F(FarmTest, ShakesAndWatersTheOwnTreeThenOpensWhatItBrought)
{
    TendOwnMoneyTree(w.p, w.R);
    const QStringList log = w.log();
    ASSERT_GE(log.size(), 3);
    EXPECT_EQ(log[0], "收摇钱树：摇钱树收获成功，获得铜币1000和1级木材箱");
    EXPECT_EQ(log[1], "浇水成功");
    EXPECT_TRUE(log.contains("获得木材500"));
    EXPECT_NEAR(w.role.TreeDue, w.p.clock->now() + 1, Tolerance);
    w.city([](sim::City& c, sim::Player&) {
        EXPECT_EQ(c.tree.state, 1);
        EXPECT_EQ(c.countOf("1级木材箱"), 0);
    });

    w.clearRecords();
    TendOwnMoneyTree(w.p, w.R);   // not due yet: only the look
    EXPECT_EQ(w.bodies().size(), 1);

    w.role.TreeDue = 0;
    TendOwnMoneyTree(w.p, w.R);   // growing: come back when it is ripe
    EXPECT_NEAR(w.role.TreeDue, w.p.clock->now() + 20.0 / 24 + 2 * OneSecond, Tolerance);
}

TEST(FarmRules, LotsByExpansionLevel)
{
    EXPECT_EQ(UsableFarmLots(1), (std::vector<int>{17, 18, 19, 24, 25, 26, 31, 32, 33}));
    EXPECT_EQ(UsableFarmLots(2), (std::vector<int>{17, 18, 19, 24, 25, 26, 31, 32, 33, 11, 23, 27, 39}));
    EXPECT_EQ(UsableFarmLots(8).size(), 37u);
    EXPECT_EQ(UsableFarmLots(11), UsableFarmLots(8));
    EXPECT_EQ(UsableFarmLots(0), UsableFarmLots(8));
    EXPECT_EQ(UsableFarmLots(12), UsableFarmLots(8));
}

TEST(FarmRules, CropChoiceFollowsTheTargets)
{
    const std::array<int, 3> plan{30, 35, 35};
    EXPECT_EQ(ChooseCropKind({0, 0, 0}, plan), 1);   // an empty farm gets food first
    EXPECT_EQ(ChooseCropKind({3, 3, 3}, plan), 2);   // wood 35 > 33.3
    EXPECT_EQ(ChooseCropKind({3, 3, 4}, plan), 1);
    EXPECT_EQ(ChooseCropKind({6, 7, 7}, plan), 2);   // every share on target: the largest target
    EXPECT_EQ(CropId(2, 1), 10);
    const PlantingPlan parsed = ParseFarmCord(QStringLiteral("2:20%:30%:50%"));
    EXPECT_EQ(parsed.mode, 2);
    EXPECT_EQ(parsed.targets, (std::array<int, 3>{20, 30, 50}));
}

}  // namespace
