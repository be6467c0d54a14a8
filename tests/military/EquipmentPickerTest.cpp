// Picking worn pieces for the equipment tools, taking them off, and the general order the
// tools visit generals in.
#include "support/GameWorld.h"

#include "ground/Wait.h"
#include "military/EquipmentPicker.h"
#include "military/EquipmentRules.h"
#include "military/GeneralOrderForm.h"
#include "military/OfficerForm.h"

#include <gtest/gtest.h>

namespace {

TEST(EquipmentPicker, ListsFiveLinesPerGeneralAndPicksWornPieces)
{
    GameWorld w;
    LoadEquipmentPicker(w.p, w.R);
    const QStringList lines = EquipmentPickerLines(w.role);
    ASSERT_EQ(lines.size(), 25);
    const QString guanPing = QStringLiteral("【") + PadText(QStringLiteral("关平"), 8) + QStringLiteral(" 12级】");
    EXPECT_TRUE(lines[0].startsWith(guanPing + PadText(QStringLiteral("铁剑"), 10) + QStringLiteral("（等级："))) << lines[0].toStdString();
    EXPECT_EQ(lines[4], guanPing);   // nothing of the fifth type worn
    EXPECT_TRUE(lines[22].endsWith(QStringLiteral("，强化等级： 1/10，强化石：  6，熔炼度：   20%）"))) << lines[22].toStdString();

    PickEquipment(w.role, {0, 1, 4, 22});   // line 4 holds no piece
    // These are references into the role's slots, not copies. The take-off check below reads
    // sword.id after the request, so the slot has to keep its id until then.
    const EquipSlot& sword = w.role.generals[0].equipment[0];
    const EquipSlot& helmet = w.role.generals[4].equipment[2];
    EXPECT_EQ(w.role.equipmentWearers, QStringLiteral(",,关平,101,,关平,101,,黄月英,105,"));
    const std::vector<WorkPiece> work = WorkListByLevel(w.role.equipmentWorkList);
    ASSERT_EQ(work.size(), 3u);
    EXPECT_EQ(work.back().id, helmet.id);
    EXPECT_EQ(work.back().useLevel, 10);
    EXPECT_EQ(PickedPiecesText(w.role), QStringLiteral("关平-铁剑,关平-布衣,黄月英-青铜盔"));

    // Picking nothing replaces the earlier picks instead of adding to them, and leaves both lists
    // at their bare opening comma.
    PickEquipment(w.role, {});
    EXPECT_EQ(w.role.equipmentWorkList, QStringLiteral(","));
    EXPECT_EQ(w.role.equipmentWearers, QStringLiteral(","));
    EXPECT_TRUE(PickedPiecesText(w.role).isEmpty());

    // "卸  装" takes the picked pieces off; a line without a piece asks nothing.
    w.clearRecords();
    TakeOffPieces(w.p, w.R, {0, 4});
    EXPECT_EQ(w.bodies(), QStringList{QStringLiteral("serverType=junshi&eventID=8&officerID=101&junshiID=0&articleID=") + sword.id});
    EXPECT_TRUE(w.world([&](sim::World& world, sim::Player& player) {
        return world.armories().of(world, player).piece(sword.id)->spare();
    }));
}

TEST(EquipmentPicker, APieceThatCannotBeSmeltedShowsNoProgress)
{
    RoleRecord r;
    r.generals.resize(1);
    r.generalCount = 1;
    r.generals[0].name = QStringLiteral("关平");
    r.generals[0].equipment[0] = EquipSlot{QStringLiteral("铁剑"), QStringLiteral("9001"), 0, 0};
    // The percentage is padded to the same width as a real figure, so the columns still line up.
    EXPECT_TRUE(EquipmentPickerLines(r)[0].endsWith(QStringLiteral("熔炼度：    0%）")));
}

TEST(GeneralOrder, PutsTheOrderedGeneralsFirstAndMovesThem)
{
    RoleRecord r;
    for (const char* name : {"关平", "廖化", "周仓", "马岱", "黄月英"}) {
        // The size is read before the push, so the ids run from 101 to 105. The count is kept
        // apart from the vector and has to grow with it.
        r.generals.push_back(GeneralRecord{QString::fromUtf8(name), QString::number(101 + r.generals.size())});
        r.generalCount++;
    }
    // The order text holds roster places counted from 1. Place 3 is 周仓, who goes first; the others
    // follow in roster order.
    GeneralOrderForm form = GeneralOrderOf(r, 1, QStringLiteral(",3,"));
    EXPECT_EQ(GeneralOrderText(form), QStringLiteral(",3,1,2,4,5,"));
    r.generals[2].state = QStringLiteral("中毒");
    r.generals[2].status = QStringLiteral("空闲");
    EXPECT_EQ(GeneralOrderRows(r, form)[0], GeneralRow(r.generals[2], false));
    EXPECT_TRUE(GeneralOrderRows(r, form)[0].startsWith(QStringLiteral("周仓")));
    EXPECT_FALSE(GeneralOrderRows(r, form)[0].contains(QStringLiteral("中毒")));   // no state column
    // Moving row 0 down swaps it with row 1, so 3,1 becomes 1,3. The moves past either end below
    // return false and leave the order as it is, which the names at the end confirm.
    EXPECT_TRUE(MoveGeneral(form, 0, +1));
    EXPECT_EQ(GeneralOrderText(form), QStringLiteral(",1,3,2,4,5,"));
    EXPECT_FALSE(MoveGeneral(form, 0, -1));
    EXPECT_FALSE(MoveGeneral(form, 4, +1));
    EXPECT_EQ(OrderedGeneralNames(r, GeneralOrderText(form)), QStringLiteral("关平,周仓,廖化,马岱,黄月英,"));

    // Numbers outside the roster and repeats are no rows of their own.
    EXPECT_EQ(GeneralOrderText(GeneralOrderOf(r, 1, QStringLiteral(",7,2,2,"))), QStringLiteral(",2,1,3,4,5,"));
    // Without an order text the roster order stands, with the same commas at both ends.
    EXPECT_EQ(GeneralOrderText(GeneralOrderOf(r, 1, QString())), QStringLiteral(",1,2,3,4,5,"));
}

}  // namespace
