// The backpack against the simulated city: reading it, the use and discard lists, and the
// loops that must end when the game does not take an item away.
#include "BigBackpack.h"
#include "support/GameWorld.h"

#include "economy/Backpack.h"
#include "economy/ItemRules.h"
#include "roles/OtherForm.h"

#include <gtest/gtest.h>

namespace {

// Drives the backpack routines against a simulated game and checks three things: the exact
// requests sent, the log lines written and the state left in both the role record and the city.
// The Backpack tests build a fresh GameWorld, change its city or script an answer, call a routine,
// then compare. A scripted answer stands in for the city's own, so the city stays unchanged. The
// starting backpack holds a blueprint that a full read uses up, so many expected request counts
// include one extra use. The ItemRules tests need no world and check the name matching alone.
QStringList Names(const RoleRecord& r)
{
    QStringList names;
    for (int k = 0; k < BackpackEntries(r); ++k)
        names << r.backpack[static_cast<size_t>(k)].name;
    return names;
}

TEST(Backpack, ReadsEveryPageAndLearnsNewBlueprints)
{
    GameWorld w;
    RefreshBackpack(w.p, w.R);

    const QStringList bodies = w.bodies();
    // Using the blueprint changes the backpack, so the first read is out of date and a second one
    // must follow the message request.
    ASSERT_EQ(bodies.size(), 4);
    EXPECT_EQ(bodies[0], "serverType=beibao&eventID=1");
    EXPECT_EQ(bodies[1], "serverType=beibao&eventID=3&articleID=11&cellID=10&daojuType=4");
    EXPECT_EQ(bodies[2], "serverType=message");
    EXPECT_EQ(bodies[3], "serverType=beibao&eventID=1");
    EXPECT_EQ(w.log(), (QStringList{"铁甲图纸：使用成功", "学会了铁甲图纸"}));

    // Ten names remain of eleven items, because the learned blueprint is gone from the second
    // read. The order is that of the cells, which the index checks below depend on.
    EXPECT_EQ(Names(w.role), (QStringList{"南海玄晶", "回生丹", "小回生丹", "3级木材箱", "2级粮食箱", "礼金宝箱",
                                          "成就礼包", "青铜剑", "精钢甲", "五级混元石"}));
    // Index 7 counts from zero while the game's item ids here start at 1, hence id "8".
    const auto& sword = w.role.backpack[7];
    EXPECT_EQ(sword.category, 3);
    EXPECT_EQ(sword.quality, 1);
    EXPECT_EQ(sword.id, "8");
    EXPECT_EQ(w.role.backpack[8].quality, 2);
    EXPECT_EQ(w.role.backpack[3].count, 2);
    EXPECT_EQ(w.role.backpack[3].category, 2);
    EXPECT_EQ(w.role.cellsMax, 30);
    EXPECT_EQ(w.role.yuanbao, 50);
}

// The cases stand on both sides of each limit. With ten items, 11 cells leave one free and 12
// leave two; 20 yuanbao is the price, so 19 is too little.
TEST(Backpack, BuysTenCellsWhileAtMostOneIsFreeAndYuanbaoLast)
{
    struct Case {
        int maxCells;
        qint64 yuanbao;
        bool bought;
    } cases[] = {{11, 50, true}, {12, 50, false}, {11, 19, false}, {100, 50, false}};
    for (const Case& c : cases) {
        GameWorld w;
        w.city([&](sim::City& city, sim::Player& player) {
            // Without the blueprint the item count stays at ten throughout, so the number of free
            // cells depends on maxCells alone.
            std::erase_if(city.items, [](const sim::Item& i) { return i.blueprint; });
            city.maxCells = c.maxCells;
            player.yuanbao = c.yuanbao;
        });
        RefreshBackpack(w.p, w.R);
        SCOPED_TRACE(c.maxCells);
        EXPECT_EQ(w.bodiesWith("useArticle").size(), c.bought ? 1 : 0);
        if (c.bought) {
            // The sum for the one buying case: 11 cells plus 10 gives 21, and 50 yuanbao less 20
            // leaves 30.
            EXPECT_EQ(w.log(), QStringList{"自动扩充背包，从11扩充到：21"});
            EXPECT_EQ(w.role.cellsMax, 21);
            EXPECT_EQ(w.role.yuanbao, c.yuanbao - 20);
        }
    }

    GameWorld w;   // the game refuses the purchase: no expansion is claimed
    w.city([](sim::City& city, sim::Player&) { city.maxCells = 11; });
    w.script("serverType=useArticle", Refused("元宝不足"));
    RefreshBackpack(w.p, w.R);
    // The filter drops the blueprint's own log lines. A single line left over shows that the
    // refusal is reported once and the purchase is not repeated.
    EXPECT_EQ(w.log().filter("自动扩充背包"), QStringList{"自动扩充背包：元宝不足"});
    EXPECT_EQ(w.role.cellsMax, 11);
    EXPECT_EQ(w.bodiesWith("beibao&eventID=1").size(), 2);   // before and after the blueprint
}

// "自动扩充背包" of "其它设置" decides whether a nearly full backpack buys cells.
TEST(Backpack, TheOtherSettingsBoxDecidesWhetherCellsAreBought)
{
    for (const bool expand : {false, true}) {
        SCOPED_TRACE(expand);
        GameWorld w;
        // Eleven cells hold the eleven starting items, so at most one is free before or after the
        // blueprint is used, and 50 yuanbao covers the price. Only the setting can then stop the
        // purchase.
        w.city([](sim::City& city, sim::Player& player) {
            city.maxCells = 11;
            player.yuanbao = 50;
        });
        OtherForm form = ReadOtherForm(w.p, w.R);
        EXPECT_TRUE(form.expandBackpack);   // what the roles always did
        // The form is read first and one field changed, so saving it leaves the role's other
        // settings as they were.
        form.expandBackpack = expand;
        SaveOtherForm(w.p, form, {w.R});
        RefreshBackpack(w.p, w.R);
        EXPECT_EQ(w.bodiesWith("operateName=beibao").size(), expand ? 1 : 0);
        EXPECT_EQ(w.role.cellsMax, expand ? 21 : 11);
    }
}

TEST(Backpack, OpensTheBoxesAndPacksOfTheUseList)
{
    GameWorld w;
    const auto [wood, food] = w.city([](sim::City&, sim::Player& p) { return std::pair(p.wood, p.food); });
    // Both times are set just past the present, so the zeros checked at the end can only come from
    // the call itself.
    w.role.ResourceWaitUntil = w.role.BuildDue = w.p.clock->now() + 1;

    AutoUseItems(w.p, w.R);

    const QStringList log = w.log();
    EXPECT_EQ(log.count("获得木材1500"), 2);
    EXPECT_EQ(log.count("获得粮食1000"), 2);   // the box that was there and the one from the pack
    EXPECT_EQ(log.count("获得礼金100"), 1);
    EXPECT_EQ(log.count("获得2级粮食箱*1，小回生丹*1"), 1);
    // The six units are two wood boxes, one food box, the gift money box, the pack, and the food
    // box that came out of the pack.
    EXPECT_EQ(w.bodiesWith("eventID=3&").size(), 1 + 6);   // the blueprint, then six units
    w.city([&](sim::City& city, sim::Player& p) {
        EXPECT_EQ(p.wood, wood + 3000);
        EXPECT_EQ(p.food, food + 2000);
        EXPECT_EQ(city.lijing, 100);
        EXPECT_EQ(city.countOf("小回生丹"), 2);
        // Nothing on the list may remain, which also proves that the pack's contents were opened
        // in the same call rather than left for the next one.
        for (const sim::Item& i : city.items)
            EXPECT_FALSE(InUseList(w.role.AutoUseList, i.name)) << i.name.toStdString();
    });
    EXPECT_EQ(w.role.ResourceWaitUntil, 0);   // a resource box makes construction try again
    EXPECT_EQ(w.role.BuildDue, 0);
}

TEST(Backpack, ARefusedUseMovesOnToTheNextItem)
{
    GameWorld w;
    // The pattern matches every use request, the blueprint's included, so nothing leaves the
    // backpack during this test.
    w.script("serverType=beibao&eventID=3&", Refused("物品已过期"));
    AutoUseItems(w.p, w.R);
    // The blueprint, then each of the four listed items once.
    EXPECT_EQ(w.bodiesWith("eventID=3&").size(), 5);
    // The stack holds two boxes, yet one refusal ends the attempts on it.
    EXPECT_EQ(w.log().count("3级木材箱：物品已过期"), 1);
}

TEST(Backpack, DiscardsListedItemsButKeepsGoodEquipment)
{
    GameWorld w;
    // The stone is listed before the sword, but the requests below follow the order of the cells:
    // 7, then 9. The stone is still addressed by cell 9 after cell 7 has been emptied.
    w.role.AutoDiuList = QStringLiteral(",五级混元石,青铜剑,精钢甲,");
    AutoDiscardItems(w.p, w.R);
    EXPECT_EQ(w.bodiesWith("eventID=5&"),
              (QStringList{"serverType=beibao&eventID=5&articleID=8&cellID=7&daojuType=2&num=1",
                           "serverType=beibao&eventID=5&articleID=10&cellID=9&daojuType=3&num=1"}));
    w.city([](sim::City& city, sim::Player&) {
        EXPECT_EQ(city.countOf("青铜剑") + city.countOf("五级混元石"), 0);
        EXPECT_EQ(city.countOf("精钢甲"), 1);   // quality "e": kept
    });
}

// The game refusing a discard, or accepting it without the item going away, used to retry
// the same entry for ever.
TEST(Backpack, ADiscardTheGameDoesNotCarryOutIsTriedOnce)
{
    // Both answers leave the items in the city: one says so, the other claims success. Two listed
    // items must therefore give exactly two requests in either case.
    for (const QByteArray& answer : {Refused("该物品不能丢弃"), Ok()}) {
        GameWorld w;
        w.role.AutoDiuList = QStringLiteral(",五级混元石,青铜剑,");
        w.script("serverType=beibao&eventID=5&", answer);
        AutoDiscardItems(w.p, w.R);
        EXPECT_EQ(w.bodiesWith("eventID=5&").size(), 2) << answer.toStdString();
    }
}

TEST(Backpack, KeepsTheFirst121ItemsOfABiggerBackpack)
{
    GameWorld w;
    ScriptBackpackOf130Stones(w);
    // Entry 120 is the last one kept, since indexes 0 to 120 make 121 entries. Listing it shows
    // that the discard loop reaches the very end of the record.
    w.role.AutoDiuList = QStringLiteral(",石120,");
    // The refusal keeps the entry in place, so its name can still be checked after the call.
    w.script("serverType=beibao&eventID=5&", Refused("不能丢弃"));

    AutoDiscardItems(w.p, w.R);

    EXPECT_EQ(BackpackEntries(w.role), 121);
    EXPECT_EQ(w.role.backpack[120].name, "石120");
    EXPECT_EQ(w.log().first(), "背包共有130件物品，只处理前121件");
    EXPECT_EQ(w.bodiesWith("eventID=5&"), QStringList{"serverType=beibao&eventID=5&articleID=a120&cellID=120&daojuType=3&num=1"});
}

TEST(Backpack, UsesTheFirstItemOfAListThatIsAtHand)
{
    GameWorld w;
    const qint64 before = w.city([](sim::City&, sim::Player& p) { return p.execution; });
    // The empty name before the first comma and 大回生丹, which is not in the backpack, are passed
    // over. 小回生丹 is taken although 回生丹 is there too: the order of the list decides, not that of
    // the cells.
    EXPECT_TRUE(UseFirstItemOf(w.p, w.R, QStringLiteral(",大回生丹,小回生丹,回生丹")));
    const QStringList acts = w.bodies().filter(QRegularExpression("eventID=3&|eventID=5&daojuType"));
    // The first use is the blueprint learned during the read. The item's own use is then followed
    // by a player request, and together they raise execution by 20.
    EXPECT_EQ(acts, (QStringList{"serverType=beibao&eventID=3&articleID=11&cellID=10&daojuType=4",
                                 "serverType=beibao&eventID=3&articleID=3&cellID=2&daojuType=0",
                                 "serverType=player&eventID=5&daojuType=2"}));
    EXPECT_EQ(w.city([](sim::City&, sim::Player& p) { return p.execution; }), before + 20);

    w.clearRecords();
    // With no name at hand the call returns false after one read. The trailing empty names match
    // no item.
    EXPECT_FALSE(UseFirstItemOf(w.p, w.R, QStringLiteral("大回生丹,,")));
    EXPECT_EQ(w.bodies(), QStringList{"serverType=beibao&eventID=1"});
}

// The first item found decides: a refusal does not spend a more valuable item further down
// the list. Only the construction queue goes on to the next name.
TEST(Backpack, TheFirstItemFoundIsTheOnlyOneTriedUnlessTheQueueAsks)
{
    for (const bool queue : {false, true}) {
        SCOPED_TRACE(queue);
        GameWorld w;
        // Getting the blueprint out of the way, then clearing the records, leaves only the list's
        // own uses to count and makes the refusal the first log line.
        RefreshBackpack(w.p, w.R);   // learns the blueprint first
        w.clearRecords();
        w.script("eventID=3&articleID=3&", Refused("物品已过期"));   // 小回生丹
        const QString list = QStringLiteral("小回生丹,回生丹");
        // The result equals queue: the plain call stops at the refusal and returns false, while
        // the other goes on to 回生丹, is accepted and returns true.
        EXPECT_EQ(queue ? UseFirstAcceptedItemOf(w.p, w.R, list) : UseFirstItemOf(w.p, w.R, list), queue);
        const QStringList uses = w.bodiesWith("beibao&eventID=3&");
        EXPECT_EQ(uses.size(), queue ? 2 : 1);
        EXPECT_TRUE(uses.first().contains("articleID=3&"));
        EXPECT_EQ(w.log().first(), "小回生丹：物品已过期");
        // The city starts with two 回生丹, so one is spent only when the second name is tried.
        EXPECT_EQ(w.city([](sim::City& c, sim::Player&) { return c.countOf("回生丹"); }), queue ? 1 : 2);
    }
}

TEST(Backpack, SummaryNotesAConstructionQueueItem)
{
    GameWorld w;
    RefreshBackpackSummary(w.p, w.R);
    EXPECT_EQ(w.role.LubanItemFlag, 0);
    // Eleven still includes the blueprint: the summary counts cells without using it up, unlike a
    // full refresh.
    EXPECT_EQ(w.role.cellsUsed, 11);

    w.city([](sim::City& city, sim::Player&) { city.give(QStringLiteral("鲁班手札残篇"), 1); });
    RefreshBackpackSummary(w.p, w.R);
    EXPECT_NE(w.role.LubanItemFlag, 0);

    w.role.Luban = QStringLiteral("1");   // no names: nothing can match
    RefreshBackpackSummary(w.p, w.R);
    // The item is still in the backpack, so the flag is worked out afresh on each call and does
    // not keep its earlier value.
    EXPECT_EQ(w.role.LubanItemFlag, 0);
}

TEST(ItemRules, UseListMatchesWholeNamesOrTheirLastFourCharacters)
{
    const QString list = QStringLiteral(",礼金宝箱,成就礼包,级木材箱,级矿石箱,级铜币箱,级粮食箱,");
    // The last four characters, 级木材箱, are an entry of the list, so one entry covers boxes of every
    // level. In 12级铜币箱 a two-digit level drops away in the same manner.
    EXPECT_TRUE(InUseList(list, QStringLiteral("5级木材箱")));
    EXPECT_TRUE(InUseList(list, QStringLiteral("礼金宝箱")));
    EXPECT_TRUE(InUseList(list, QStringLiteral("12级铜币箱")));
    // Three characters that are merely part of the entry 级木材箱 do not count as a match.
    EXPECT_FALSE(InUseList(list, QStringLiteral("木材箱")));
    EXPECT_FALSE(InUseList(list, QString()));
    EXPECT_FALSE(InDiscardList(QStringLiteral(",青铜剑,"), QStringLiteral("青铜")));
}

TEST(ItemRules, MarketPatternsMatchWholeNames)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*图纸", "铁甲图纸", true},       {"*图纸", "图纸", true},          {"*图纸", "图纸残页", false},
        {"五级混元石", "五级混元石", true}, {"五级混元石", "十五级混元石", false}, {"?级混元石", "三级混元石", true},
        {"?级混元石", "十三级混元石", false}, {"*级*石", "三级混元石", true},   {"*", "", true},
        {"", "x", false},
    };
    // The table fixes the wildcards: * stands for any run of characters, even none, and ? for
    // exactly one. The pattern must cover the whole name, so 五级混元石 does not match inside 十五级混元石.
    for (const Case& c : cases)
        EXPECT_EQ(MatchesNamePattern(QString::fromUtf8(c.pattern), QString::fromUtf8(c.name)), c.match)
            << c.pattern << " " << c.name;
    EXPECT_TRUE(MatchesAnyPattern(QStringLiteral("*图纸,五级混元石"), QStringLiteral("五级混元石")));
    // Splitting a list of bare commas gives only empty patterns, and these do not match a name.
    EXPECT_FALSE(MatchesAnyPattern(QStringLiteral(",,"), QStringLiteral("x")));
}

}  // namespace
