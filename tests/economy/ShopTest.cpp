// Buying in the shop and the black market, offerings and the wall, on the wire.
#include "TaskTurns.h"
#include "support/GameWorld.h"

#include "economy/EconomyTasks.h"
#include "economy/Shop.h"

#include "ground/Dates.h"

#include <gtest/gtest.h>

namespace {

// Drives the shop, the black market, the offerings and the wall orders against a simulated game
// world. A test first arranges the simulated city or scripts an answer, then calls the routine
// once and compares the request bodies sent, the log lines and the due time left in the role.
// Bodies and log lines are compared in order, so an extra or missing request fails a test too. Due
// times count in days, so an hour is 1.0 / 24, and are compared within this tolerance.
constexpr double Tolerance = 3 * OneSecond;   // requests move the program's clock a little

TEST(Shop, BuysAPackOrSingleUnitsAndSaysHowMany)
{
    GameWorld w;
    w.city([](sim::City&, sim::Player& p) { p.yuanbao = 2000; });

    EXPECT_TRUE(BuyShopItem(w.p, w.R, ScrollShop, QStringLiteral("招贤书"), 300, 1));
    EXPECT_TRUE(BuyShopItem(w.p, w.R, MaterialShop, QStringLiteral("强化石"), 1, 3));
    EXPECT_FALSE(BuyShopItem(w.p, w.R, ConstructionShop, QStringLiteral("鲁班手札"), 10, 1));   // no pack of ten

    // Each purchase reads the shop's list (eventID=1) before it buys (eventID=3), so the third one
    // ends after its list. The num parameter counts packs while the log counts units: one pack of
    // 300 sends num=1 and logs 300, three single stones send num=3 and log 3.
    EXPECT_EQ(w.bodies(), (QStringList{"serverType=shop&eventID=1", "serverType=shop&eventID=3&shopType=0&goodsIndex=0&num=1",
                                       "serverType=shop&eventID=1", "serverType=shop&eventID=3&shopType=4&goodsIndex=0&num=3",
                                       "serverType=shop&eventID=1"}));
    EXPECT_EQ(w.log(), (QStringList{"自动购买[招贤书*300]：购买成功", "自动购买[强化石*3]：购买成功"}));
    w.city([](sim::City& c, sim::Player& p) {
        EXPECT_EQ(c.countOf("招贤书"), 300);
        // The pack costs 1200 and the three stones 15 together; the refused third purchase costs
        // nothing.
        EXPECT_EQ(p.yuanbao, 2000 - 1200 - 15);
    });
}

TEST(Shop, BlackMarketBuysWhatThePatternsWantAndLearnsTheBlueprints)
{
    GameWorld w;
    w.city([](sim::City& c, sim::Player& p) {
        p.money = 5000;
        c.learned.insert(QStringLiteral("铁甲图纸"));
        // Only places 2 and 4, counted from 0, lead to a purchase. The blueprint at place 0 is
        // learned already, and the one at place 3 costs 5000 when 4200 are left after the 800 for
        // place 2.
        c.market = {{"铁甲图纸", "打造铁甲", 100, false},     {"三级混元石", "材料", 100, false},
                    {"青龙刀图纸", "打造青龙刀", 800, false}, {"龙鳞图纸", "打造龙鳞甲", 5000, false},
                    {"五级混元石", "材料", 600, false}};
    });
    // Time left to the next four-hour boundary of the simulated clock: one hour past a boundary
    // leaves three hours, and exactly on one leaves the full four. It is taken before the purchase
    // so that line and due time start from the same moment.
    const qint64 renewalMs = 4 * sim::kHourMs - w.simNowMs() % (4 * sim::kHourMs);

    BuyFromBlackMarket(w.p, w.R);

    EXPECT_EQ(w.bodiesWith("heishi&eventID=2"),
              (QStringList{"serverType=heishi&eventID=2&goodsIndex=2", "serverType=heishi&eventID=2&goodsIndex=4"}));
    // Both purchases are logged before the blueprint is learned, so the first two lines hold
    // nothing else.
    EXPECT_EQ(w.log().mid(0, 2), (QStringList{"自动黑市购买：购买成功", "自动黑市购买：购买成功"}));
    EXPECT_TRUE(w.log().contains("学会了青龙刀图纸"));   // the bought blueprint is used at once
    EXPECT_NEAR(w.role.BlackMarketDue, w.p.clock->now() + (renewalMs / 1000.0 + 60) * OneSecond, Tolerance);
    w.city([](sim::City& c, sim::Player& p) {
        EXPECT_EQ(c.countOf("五级混元石"), 2);
        EXPECT_EQ(p.money, 5000 - 800 - 600);
    });
}

TEST(Shop, BlackMarketWithAFullBackpackOrARefusal)
{
    // The placeholder is the number of occupied backpack cells out of 30; both goods are wanted,
    // so only that number and the scripted refusal tell the first two scenes apart.
    const QByteArray market = Ok(R"("money":1000,"block":{"nowCellCount":%1,"maxCellCount":30,"list":[)"
                                 R"({"name":"铁甲图纸","isBuy":1,"num":100,"desc":"x"},)"
                                 R"({"name":"五级混元石","isBuy":1,"num":100,"desc":"x"}],"nextRefshTime":600000})");
    {
        GameWorld w;
        // With 30 of 30 cells taken no purchase is sent, but each wanted article still gets its
        // own log line.
        w.script("serverType=heishi&eventID=1", QString::fromUtf8(market).arg(30).toUtf8());
        BuyFromBlackMarket(w.p, w.R);
        EXPECT_EQ(w.bodiesWith("heishi&eventID=2").size(), 0);
        EXPECT_EQ(w.log(), (QStringList{"自动黑市购买：铁甲图纸 失败，背包已满！", "自动黑市购买：五级混元石 失败，背包已满！"}));
        // The next visit follows the market's renewal by a minute: 600000 ms are 600 s, plus 60 s
        // makes 660.
        EXPECT_NEAR(w.role.BlackMarketDue, w.p.clock->now() + 660 * OneSecond, Tolerance);
    }
    {
        GameWorld w;
        w.script("serverType=heishi&eventID=1", QString::fromUtf8(market).arg(3).toUtf8());
        w.script("serverType=heishi&eventID=2", Refused("该商品已经卖出"), 1);
        BuyFromBlackMarket(w.p, w.R);
        EXPECT_EQ(w.bodiesWith("heishi&eventID=2").size(), 2);   // a refusal stops nothing else
        EXPECT_EQ(w.log().first(), "自动黑市购买：该商品已经卖出");
        // After a refusal the next visit comes in five minutes instead of the 660 seconds the
        // renewal would give.
        EXPECT_NEAR(w.role.BlackMarketDue, w.p.clock->now() + 5 * OneMinute, Tolerance);
    }
    {
        GameWorld w;
        // With no wanted patterns not even the market's list is requested, and the next look is a
        // whole day away.
        w.role.AutoHeiShiBuy.clear();
        BuyFromBlackMarket(w.p, w.R);
        EXPECT_TRUE(w.bodies().isEmpty());
        EXPECT_NEAR(w.role.BlackMarketDue, w.p.clock->now() + 1, Tolerance);
    }
}

TEST(Offerings, FillsTheEmptyCellsWithTheFirstWantedArticle)
{
    GameWorld w;
    w.role.AutoGfs = QStringLiteral("美酒,香火");
    MakeOfferings(w.p, w.R);
    // 香火 is on offer already; the occupancy read at the start holds for both free cells, and
    // the game takes one article in one cell only.
    EXPECT_EQ(w.bodiesWith("guanfu&eventID=4"),
              (QStringList{"serverType=guanfu&eventID=4&cellID=1&articleID=202", "serverType=guanfu&eventID=4&cellID=2&articleID=202"}));
    EXPECT_EQ(w.log(), (QStringList{"自动供奉：供奉成功", "自动供奉：该供品已在供奉中"}));
    EXPECT_NEAR(w.role.OfferingDue, w.p.clock->now() + 1.0 / 24, Tolerance);   // the refused cell is tried again in an hour
}

TEST(Offerings, StopsAtTheFirstEmptyCellWithoutAWantedArticle)
{
    struct Case {
        const char* cells;
        double dueAfterSeconds;
    } cases[] = {
        {R"([{"name":"香火","leftTime":7200000},null,{"name":"美酒","leftTime":600000}])", 3600},   // tried again in an hour
        {R"([{"name":"香火","leftTime":1800000},null,{"name":"美酒","leftTime":600000}])", 1801},   // unless a cell before ends sooner
        {R"([null,{"name":"美酒","leftTime":600000}])", 3600},
    };
    for (const Case& c : cases) {
        GameWorld w;
        w.role.AutoGfs = QStringLiteral("玉器");
        w.script("serverType=guanfu&eventID=1", Ok(R"("block":{"gongfeng":{"gfs":)" + QByteArray(c.cells) + "}}"));
        w.script("serverType=guanfu&eventID=3", Ok(R"("block":[{"name":"香火","id":"201"}])"));
        MakeOfferings(w.p, w.R);
        EXPECT_EQ(w.bodiesWith("guanfu&eventID=3").size(), 1);
        EXPECT_TRUE(w.bodiesWith("guanfu&eventID=4").isEmpty());
        EXPECT_NEAR(w.role.OfferingDue, w.p.clock->now() + c.dueAfterSeconds * OneSecond, Tolerance);
    }
}

// A refused offering (too little copper here) does not bring the task back at every visit of
// the role: the scheduler's next turns leave it alone for an hour.
TEST(Offerings, ARefusedOfferingRestsAnHourBetweenTurns)
{
    GameWorld w;
    w.role.AutoGfs = QStringLiteral("玉器");
    TaskTurns turn(w, 19, "guanfu&eventID=4");
    w.world([](sim::World&, sim::Player& me) { me.money = 0; });
    EXPECT_EQ(turn(0), 2);   // both free cells
    EXPECT_EQ(w.log().last(), QStringLiteral("自动供奉：铜币不足"));
    for (int visit = 0; visit < 5; ++visit)
        EXPECT_EQ(turn(10), 2) << "visit " << visit;
    EXPECT_EQ(turn(11), 4);
}

TEST(Wall, OrdersTheMissingDefencesUnlessAnOrderRuns)
{
    GameWorld w;
    RefillWallDefence(w.p, w.R);
    EXPECT_EQ(w.bodies(), (QStringList{"serverType=chengqiang&eventID=1&chengfangID=5",
                                       "serverType=chengqiang&eventID=2&chengfangID=5&num=45"}));
    EXPECT_EQ(w.log(), QStringList{"开始制造城防45个"});
    EXPECT_NEAR(w.role.WallDue, w.p.clock->now() + 1.0 / 24, Tolerance);

    // Clears only the recorded requests and log; the order stays in the simulated city, so the
    // second call meets it running and sends nothing but the status read.
    w.clearRecords();
    RefillWallDefence(w.p, w.R);   // the order is still being made
    EXPECT_EQ(w.bodies(), QStringList{"serverType=chengqiang&eventID=1&chengfangID=5"});
    EXPECT_NEAR(w.role.WallDue, w.p.clock->now() + 1.0 / 24, Tolerance);
}

}  // namespace
