// Equipment on the wire: the best pieces, stripping, reading what generals wear, and the
// contribution read at login, against the simulated armory.
#include "support/GameWorld.h"

#include "military/Equipment.h"

#include <gtest/gtest.h>

namespace {

// Every new armory: 关平 (101, lv 12) wears 铁剑 20 and 布衣 10, 廖化 (102, lv 8) 短刀 15,
// 黄月英 (105, lv 20) 青铜盔 30; spare are 青铜剑 35 (lv 10), 精钢剑 60 (lv 30), 皮甲 18 (lv 5),
// 破头盔 25, 旧战靴 12 and 残破护符 40.
std::map<QString, QStringList> Wearers(GameWorld& w)
{
    return w.world([](sim::World& world, sim::Player& p) {
        std::map<QString, QStringList> worn;
        for (const sim::Piece& piece : world.armories().of(world, p).pieces)
            worn[piece.wornBy.isEmpty() ? QStringLiteral("spare") : piece.wornBy] << piece.name;
        return worn;
    });
}

// A view of one general (level 10) wearing a piece of type 0 with `wornPower`, beside a spare.
QByteArray OneTypeView(int wornPower, int sparePower, int spareLevel)
{
    return Ok(QStringLiteral(R"("block":{"wj":{"level":10},"qianghua":{"qianghua":[[)"
                             R"({"name":"旧刀","id":"a1","weili":%1,"useLevel":1,"isUsed":1},)"
                             R"({"name":"新刀","id":"a2","weili":%2,"useLevel":%3,"isUsed":0}],[],[],[],[]]}})")
                  .arg(wornPower)
                  .arg(sparePower)
                  .arg(spareLevel)
                  .toUtf8());
}

TEST(Equipment, OneChangeWhenABetterPieceExistsNoneOtherwise)
{
    struct Case {
        int worn, spare, spareLevel;
        bool levelFirst;
        bool change;
    } cases[] = {{20, 35, 5, false, true}, {20, 20, 5, false, false}, {20, 90, 11, false, false},
                 {40, 30, 5, true, true},  {40, 30, 1, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.worn << " against " << c.spare << " of level " << c.spareLevel);
        GameWorld w;
        w.script("junshiID=1", Ok(R"("block":{"wj":{"level":10},"qianghua":{"qianghua":[[],[],[],[],[]]}})"));
        w.script("officerID=101&junshiID=1", OneTypeView(c.worn, c.spare, c.spareLevel));

        EXPECT_TRUE(EquipBest(w.p, w.R, c.levelFirst));

        const QStringList changes = w.bodiesWith("eventID=7");
        EXPECT_EQ(changes, c.change ? QStringList{"serverType=junshi&junshiID=0&eventID=7&officerID=101&articleID=a2&equipmentType=0&oldArticleID=a1"}
                                    : QStringList{});
    }
}

TEST(Equipment, GeneralsAreVisitedInTheChosenOrderThenTheRest)
{
    GameWorld w;
    w.p.EquipOrder = QStringLiteral(",3,5,");
    StripEquipment(w.p, w.R);

    QStringList viewed;
    for (const QString& body : w.bodiesWith("junshiID=1"))
        viewed << body.section(u'=', 3, 3).section(u'&', 0, 0);
    EXPECT_EQ(viewed, (QStringList{"103", "105", "101", "102", "104"}));
    EXPECT_EQ(w.p.EquipOrder, QStringLiteral(",3,5,1,2,4,"));
}

TEST(Equipment, BestPiecesGoOnInTurnAgainstTheArmory)
{
    GameWorld w;
    EquipBest(w.p, w.R, false);

    auto worn = Wearers(w);
    EXPECT_EQ(worn["101"], (QStringList{"青铜剑", "皮甲", "破头盔", "旧战靴", "残破护符"}));
    EXPECT_EQ(worn["102"], (QStringList{"铁剑", "布衣"}));   // what 关平 took off
    EXPECT_EQ(worn["103"], QStringList{"短刀"});
    EXPECT_EQ(worn["spare"], QStringList{"精钢剑"});        // level 30: nobody may wear it
    const QStringList log = w.log();
    EXPECT_EQ(log.first(), QStringLiteral("武将-关平 老装备-铁剑；新装备-青铜剑：更换装备成功"));
    EXPECT_TRUE(log.contains(QStringLiteral("武将-关平 老装备-无；新装备-残破护符：更换装备成功")));
    EXPECT_EQ(log.size(), 8);   // five for 关平, two for 廖化, one for 周仓

    w.clearRecords();
    EquipBest(w.p, w.R, false);   // nothing better is left
    EXPECT_TRUE(w.bodiesWith("eventID=7").isEmpty());
}

TEST(Equipment, StripTakesEverythingOffAndStopsAtARefusal)
{
    GameWorld w;
    StripEquipment(w.p, w.R);
    EXPECT_EQ(w.bodiesWith("eventID=8").size(), 4);
    EXPECT_EQ(Wearers(w).size(), 1u);   // all spare
    EXPECT_EQ(w.log().last(), QStringLiteral("脱下装备完毕！"));
    EXPECT_EQ(w.log().first(), QStringLiteral("武将-关平 装备-铁剑：卸下装备成功"));

    GameWorld refused;
    refused.script("eventID=8", Refused(QStringLiteral("武将出征中")));
    StripEquipment(refused.p, refused.R);
    EXPECT_EQ(refused.bodiesWith("eventID=8").size(), 1);
    EXPECT_EQ(refused.log(), (QStringList{"武将-关平 装备-铁剑：武将出征中", "脱下装备完毕！"}));
}

TEST(Equipment, ReadsWhatTheGeneralsWear)
{
    GameWorld w;
    ReadGeneralEquipment(w.p, w.R, 0, 0);

    ASSERT_EQ(w.role.generalCount, 5);
    const EquipSlot& helmet = w.role.generals[4].equipment[2];
    EXPECT_EQ(helmet.name, QStringLiteral("青铜盔"));
    EXPECT_EQ(helmet.weili, 30);
    EXPECT_EQ(helmet.rlWeili, 20);
    EXPECT_EQ(helmet.maxRlWeili, 100);
    EXPECT_EQ(helmet.useLevel, 10);
    EXPECT_EQ(helmet.nowQianghuaLevel, 1);
    EXPECT_EQ(helmet.maxQianghuaLevel, 10);
    EXPECT_EQ(helmet.hasQianghuaDaojuCount, 6);
    EXPECT_EQ(helmet.needQianghuaDaojuCount, 2);
    EXPECT_EQ(helmet.nextWeili, 6);
    EXPECT_EQ(helmet.successGailv, 90);
    EXPECT_EQ(helmet.qianghuaShowName, QStringLiteral("强化石"));
    EXPECT_EQ(w.role.generals[0].equipment[1].name, QStringLiteral("布衣"));
    EXPECT_TRUE(w.role.generals[0].equipment[2].id.isEmpty());
    EXPECT_EQ(w.bodies().size(), 6);   // the roster, then five views

    // One general and one type: a piece taken off since leaves the slot empty.
    StripEquipment(w.p, w.R);
    w.clearRecords();
    w.role.generals[0].equipment[0].name = QStringLiteral("未读");
    w.role.generals[0].equipment[1].name = QStringLiteral("布衣");
    ReadGeneralEquipment(w.p, w.R, 1, 2);
    EXPECT_EQ(w.bodies(), QStringList{"serverType=junshi&eventID=1&officerID=101&junshiID=1"});
    EXPECT_TRUE(w.role.generals[0].equipment[1].name.isEmpty());
    EXPECT_EQ(w.role.generals[0].equipment[0].name, QStringLiteral("未读"));   // another type: not read
}

TEST(Equipment, EveryLoginReadsTheContribution)
{
    GameWorld w;
    InstallEquipment(w.p);
    for (const auto& refresh : w.p.PostLoginRefreshes)
        refresh(w.p, w.R);
    EXPECT_EQ(w.bodies(), QStringList{"serverType=zhudi&eventID=1"});
    EXPECT_EQ(w.role.contribution, 10);

    w.script("zhudi&eventID=1", Refused(QStringLiteral("尚未加入联盟")));
    w.role.contribution = 4;
    RefreshContribution(w.p, w.R);
    EXPECT_EQ(w.role.contribution, 4);   // a refusal is no contribution of 0
}

}  // namespace
