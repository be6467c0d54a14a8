// Troop allocation and training on the wire: the requests, their order and amounts.
#include "support/GameWorld.h"

#include "ground/GameError.h"
#include "military/QueueRules.h"
#include "military/Troops.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

// Stock and price of one soldier kind as the barracks report them; free soldiers can be placed
// without training.
struct Kind {
    qint32 free = 0;
    qint32 cost = 10;
};
using Kinds = std::map<int, Kind>;   // by soldier id; every other kind: none free, 10 copper

// Writes the table the game sends: five arms of four tiers, with ids from 1 to 20. The third arm,
// tier 4, is 2 * 4 + 4 = 12. Kinds not named in the map get the defaults, so a test lists only the
// ones it cares about.
QString KindTable(const Kinds& kinds)
{
    QStringList arms;
    for (int a = 0; a < 5; ++a) {
        QStringList tiers;
        for (int t = 1; t <= 4; ++t) {
            const int id = a * 4 + t;
            const Kind k = kinds.count(id) ? kinds.at(id) : Kind{};
            tiers << QStringLiteral(R"({"soldierID":%1,"freeCount":%2,"xunlianNeedMoney":%3})").arg(id).arg(k.free).arg(k.cost);
        }
        arms << u'[' + tiers.join(u',') + u']';
    }
    return u'[' + arms.join(u',') + u']';
}

// Recruits are the men who can still be trained. Held and room bound an order as well: 4990 held
// of 5000 leaves space for 10. The money stands outside the block.
QByteArray Barracks(qint32 recruits, qint32 money, const Kinds& kinds = {}, qint32 held = 0, qint32 room = 5000)
{
    return Ok(QStringLiteral(R"("money":%1,"block":{"newSoldierCount":%2,"nowSoldierCount":%3,"newSoldierTotal":%4,"bing":%5})")
                  .arg(money).arg(recruits).arg(held).arg(room).arg(KindTable(kinds)).toUtf8());
}

struct Slot {
    int soldierId;
    qint32 count;
};

// The general as the allocation sees him, with a capacity that covers his slots together. A
// missing slot value is written as null, which stands for an empty slot.
QByteArray OneGeneral(const QString& status, const char* arm, qint32 capacity, const std::vector<std::optional<Slot>>& slots,
                      const Kinds& kinds = {})
{
    QStringList peibing;
    for (const auto& s : slots)
        peibing << (s ? QStringLiteral(R"({"soldierID":%1,"count":%2})").arg(s->soldierId).arg(s->count) : QStringLiteral("null"));
    return Ok(QStringLiteral(R"("block":{"wj":{"status":"%1","name":"关平","arm":"%2","maxPeibing":%3},"peibing":[%4],"bing":%5})")
                  .arg(status, QString::fromUtf8(arm)).arg(capacity).arg(peibing.join(u',')).arg(KindTable(kinds)).toUtf8());
}

// The expected request for one slot. Slots count from 0 here but from 1 in the log. The officer id
// is joined on and not passed through arg, because a %2 inside an encoded id would be taken for a
// placeholder.
QString SlotRequest(int slot, int oldId, int newId, qint32 num, const char* officer = "7")
{
    return QStringLiteral("serverType=junshi&eventID=5&junshiID=2&officerID=") + QString::fromLatin1(officer)
           + QStringLiteral("&armID=%1&oldSoldierID=%2&soldierID=%3&num=%4").arg(slot).arg(oldId).arg(newId).arg(num);
}

// A queue entry with only the officers and the troop text filled in, which is all these tests hand
// to the allocation.
QString Allocation(const QString& troopText, const QString& officerIds = QStringLiteral("7"))
{
    QStringList d(QueueField::Count);
    d[QueueField::OfficerIds] = officerIds;
    d[QueueField::TroopText] = troopText;
    return d.join(u',');
}

struct Troops : ::testing::Test {
    // Office level 16 is where the second tier of infantry opens, so the tests expect soldier 2
    // unless they set another level.
    Troops() { w.role.buildings[0].level = 16; }
    QStringList slotRequests() const { return w.bodiesWith(QStringLiteral("eventID=5&")); }
    GameWorld w;
};

// Slot 1 is empty and wants 100; slot 2 holds 80 and wants 50. Shrinking slot 2 first frees 30, so
// only 70 must be trained, for 700 copper. In the reverse order slot 1 would have to pay for all
// 100.
TEST_F(Troops, ShrinksBeforeItFillsAndTheShrunkSoldiersFillOtherSlots)
{
    w.script("serverType=junying&eventID=1", Barracks(1000, 100000));
    w.script("junshiID=2", OneGeneral("空闲", "步兵将", 300, {std::nullopt, Slot{2, 80}}), 1);
    w.script("eventID=5&", Ok(R"("message":"配兵成功")"));

    EXPECT_TRUE(SetPeiBing(w.p, w.R, Allocation(QStringLiteral("D100D50D0D0D0"))));
    // An empty slot is sent with old soldier id 1, as the request for the first slot shows.
    EXPECT_EQ(w.bodies(), (QStringList{"serverType=junying&eventID=1&tileID=10&bingzhongID=1&clientType=1",
                                       "serverType=junshi&eventID=1&officerID=7&junshiID=2", SlotRequest(1, 2, 2, 50),
                                       SlotRequest(0, 1, 2, 100)}));
    EXPECT_EQ(w.role.money, 100000 - 70 * 10);   // 30 came back from the second slot
    EXPECT_EQ(w.log(), (QStringList{"配兵[第2队，关平，剑盾兵*50]：配兵成功", "配兵[第1队，关平，剑盾兵*100]：配兵成功"}));
}

// An id holding what a query reserves goes out percent-encoded and whole: the encoded "%2B"
// is no placeholder for the numbers that follow it.
TEST_F(Troops, OfficerIdsWithReservedCharactersReachTheSlotRequestWhole)
{
    // The second id contains a placeholder of its own. Its percent sign goes out as %25, and the
    // digit behind it must survive the filling in of slot, kinds and amount.
    struct Case {
        const char* id;
        const char* sent;
    } cases[] = {{"a+b", "a%2Bb"}, {"x%1y", "x%251y"}, {"c&d=e", "c%26d%3De"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        w.clearRecords();
        w.script("serverType=junying&eventID=1", Barracks(1000, 100000), 1);
        w.script("junshiID=2", OneGeneral("空闲", "步兵将", 300, {}), 1);
        w.script("eventID=5&", Ok(R"("message":"配兵成功")"), 1);
        EXPECT_TRUE(SetPeiBing(w.p, w.R, Allocation(QStringLiteral("D100D0D0D0D0"), QString::fromLatin1(c.id))));
        EXPECT_EQ(slotRequests(), QStringList{SlotRequest(0, 1, 2, 100, c.sent)});
    }
}

// The slots hold 296 and four times 1, together the capacity of 300, which is what the default
// text asks for. At level 15 nothing changes. At 16 the amounts stay and only the kind moves from
// 1 to 2, which still takes a request for each slot.
TEST_F(Troops, TheOfficeLevelDecidesTheSoldierKind)
{
    struct Case {
        int officeLevel;
        QStringList requests;
    } cases[] = {
        {15, {}},   // tier 1 only: the slots already hold what is wanted
        {16, {SlotRequest(0, 1, 2, 296), SlotRequest(1, 1, 2, 1), SlotRequest(2, 1, 2, 1), SlotRequest(3, 1, 2, 1),
              SlotRequest(4, 1, 2, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.officeLevel);
        w.clearRecords();
        w.role.buildings[0].level = static_cast<quint8>(c.officeLevel);
        w.script("serverType=junying&eventID=1", Barracks(1000, 100000));
        w.script("junshiID=2", OneGeneral("空闲", "步兵将", 300, {Slot{1, 296}, Slot{1, 1}, Slot{1, 1}, Slot{1, 1}, Slot{1, 1}}), 1);
        w.script("eventID=5&", Ok());
        EXPECT_TRUE(SetPeiBing(w.p, w.R, Allocation(DefaultTroopText)));
        EXPECT_EQ(slotRequests(), c.requests);
    }
}

// The slot gets what it holds, what is free and what can be trained. With 1000 copper at 10 each,
// that is 20 + 5 + 100 = 125; with 40 recruits it is 20 + 5 + 40 = 65. A slot filled only in part
// still counts as success, and the log names the 325 wanted, not the amount sent.
TEST_F(Troops, OrdersWhatCopperAndRecruitsPayFor)
{
    struct Case {
        qint32 money;
        qint32 recruits;
        QStringList requests;
        bool result;
        QStringList log;
    } cases[] = {
        // 325 wanted, 20 held, 5 free: 300 to train, copper pays 100
        {1000, 1000, {SlotRequest(0, 2, 2, 125)}, true, {"配兵[第1队，关平，剑盾兵*325]：配兵成功"}},
        {100000, 40, {SlotRequest(0, 2, 2, 65)}, true, {"配兵[第1队，关平，剑盾兵*325]：配兵成功"}},
        {100000, 1000, {SlotRequest(0, 2, 2, 325)}, true, {"配兵[第1队，关平，剑盾兵*325]：配兵成功"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        w.clearRecords();
        // Emptied before each case, so nothing an earlier one left in it can influence the next.
        w.role.AutoZhengBingLin.clear();
        w.script("serverType=junying&eventID=1", Barracks(c.recruits, c.money), 1);
        w.script("junshiID=2", OneGeneral("空闲", "步兵将", 400, {Slot{2, 20}}, {{2, {5, 10}}}), 1);
        w.script("eventID=5&", Ok(R"("message":"配兵成功")"), 1);
        EXPECT_EQ(SetPeiBing(w.p, w.R, Allocation(QStringLiteral("D325D0D0D0D0"))), c.result);
        EXPECT_EQ(slotRequests(), c.requests);
        EXPECT_EQ(w.log(), c.log);
    }
}

// Here a slot would stay wholly empty, so the allocation returns false before any slot request.
// The third case has copper and recruits enough and fails on the arm alone: the office is at 12.
TEST_F(Troops, NothingToPutInASlotOrALockedArmStopsTheAllocation)
{
    struct Case {
        const char* arm;
        qint32 money;
        qint32 recruits;
        QString logLine;
    } cases[] = {
        {"步兵将", 0, 1000, "配兵错误，铜币不足，或新兵不足"},
        {"步兵将", 100000, 0, "配兵错误，铜币不足，或新兵不足"},
        {"器械将", 100000, 1000, "配兵错误，官府等级不足，兵种未解锁[第1队，关平]"},   // siege soldiers need office level 13
    };
    w.role.buildings[0].level = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLine.toStdString());
        w.clearRecords();
        w.role.AutoZhengBingLin.clear();
        w.script("serverType=junying&eventID=1", Barracks(c.recruits, c.money), 1);
        w.script("junshiID=2", OneGeneral("空闲", c.arm, 300, {}), 1);
        EXPECT_FALSE(SetPeiBing(w.p, w.R, Allocation(DefaultTroopText)));
        EXPECT_EQ(slotRequests(), QStringList());
        EXPECT_EQ(w.log(), QStringList{c.logLine});
    }
}

// The held amount decides which step is refused. From 80 to 50 is a shrink, from 10 to 50 a fill,
// and each has its own description. Both leave by exception, not by a false result, so a caller
// has to be ready for GameError.
TEST_F(Troops, ARefusedSlotChangeEndsTheTurn)
{
    struct Case {
        Slot held;
        const char* description;
    } cases[] = {{{2, 80}, "配兵错误"}, {{2, 10}, "配兵错误，网络连接错误"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        w.script("serverType=junying&eventID=1", Barracks(1000, 100000), 1);
        w.script("junshiID=2", OneGeneral("空闲", "步兵将", 300, {c.held}), 1);
        w.script("eventID=5&", Refused("武将不在空闲状态，不能配兵"), 1);
        try {
            SetPeiBing(w.p, w.R, Allocation(QStringLiteral("D50D0D0D0D0")));
            // Reached only if the allocation returned normally, which would otherwise let the case
            // pass without a check.
            ADD_FAILURE() << "no error";
        } catch (const GameError& e) {
            EXPECT_EQ(e.code, ErrTroops);
            EXPECT_EQ(e.description, QString::fromUtf8(c.description));
        }
    }
}

// With no officers named, the roster's three are asked in turn. One is out and one is refused, yet
// neither stops the others nor spoils the result. The idle one already holds the 10 wanted, so no
// slot request follows.
TEST_F(Troops, BusyGeneralsAreSkippedAndAnEmptyListMeansTheRoster)
{
    w.role.generals = {GeneralRecord{QStringLiteral("甲"), QStringLiteral("7")}, GeneralRecord{QStringLiteral("乙"), QStringLiteral("8")},
                       GeneralRecord{QStringLiteral("丙"), QStringLiteral("9")}};
    w.role.generalCount = 3;
    w.script("serverType=junying&eventID=1", Barracks(1000, 100000));
    w.script("officerID=7&junshiID=2", OneGeneral("出征", "步兵将", 300, {}));
    w.script("officerID=9&junshiID=2", Refused("武将不存在"));
    w.script("officerID=8&junshiID=2", OneGeneral("空闲", "步兵将", 300, {Slot{2, 10}}));
    w.script("eventID=5&", Ok());
    EXPECT_TRUE(SetPeiBing(w.p, w.R, TroopOnlyDefinition(QStringLiteral("D10D0D0D0D0"))));
    EXPECT_EQ(w.bodiesWith("junshiID=2").size(), 3);
    EXPECT_EQ(slotRequests(), QStringList());
}

// The order is the smallest of four numbers: need less free, recruits, room less held, and copper
// divided by price. For 50 needed and 20 free it is 30; 15 copper at 10 each buys 1. The result is
// true when the need is covered or the arm is still locked, and false when the order falls short.
TEST_F(Troops, TrainingOrdersNoMoreThanRecruitsRoomAndCopperAllow)
{
    struct Case {
        const char* what;
        int officeLevel, arm;
        qint32 need, free, recruits, held, room, money;
        qint32 ordered;   // 0: no order
        bool result;
    } cases[] = {
        {"arm not unlocked", 3, 2, 50, 0, 1000, 0, 5000, 100000, 0, true},
        {"enough free", 16, 1, 50, 60, 1000, 0, 5000, 100000, 0, true},
        {"in full", 16, 1, 50, 20, 1000, 0, 5000, 100000, 30, true},
        {"few recruits", 16, 1, 50, 0, 30, 0, 5000, 100000, 30, false},
        {"little room", 16, 1, 50, 0, 1000, 4990, 5000, 100000, 10, false},
        {"copper for one and a half", 16, 1, 50, 0, 1000, 0, 5000, 15, 1, false},
        {"no copper", 16, 1, 50, 0, 1000, 0, 5000, 5, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.clearRecords();
        w.role.AutoZhengBingLin.clear();
        w.role.buildings[0].level = static_cast<quint8>(c.officeLevel);
        // The second tier of the arm: arm 1 gives 2 and arm 2 gives 6. The free stock is entered
        // under this id, the one the order must name.
        const int soldier = (c.arm - 1) * 4 + 2;
        w.script("serverType=junying&eventID=1", Barracks(c.recruits, c.money, {{soldier, {c.free, 10}}}, c.held, c.room), 1);
        w.script("serverType=junying&eventID=4", Ok(R"("message":"训练成功")"), 1);
        EXPECT_EQ(TrainBing(w.p, w.R, c.arm, c.need), c.result);
        EXPECT_EQ(w.bodiesWith("eventID=4"),
                  c.ordered ? QStringList{QStringLiteral("serverType=junying&eventID=4&tileID=10&soldierID=%1&clientType=1&num=%2")
                                              .arg(soldier).arg(c.ordered)}
                            : QStringList());
    }
}

// Nothing but the game's answer stands in the way here, as recruits, room and copper would cover
// the 50. A request that went out is therefore not enough for true, and the refusal is logged in
// the game's words.
TEST_F(Troops, ARefusedTrainingIsNoSuccess)
{
    w.script("serverType=junying&eventID=1", Barracks(1000, 100000));
    w.script("serverType=junying&eventID=4", Refused("新兵不足"));
    EXPECT_FALSE(TrainBing(w.p, w.R, 1, 50));
    EXPECT_EQ(w.log(), QStringList{"新兵不足"});
}

}  // namespace
