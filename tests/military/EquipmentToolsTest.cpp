// The strengthening and smelting tools on the wire, against the simulated blacksmith and hall.
#include "support/GameWorld.h"

#include "military/Equipment.h"
#include "military/EquipmentTools.h"
#include "military/Roster.h"

#include <gtest/gtest.h>

namespace {

// 黄月英 (105, lv 20) wears only `helmet`; the hall holds `spares`; the backpack `stones`.
void SetArmory(GameWorld& w, sim::Piece helmet, std::vector<sim::Piece> spares, qint64 contribution, int stones)
{
    // The whole armory is replaced, so no piece of the starting world can be worn or smelted by
    // accident. The helmet is always 9500 and the spares count up from 9501 in the order given,
    // which the expected requests rely on.
    w.world([&](sim::World& world, sim::Player& p) {
        sim::Armory& a = world.armories().of(world, p);
        helmet.id = QStringLiteral("9500");
        helmet.wornBy = QStringLiteral("105");
        a.pieces = {helmet};
        int id = 9501;
        for (sim::Piece& s : spares) {
            s.id = QString::number(id++);
            a.pieces.push_back(s);
        }
        a.contribution = contribution;
        sim::City& c = world.economy().city(world, p);
        // The starting stock is emptied first, so that the backpack holds exactly the number of
        // stones asked for, including none.
        c.removeUnits(QStringLiteral("强化石"), c.countOf(QStringLiteral("强化石")));
        if (stones > 0)
            c.give(QStringLiteral("强化石"), stones);
    });
    // The order matters: the role's slots are read only after the armory is set, and the records
    // are cleared last so that the tests see just the tool's own requests and log lines.
    ReadGeneralEquipment(w.p, w.R, 0, 0);
    // An entry is id, name and use level, as in ",9500,青铜盔,15,". The closing comma lets a test
    // append another entry directly.
    w.role.equipmentWorkList = QStringLiteral(",9500,") + helmet.name + u',' + QString::number(helmet.useLevel) + u',';
    w.clearRecords();
}

sim::Piece Helmet(int level, int useLevel = 15, int rlWeili = 50)
{
    sim::Piece p;
    p.name = QStringLiteral("青铜盔");
    p.type = 2;
    p.useLevel = useLevel;
    p.weili = 30;
    p.rlWeili = rlWeili;
    p.level = level;
    return p;
}

// A spare has no wearer. Its type is 0 while the helmet's is 2, so the smelting tests also show
// that the two types need not match.
sim::Piece Spare(const char* name, int useLevel, int weili, int level = 0)
{
    sim::Piece p;
    p.name = QString::fromUtf8(name);
    p.type = 0;
    p.useLevel = useLevel;
    p.weili = weili;
    p.level = level;
    return p;
}

// Reads the level the simulated game holds, not the role's copy, so a tool that only changed its
// own record would not pass.
int HelmetLevel(GameWorld& w)
{
    return w.world([](sim::World& world, sim::Player& p) { return world.armories().of(world, p).piece(QStringLiteral("9500"))->level; });
}

TEST(EquipmentTools, StrengthensWhileTheRateHoldsAndBuysMissingItems)
{
    GameWorld w;
    SetArmory(w, Helmet(0), {}, 0, 0);
    w.city([](sim::City&, sim::Player& p) { p.yuanbao = 100; });

    // Level 0 succeeds for certain; level 1 (90 %) is below the 95 % asked for.
    EXPECT_TRUE(RunStrengthening(w.p, w.R, QStringLiteral("95%"), true));

    EXPECT_EQ(w.bodiesWith("tiejiangpu"), QStringList{"serverType=tiejiangpu&eventID=2&articleID=9500&selectType=0&num=0&officerID=105"});
    // One purchase only: at level 1 the rate stops the run before another stone is bought.
    EXPECT_EQ(w.bodiesWith("shop&eventID=3"), QStringList{"serverType=shop&eventID=3&shopType=4&goodsIndex=0&num=1"});
    EXPECT_EQ(w.log(), (QStringList{"自动购买[强化石*1]：购买成功", "青铜盔【前值：30，增加：4  强化石剩余：0】 强化成功",
                                    "强化成功率太低（90%），当前强化暂停", "装备强化完毕"}));
    // The role's slot follows the success without a new read by the test: 30 + 4 = 34.
    EXPECT_EQ(w.role.generals[4].equipment[2].weili, 34);
    EXPECT_EQ(HelmetLevel(w), 1);

    GameWorld noItems;
    SetArmory(noItems, Helmet(0), {}, 0, 0);
    // With no stones and buying switched off, the tool returns false before it asks the
    // blacksmith, and the usual closing line is not logged.
    EXPECT_FALSE(RunStrengthening(noItems.p, noItems.R, QStringLiteral("95%"), false));
    EXPECT_EQ(noItems.log(), QStringList{"强化道具用完，强化停止"});
    EXPECT_TRUE(noItems.bodiesWith("tiejiangpu").isEmpty());
}

// "开 始 装 备" reads the roster, which empties the slots the tools look in: the tools read what
// the generals wear first. A picked piece nobody wears is told and passed over.
TEST(EquipmentTools, AfterReEquippingTheToolsStillFindTheirPieces)
{
    GameWorld w;
    SetArmory(w, Helmet(0), {}, 10, 10);
    w.role.equipmentWorkList += QStringLiteral("9999,不见了,1,");
    EXPECT_TRUE(EquipBest(w.p, w.R, false));
    w.clearRecords();

    EXPECT_TRUE(RunStrengthening(w.p, w.R, QStringLiteral("95%"), false));
    EXPECT_EQ(w.bodiesWith("tiejiangpu").size(), 1);
    // The missing piece is told first although it was appended last: its use level 1 comes before
    // the helmet's 15.
    EXPECT_EQ(w.log().first(), QStringLiteral("装备【不见了】不在武将身上，跳过"));
    EXPECT_EQ(HelmetLevel(w), 1);

    SetArmory(w, Helmet(0), {Spare("废剑", 5, 100)}, 10, 0);
    // SetArmory wrote the work list afresh, so the missing piece has to be added again.
    w.role.equipmentWorkList += QStringLiteral("9999,不见了,1,");
    GetWjList(w.p, w.R);   // a roster read alone does the same to the smelting tool
    w.clearRecords();
    EXPECT_TRUE(RunSmelting(w.p, w.R, QStringLiteral("1")));
    EXPECT_EQ(w.bodiesWith("zhudi&eventID=2").size(), 1);
}

TEST(EquipmentTools, ARateOfZeroMeansEightyPercent)
{
    // The percent sign is optional, and a rate equal to the limit is still tried: level 2 offers
    // 80 %, which meets 80 but not 85.
    struct Case {
        const char* rate;
        bool tries;
    } cases[] = {{"0", true}, {"", true}, {"80%", true}, {"85", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        GameWorld w;
        SetArmory(w, Helmet(2), {}, 0, 100);   // level 2: 80 %
        RunStrengthening(w.p, w.R, QString::fromUtf8(c.rate), false);
        EXPECT_EQ(!w.bodiesWith("tiejiangpu").isEmpty(), c.tries);
        // The percentage in the message shows how far the run came. 70 % belongs to level 3,
        // reached only by a success at level 2; 80 % is the rate of level 2 itself, so nothing was
        // tried.
        EXPECT_TRUE(w.log().contains(c.tries ? QStringLiteral("强化成功率太低（70%），当前强化暂停")
                                             : QStringLiteral("强化成功率太低（80%），当前强化暂停")));
    }
}

TEST(EquipmentTools, ARefusedStrengtheningEndsThePiece)
{
    GameWorld w;
    SetArmory(w, Helmet(0), {}, 0, 10);
    // Level 0 succeeds for certain in the simulation, so this scripted refusal is the only thing
    // that can end the piece. There are stones for more tries, yet the single request shows that
    // it is not repeated, and the run as a whole still returns true.
    w.script("tiejiangpu", Refused(QStringLiteral("铁匠铺升级中")));

    EXPECT_TRUE(RunStrengthening(w.p, w.R, QStringLiteral("80%"), false));

    EXPECT_EQ(w.bodiesWith("tiejiangpu").size(), 1);
    EXPECT_EQ(w.log(), (QStringList{"青铜盔【前值：30，增加：4  强化石剩余：9】 强化失败", "装备强化完毕"}));
}

TEST(EquipmentTools, SmeltsTheSparesThatGiveEnough)
{
    GameWorld w;
    // 烂甲 gives nothing and is passed over with its level; the strengthened piece is never
    // offered; 废剑 (power 100) takes the helmet from 50 to 70 smelted: 4 more power.
    SetArmory(w, Helmet(0), {Spare("废剑", 5, 100), Spare("烂甲", 3, 5), Spare("好盔", 2, 50, 1)}, 10, 0);

    EXPECT_TRUE(RunSmelting(w.p, w.R, QStringLiteral("1")));

    // The spare given up is passiveID and the helmet that gains is activeID; the officer is the
    // helmet's wearer.
    EXPECT_EQ(w.bodiesWith("zhudi&eventID=2"), QStringList{"serverType=zhudi&eventID=2&passiveID=9501&activeID=9500&officerID=105"});
    EXPECT_EQ(w.log(), (QStringList{"青铜盔【前值：30，增加：4，熔炼装备：废剑】：熔炼成功，威力增加4", "装备熔炼完毕"}));
    // The smelt costs 2 of the 10 contribution.
    EXPECT_EQ(w.role.contribution, 8);
    EXPECT_EQ(w.role.generals[4].equipment[2].weili, 34);
    EXPECT_EQ(w.role.generals[4].equipment[2].rlWeili, 70);
}

TEST(EquipmentTools, SmeltingStopsWithoutSparesOrContribution)
{
    // Each case lacks exactly one thing, spares or contribution, so each message can come only
    // from its own shortage.
    struct Case {
        std::vector<sim::Piece> spares;
        qint64 contribution;
        QStringList log;
    } cases[] = {
        {{}, 10, {"没有附装备可以进行熔炼，熔炼停止", "装备熔炼完毕"}},
        {{Spare("废剑", 5, 100)}, 0, {"盟供为0，熔炼停止", "装备熔炼完毕"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contribution);
        GameWorld w;
        SetArmory(w, Helmet(0), c.spares, c.contribution, 0);
        // Brings the role's contribution in line with the armory just set, before the tool runs.
        RefreshContribution(w.p, w.R);
        // Having nothing to smelt with is a normal end: the tool returns true and logs its closing
        // line, unlike the failure below.
        EXPECT_TRUE(RunSmelting(w.p, w.R, QStringLiteral("0")));
        EXPECT_TRUE(w.bodiesWith("zhudi&eventID=2").isEmpty());
        EXPECT_EQ(w.log(), c.log);
    }

    GameWorld noLevel;   // above level 120 no smelting gain is known: the tool fails
    // A spare and contribution are both at hand, so only the helmet's use level of 121 can make
    // the tool fail.
    SetArmory(noLevel, Helmet(0, 121), {Spare("废剑", 5, 100)}, 10, 0);
    EXPECT_FALSE(RunSmelting(noLevel.p, noLevel.R, QStringLiteral("1")));
    EXPECT_EQ(noLevel.log(), QStringList{"装备熔炼失败"});
}

}  // namespace
