// The city on the wire: reading it, speed-ups, the online award and starting constructions.
#include "TaskTurns.h"
#include "support/GameWorld.h"

#include "economy/Backpack.h"
#include "economy/Buildings.h"
#include "economy/EconomyTasks.h"

#include "ground/Dates.h"

#include <gtest/gtest.h>

namespace {

// Checks how the city code reads the building list, decides on speed-ups and starts constructions,
// by looking at the requests, the log and the role record. RefreshBuildings fills the table that
// BuildNext chooses from, so the read comes first; RunConstructionTask makes a whole visit, and
// CanBuildNow settles whether a slot is free. Some tests script the list with CityList, while
// others change the simulated city and let it answer. Due times are compared with a clock read
// after the call, hence the tolerance of three seconds.
constexpr double Tolerance = 3 * OneSecond;

struct Slot {
    int kind, tile, state, level;
    qint64 leftMs = 0;
};

// The resource values all differ, so one stored in the wrong field shows up: wood must become 4
// and prosperity 900. A receiveId of 2 leads to a request for that award, while the default 5
// leaves no award line in the log.
QByteArray CityList(const std::vector<Slot>& slots, int receiveId = 5)
{
    QStringList items;
    for (const Slot& s : slots)
        items << QStringLiteral(R"({"buildID":%1,"tileID":%2,"buildState":%3,"buildLv":%4,"leftTime":%5})")
                     .arg(s.kind).arg(s.tile).arg(s.state).arg(s.level).arg(s.leftMs);
    return Ok(QStringLiteral(R"("nowPalmy":900,"money":1,"ore":2,"food":3,"wood":4,"yuanbao":5,"vipLevel":0,"receiveId":%1,"block":[%2])")
                  .arg(receiveId).arg(items.join(u',')).toUtf8());
}

// The office, the wall, 24 buildings of level 1 on lots 1..24: a full city.
std::vector<Slot> FullCity(int officeLevel)
{
    std::vector<Slot> slots{{1, 50, 0, officeLevel}, {2, 51, 0, 3}};
    // Lots 1 to 12 hold kind 3 and lots 13 to 20 kind 4. The last four get lot - 16, so lot 21 is
    // kind 5 and lot 24 is kind 8.
    for (int lot = 1; lot <= 24; ++lot)
        slots.push_back({lot <= 12 ? 3 : lot <= 20 ? 4 : lot - 16, lot, 0, 1});
    return slots;
}

TEST(Buildings, SpeedsUpOnlyWhenTheSettingsAndTheItemsAllow)
{
    // The tenth character of building is the speed-up mode, and a number after the comma caps the
    // items per speed-up. An item takes off 600 seconds, so 700 seconds need two and 1790 need
    // three. With one item in mode 2, the look is due once 600 seconds are left, which is after
    // 100, and two more seconds make 102.
    struct Case {
        const char* building;
        qint64 remainingSeconds;
        int owned;
        QByteArray speedUpAnswer;   // empty: no speed-up request expected
        double lookAgainSeconds;
        const char* logLine;
    } cases[] = {
        {"1111111112", 700, 1, {}, 102, nullptr},       // one item cannot finish it: look when it could
        {"1111111111", 1800, 5, {}, 2, nullptr},        // a whole number of items: wait until it is not
        {"1111111111", 1790, 5, Ok(R"("message":"加速完成")"), 2, "使用3个南海玄晶加速建筑[民居]成功"},
        {"1111111110", 700, 5, {}, 702, nullptr},       // no speed-ups at all
        {"1111111112,0", 700, 5, {}, 702, nullptr},     // no items allowed
        {"1111111112", 700, 5, Refused("南海玄晶不足"), 602, "使用2个南海玄晶加速建筑[民居]：南海玄晶不足"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.building + std::to_string(c.remainingSeconds));
        GameWorld w;
        w.role.Building = QString::fromLatin1(c.building);
        w.script("serverType=build&eventID=1", CityList({{1, 50, 0, 5}, {2, 51, 0, 3}, {3, 1, 1, 2, c.remainingSeconds * 1000}, {10, 2, 0, 1}}));
        w.script("serverType=build&eventID=13", Ok(QStringLiteral(R"("block":{"daojuNum":%1})").arg(c.owned).toUtf8()));
        if (!c.speedUpAnswer.isEmpty())
            w.script("serverType=build&eventID=9", c.speedUpAnswer);

        RefreshBuildings(w.p, w.R);

        const bool sped = c.speedUpAnswer.contains("\"error\":0");
        // Mode 0 does not even ask how many items there are. A cap of zero still asks, although
        // nothing can be used.
        EXPECT_EQ(w.bodiesWith("eventID=13&").size(), c.building[9] == '0' ? 0 : 1);
        EXPECT_EQ(w.bodiesWith("eventID=9&"),
                  c.speedUpAnswer.isEmpty() ? QStringList() : QStringList{"serverType=build&eventID=9&tileID=1&buildingID=3&jiasuID=0"});
        // doneAt holds the time of the next look, which can come well before the construction
        // ends: 102 seconds against 700 in the first case.
        EXPECT_NEAR(w.role.buildings[2].doneAt, w.p.clock->now() + c.lookAgainSeconds * OneSecond, Tolerance);
        EXPECT_EQ(w.role.ConstructionCount, sped ? 0 : 1);
        // The scripted list says level 2, so a level of 3 must have been entered in the record by
        // the speed-up itself.
        EXPECT_EQ(w.role.buildings[2].level, sped ? 3 : 2);
        EXPECT_EQ(w.log(), c.logLine ? QStringList{QString::fromUtf8(c.logLine)} : QStringList());
    }
}

// A city without a smithy used to end every visit (and every login) with a failed read.
TEST(Buildings, AListWithoutASmithyEndsWhereTheListEnds)
{
    GameWorld w;
    w.role.buildings[10] = {3, 9, 0, 4, 0};   // left from an earlier read
    w.script("serverType=build&eventID=1", CityList({{1, 50, 0, 5}, {2, 51, 0, 3}, {5, 1, 0, 2}, {6, 2, 0, 3}}, 2));
    w.script("serverType=player&eventID=6", Ok(R"("message":"领取成功")"));

    RefreshBuildings(w.p, w.R);

    // The receiveId 2 of the list becomes awardId=2. The third request asks about the office, kind
    // 1 on tile 50, and has no scripted reply, so the simulated city answers it.
    EXPECT_EQ(w.bodies(), (QStringList{"serverType=build&eventID=1", "serverType=player&eventID=6&awardId=2",
                                       "serverType=build&eventID=6&type=8&tileID=50&buildingID=1"}));
    EXPECT_EQ(w.log(), QStringList{"在线奖励：领取成功"});
    EXPECT_EQ(w.role.buildings[10].kind, 0);
    EXPECT_EQ(w.role.KindFiveAnchor, 1);
    EXPECT_EQ(w.role.tavernLevel, 3);
    EXPECT_EQ(w.role.wood, 4);
    EXPECT_EQ(w.role.prosperity, 900);
    EXPECT_EQ(w.role.prosperityNeeded, 1200);   // from the simulated office, level 6
}

TEST(Buildings, StartsNewBuildingsUntilEverySlotIsBusy)
{
    GameWorld w;
    EXPECT_EQ(RunConstructionTask(w.p, w.R), TaskOutcome::Continue);   // the turn goes on
    // The table knows the new building only from the next read: the chain's second try asks
    // for the same lot, which the game refuses, and the task stays due.
    EXPECT_EQ(w.bodiesWith("build&eventID=7"), (QStringList{"serverType=build&eventID=7&tileID=22&buildingID=3",
                                                            "serverType=build&eventID=7&tileID=22&buildingID=3"}));
    EXPECT_EQ(w.log(), (QStringList{"在线奖励：领取成功，获得铜币300", "新建筑：民居已经开始升级"}));
    EXPECT_EQ(w.role.BuildDue, 0);

    w.clearRecords();
    RunConstructionTask(w.p, w.R);
    // The new read shows lot 22 as taken, so lot 23 is next, and the choice moves from housing to
    // barracks.
    EXPECT_EQ(w.bodiesWith("build&eventID=7"), QStringList{"serverType=build&eventID=7&tileID=23&buildingID=4"});
    EXPECT_EQ(w.log(), QStringList{"新建筑：军营已经开始升级"});
    EXPECT_EQ(w.role.ConstructionCount, 2);
    // Both take a minute; mode 1 uses no item on them, so the task looks again when the
    // first one ends.
    EXPECT_EQ(w.bodiesWith("build&eventID=13").size(), 1 + 2);
    EXPECT_NEAR(w.role.BuildDue, w.p.clock->now() + 62 * OneSecond, Tolerance);
    w.city([&](sim::City& c, sim::Player&) {
        EXPECT_EQ(c.constructionsRunning(w.simNowMs()), 2);
        EXPECT_EQ(c.buildingOnTile(22)->kind, 3);
        EXPECT_EQ(c.buildingOnTile(23)->kind, 4);
    });

    w.clearRecords();
    RunConstructionTask(w.p, w.R);   // nothing free until they are done
    EXPECT_TRUE(w.bodiesWith("build&eventID=7").isEmpty());
}

TEST(Buildings, UpgradesTheLowestBuildingOfAFullCity)
{
    GameWorld w;
    w.city([](sim::City& c, sim::Player&) {
        // These are the free lots of the simulated city. Filling them leaves no place for a new
        // building, so the choice falls on upgrades.
        for (int lot = 22; lot <= 24; ++lot)
            c.addBuilding({4, lot, 1, 0});
    });
    RefreshBuildings(w.p, w.R);
    w.clearRecords();
    EXPECT_TRUE(BuildNext(w.p, w.R));

    const QStringList upgrades = w.bodiesWith("build&eventID=8");
    ASSERT_EQ(upgrades.size(), 2);   // two slots
    EXPECT_TRUE(w.log().first().startsWith("建设建筑(1级"));
    EXPECT_TRUE(w.log().first().endsWith("  )：开始升级"));
    w.city([&](sim::City& c, sim::Player&) { EXPECT_EQ(c.constructionsRunning(w.simNowMs()), 2); });
}

TEST(Buildings, LackingResourcesOpensTheBoxesAndTriesOnceMore)
{
    GameWorld w;
    w.city([](sim::City& c, sim::Player& p) {
        for (int lot = 22; lot <= 24; ++lot)
            c.addBuilding({4, lot, 1, 0});
        p.money = p.ore = p.food = p.wood = 0;
    });
    RefreshBuildings(w.p, w.R);
    w.clearRecords();

    EXPECT_FALSE(BuildNext(w.p, w.R));

    EXPECT_EQ(w.bodiesWith("build&eventID=8").size(), 2);   // the boxes bring no ore
    EXPECT_EQ(w.log().filter("资源不足").size(), 2);
    EXPECT_TRUE(w.log().contains("获得木材1500"));
    EXPECT_NEAR(w.role.ResourceWaitUntil, w.p.clock->now() + 30 * OneMinute, Tolerance);
    EXPECT_NEAR(w.role.BuildDue, w.p.clock->now() + 30 * OneMinute, Tolerance);
}

// The scheduler's turns after a refusal for resources: the construction is not asked for again
// before the half hour has passed, however often the role is visited.
TEST(Buildings, ARoleShortOfResourcesIsAskedAgainAfterHalfAnHour)
{
    GameWorld w;
    TaskTurns turn(w, 2, "build&eventID=8");
    w.city([](sim::City& c, sim::Player& p) {
        for (int lot = 22; lot <= 24; ++lot)
            c.addBuilding({4, lot, 1, 0});
        p.money = p.ore = p.food = p.wood = 0;
    });
    const qsizetype first = turn(0);
    ASSERT_GT(first, 0);
    EXPECT_EQ(turn(10), first);
    EXPECT_EQ(turn(10), first);
    EXPECT_GT(turn(11), first);
}

TEST(Buildings, TheChainOfStartsIsBounded)
{
    GameWorld w;
    // Office level 9 keeps 24 buildings a full city. From level 10 on more lots open, and new
    // buildings would be asked for instead of upgrades.
    w.script("serverType=build&eventID=1", CityList(FullCity(9)));
    w.script("serverType=build&eventID=8", Ok(R"("message":"开始升级")"));   // a game that never gets busy
    RefreshBuildings(w.p, w.R);
    EXPECT_TRUE(BuildNext(w.p, w.R));
    // The scripted list shows the buildings idle and the starts succeed, so neither busy slots nor
    // a refusal can end the chain. The limit has to.
    EXPECT_EQ(w.bodiesWith("build&eventID=8").size(), MaxBuildAttempts);
}

TEST(Buildings, BusyOrNothingEligible)
{
    {
        GameWorld w;
        w.script("serverType=build&eventID=1", CityList(FullCity(9)));
        w.script("serverType=build&eventID=8", Refused("该建筑还处于升级状态"));
        RefreshBuildings(w.p, w.R);
        EXPECT_FALSE(BuildNext(w.p, w.R));
        EXPECT_NEAR(w.role.BuildDue, w.p.clock->now() + 2 * OneSecond, Tolerance);
    }
    {
        GameWorld w;
        // The office is level 1 like the other buildings, and a building at the office level is
        // not eligible. Nothing is sent, and the half-hour wait keeps the task from coming
        // straight back.
        w.script("serverType=build&eventID=1", CityList(FullCity(1)));
        RefreshBuildings(w.p, w.R);
        w.clearRecords();
        EXPECT_FALSE(BuildNext(w.p, w.R));
        EXPECT_EQ(w.log(), QStringList{"未找到需要建设的建筑，请检查设置是否正确！"});
        EXPECT_TRUE(w.bodies().isEmpty());
        EXPECT_NEAR(w.role.BuildDue, w.p.clock->now() + 30 * OneMinute, Tolerance);
    }
}

TEST(Buildings, AQueueItemAtHandOrBoughtGivesFourSlots)
{
    {
        GameWorld w;
        w.city([](sim::City& c, sim::Player&) { c.give(QStringLiteral("鲁班手札"), 1); });
        RefreshBackpackSummary(w.p, w.R);
        w.clearRecords();
        w.role.ConstructionCount = 3;
        EXPECT_TRUE(CanBuildNow(w.p, w.R));
        EXPECT_EQ(w.role.BuildEffects, ",鲁班手札");
        EXPECT_TRUE(w.bodiesWith("shop&").isEmpty());
        w.city([&](sim::City& c, sim::Player&) { EXPECT_EQ(c.constructionSlots(w.simNowMs()), 4); });
    }
    {
        GameWorld w;
        w.role.prestige = 110;
        w.world([](sim::World&, sim::Player& p) { p.shengwang = 110; });
        w.role.ConstructionCount = 3;
        EXPECT_TRUE(CanBuildNow(w.p, w.R));
        EXPECT_EQ(w.bodiesWith("shop&eventID=3"), QStringList{"serverType=shop&eventID=3&shopType=3&goodsIndex=0&num=1"});
        EXPECT_TRUE(w.log().contains("自动购买[鲁班手札*1]：购买成功"));
        EXPECT_EQ(w.role.BuildEffects, ",鲁班手札");
    }
    {
        GameWorld w;   // fragments the game refuses do not hide the whole item
        w.role.prestige = 110;
        w.city([](sim::City& c, sim::Player&) {
            c.give(QStringLiteral("鲁班手札残篇"), 3);
            c.give(QStringLiteral("鲁班手札"), 1);
        });
        RefreshBackpackSummary(w.p, w.R);
        EXPECT_TRUE(CanBuildNow(w.p, w.R));
        EXPECT_TRUE(w.log().contains("鲁班手札残篇：该物品不能直接使用"));
        EXPECT_TRUE(w.bodiesWith("shop&").isEmpty());
        EXPECT_EQ(w.role.BuildEffects, ",鲁班手札");
    }
    {
        GameWorld w;   // too little prestige to buy one, none at hand: two slots
        w.role.prestige = 109;
        w.role.ConstructionCount = 2;
        w.role.BuildDue = w.p.clock->now() + 1;
        EXPECT_FALSE(CanBuildNow(w.p, w.R));
        EXPECT_TRUE(w.bodies().isEmpty());
    }
}

}  // namespace
