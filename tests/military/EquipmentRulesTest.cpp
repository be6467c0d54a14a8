// Equipment decisions without a request: the best piece, the visiting order, the tools' lists.
#include "military/EquipmentRules.h"

#include <gtest/gtest.h>

namespace {

// Checks the equipment decisions on pieces, order texts and work lists built by hand, without a
// game world. Piece() makes the candidates for the choice of the best piece, with an id of power *
// 1000 + level, so Piece(20, 1) is 20001 and equal values share an id. The other tests cover the
// order of generals, the sorting of picked pieces and the choice of a spare to smelt.
PieceView Piece(int weili, int useLevel, bool worn = false)
{
    PieceView v;
    v.slot.id = QString::number(weili * 1000 + useLevel);
    v.slot.weili = static_cast<qint16>(weili);
    v.slot.useLevel = static_cast<quint8>(useLevel);
    v.worn = worn;
    return v;
}

TEST(EquipmentRules, TheBestPieceAGeneralMayWear)
{
    // "best" is an index into the pieces, or -1 when none may be worn, and "change" tells whether
    // to swap. They have to be read together: with equal power or, by level, equal level, best can
    // name a spare while change stays false.
    struct Case {
        const char* what;
        std::vector<PieceView> pieces;
        bool levelFirst;
        int best;
        bool change;
    } cases[] = {
        {"stronger spare replaces", {Piece(20, 1, true), Piece(35, 10)}, false, 1, true},
        {"too high a level never counts", {Piece(20, 1, true), Piece(90, 11)}, false, 0, false},
        {"equal power stays on", {Piece(20, 1, true), Piece(20, 5)}, false, 0, false},
        {"equal power listed first stays off", {Piece(20, 5), Piece(20, 1, true)}, false, 0, false},
        {"nothing worn: anything with power", {Piece(12, 1), Piece(15, 2)}, false, 1, true},
        {"nothing worn, nothing wearable", {Piece(12, 30)}, false, -1, false},
        {"by level: higher level wins", {Piece(40, 3, true), Piece(30, 8)}, true, 1, true},
        {"by level: same level never swapped", {Piece(20, 8, true), Piece(60, 8)}, true, 1, false},
        {"by level: power breaks ties", {Piece(10, 8), Piece(25, 8), Piece(25, 8)}, true, 1, true},
    };
    for (const Case& c : cases) {
        // The general is level 10, so a piece of level 10 still counts and one of level 11 does
        // not.
        const EquipChoice choice = ChooseEquipment(c.pieces, 10, c.levelFirst);
        EXPECT_EQ(choice.best, c.best) << c.what;
        EXPECT_EQ(choice.change, c.change) << c.what;
    }
}

TEST(EquipmentRules, OrderIsCompletedWithTheRestOfTheRoster)
{
    EXPECT_EQ(CompleteEquipOrder(QStringLiteral(",3,"), 5), QStringLiteral(",3,1,2,4,5,"));
    EXPECT_EQ(CompleteEquipOrder(QString(), 2), QStringLiteral(",1,2,"));
    EXPECT_EQ(CompleteEquipOrder(QStringLiteral(","), 0), QStringLiteral(","));
    EXPECT_EQ(CompleteEquipOrder(QStringLiteral(",2,1,"), 2), QStringLiteral(",2,1,"));
    // A general dismissed since: the numbers left over still get everybody visited.
    EXPECT_EQ(CompleteEquipOrder(QStringLiteral(",4,1,2,"), 3), QStringLiteral(",4,1,2,3,"));

    // The text counts generals from 1, the result from 0.
    EXPECT_EQ(EquipOrderGenerals(QStringLiteral(",3,1,2,4,5,"), 5), (std::vector<int>{2, 0, 1, 3, 4}));
    // The 4 lies outside a roster of three and the second 1 is a repeat; both are dropped, so each
    // general is visited once.
    EXPECT_EQ(EquipOrderGenerals(QStringLiteral(",4,1,2,1,3,"), 3), (std::vector<int>{0, 1, 2}));
}

TEST(EquipmentRules, WorkListLowestLevelFirst)
{
    // The text holds triples of id, name and level. Pieces 11 and 13 share level 20 and keep their
    // order behind the level 5 piece.
    const std::vector<WorkPiece> pieces = WorkListByLevel(QStringLiteral(",11,青龙刀,20,12,铁甲,5,13,头盔,20,"));
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].name, QStringLiteral("铁甲"));
    EXPECT_EQ(pieces[1].id, QStringLiteral("11"));
    EXPECT_EQ(pieces[2].id, QStringLiteral("13"));
    EXPECT_EQ(pieces[2].useLevel, 20);
    EXPECT_TRUE(WorkListByLevel(QStringLiteral(",")).empty());
}

TEST(EquipmentRules, SmeltPickSkipsStrengthenedSmeltedAndUsedSpares)
{
    SmeltStore store(6);
    const int levels[] = {12, 4, 7, 4, 9, 3};
    for (size_t k = 0; k < store.size(); ++k)
        store[k].piece.useLevel = static_cast<quint8>(levels[k]);
    // Without this mark the level 3 piece would be the lowest and win the first pick.
    store[5].piece.nowQianghuaLevel = 1;   // strengthened
    store[4].piece.rlWeili = 3;            // smelted into
    EXPECT_EQ(PickSmeltItem(store, 0, 10), 1);   // level 4, the first of two
    // The lower limit is exclusive, so both level 4 pieces drop out.
    EXPECT_EQ(PickSmeltItem(store, 4, 10), 2);   // above 4: level 7
    // Above 7 there remain the 9, which is smelted into, and the 12, which exceeds the limit of
    // 10.
    EXPECT_EQ(PickSmeltItem(store, 7, 10), NoSmeltPick);
    EXPECT_EQ(PickSmeltItem(store, 0, 12), 1);
    // Marking the first level 4 piece as used passes the pick on to the second, at index 3.
    store[1].used = true;
    EXPECT_EQ(PickSmeltItem(store, 0, 10), 3);
    EXPECT_EQ(PickSmeltItem(SmeltStore{}, 0, 120), NoSmeltPick);
}

}  // namespace
