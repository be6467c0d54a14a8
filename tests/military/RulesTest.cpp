// The military's fixed tables and text rules, free of requests.
#include "military/QueueRules.h"
#include "military/RosterRules.h"
#include "military/TroopRules.h"

#include "ground/Dates.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

// Checks the military's pure functions with plain values and no world behind them. Troop texts are
// expanded and then split into wishes for the slots, tables are probed inside and just past their
// ranges, and id lists, return times and queue definitions are read from hand-made texts. Most
// tests walk a table of cases, so a new rule usually needs just another row.
TEST(TroopText, ExpandsLettersAndSharesTheRestOfTheCapacity)
{
    struct Case {
        const char* text;
        int armDigit;
        qint32 capacity;
        // Each slot becomes a comma, one digit for the arm and the count. In the first case D is
        // the general's own arm 2 and N is what the fixed counts leave, 500 - 4 = 496, hence 2496.
        // In the last, 2 - 4 gives the -2 after arm 3.
        const char* expansion;
    } cases[] = {
        {"DND1D1D1D1", 2, 500, ",2496,21,21,21,21"},
        {"DND1D1D1D1", 0, 300, ",0296,01,01,01,01"},
        {"KNB10G0Q0X0", 1, 100, ",390,010,10,20,40"},    // K of an archer general is arm 3
        {"BNGNQ0T0X0", 0, 100, ",0100,1100,20,30,40"},   // every N gets the same value
        {"DND1D1D1D1", 3, 2, ",3-2,31,31,31,31"},        // more asked than the general leads
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParsePbText(QString::fromLatin1(c.text), c.armDigit, c.capacity), QString::fromLatin1(c.expansion));
    }
}

TEST(TroopText, ExpansionsBecomeSlotWishes)
{
    // Only the first character of a slot is the arm, so 2496 asks for 496 soldiers of arm 2.
    const auto wishes = SlotWishes(QStringLiteral(",2496,21,30,4-2"));
    EXPECT_EQ(wishes[0].arm, 2);
    EXPECT_EQ(wishes[0].count, 496);
    EXPECT_EQ(wishes[2].arm, 3);
    EXPECT_EQ(wishes[2].count, 0);
    EXPECT_EQ(wishes[3].count, 0);   // a negative share asks for nothing
    // Arm 0 is a real arm, so an unnamed slot needs -1 to be told apart from it.
    EXPECT_EQ(wishes[4].arm, -1);    // a short text names no fifth slot
}

TEST(TroopTables, ArmsKindsCountersAndTierUnlocks)
{
    EXPECT_EQ(ArmDigit(QStringLiteral("骑兵将")), 2);
    EXPECT_EQ(ArmDigit(QStringLiteral("军师")), 0);
    EXPECT_EQ(CounterArm(0), 4);
    EXPECT_EQ(CounterArm(1), 3);
    EXPECT_EQ(CounterArm(4), 2);
    EXPECT_EQ(SoldierKindName(2), QStringLiteral("剑盾兵"));
    EXPECT_EQ(SoldierKindName(20), QStringLiteral("井栏"));
    EXPECT_EQ(SoldierKindName(21), QString());

    struct Case {
        int officeLevel;
        // One entry per arm. Tiers open arm by arm: level 3 opens the first tier of arm 0 alone,
        // level 15 has it open for all five, and 16 starts the second tier with arm 0.
        std::array<int, 5> tiers;
    } cases[] = {
        {0, {0, 0, 0, 0, 0}},
        {3, {1, 0, 0, 0, 0}},
        {15, {1, 1, 1, 1, 1}},
        {16, {2, 1, 1, 1, 1}},
        {58, {4, 4, 4, 4, 4}},
    };
    for (const Case& c : cases)
        for (int arm = 0; arm < ArmCount; ++arm)
            EXPECT_EQ(UnlockedTiers(c.officeLevel, arm), c.tiers[size_t(arm)]) << "level " << c.officeLevel << " arm " << arm;
    // Arms run from 0 to 4, so 5 lies just past the table and must yield 0.
    EXPECT_EQ(UnlockedTiers(60, 5), 0);
}

TEST(Quality, RankAndLabel)
{
    struct Case {
        const char* quality;
        const char* star;
        // Stars raise the rank of 传说 from 5: three stars make 8, and the text 12 counts as two,
        // making 7. Rank 5 itself has no label, and an unknown quality ranks 0.
        int rank;
        const char* label;
    } cases[] = {
        {"传说", "3", 8, "传说3星"}, {"普通", "0", 1, "普通   "}, {"史诗", "", 4, "史诗   "},
        {"传说", "0", 5, ""},        {"神将", "", 0, ""},         {"", "", 0, ""},
        {"通优", "", 0, ""},         {"传说", "12", 7, "传说2星"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        const int rank = QualityRank(QString::fromUtf8(c.quality), QString::fromUtf8(c.star));
        EXPECT_EQ(rank, c.rank);
        EXPECT_EQ(QualityLabel(rank), QString::fromUtf8(c.label));
    }
}

TEST(IdLists, AnIdIsOnlyAWholeEntry)
{
    struct Case {
        const char* list;
        const char* id;
        // Both %2C and a plain comma separate entries and a leading comma does no harm, but an
        // empty id is in no list, not even an empty one.
        bool in;
    } cases[] = {
        {"11%2C12", "1", false}, {"D1,D2", "1", false}, {",101,102", "102", true}, {"7%2C8", "8", true},
        {"7%2C8", "", false},    {"", "", false},       {"5", "5", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IdListContains(QString::fromLatin1(c.list), QString::fromLatin1(c.id)), c.in) << c.list << " / " << c.id;
}

TEST(ReturnTime, FromTheTimerTheStatusOrTheCaller)
{
    const double now = 46000.5;
    const double dispatch = now + 0.25;
    // The first two members say whether there is a timer and how many milliseconds it has left. An
    // idle general without one has no return time, so the result is 0.
    EXPECT_EQ(ReturnTimeOf({false, 0, IdleStatus, "7"}, now, 0, {}), 0);
    EXPECT_NEAR(ReturnTimeOf({false, 0, "出征", "7"}, now, 0, {}), now + 5 * OneMinute, 1e-9);
    EXPECT_EQ(ReturnTimeOf({false, 0, "出征", "7"}, now, dispatch, "6%2C7"), dispatch);
    EXPECT_EQ(ReturnTimeOf({false, 0, "出征", "7"}, now, dispatch, "17"), 0);
    EXPECT_NEAR(ReturnTimeOf({true, 60000, "出征", "7"}, now, 0, {}), now + 62 * OneSecond, 1e-9);
}

TEST(QueueDefinition, FieldsNamesAndStartTimes)
{
    QStringList d(QueueField::Count);
    d[QueueField::GeneralNames] = QStringLiteral("关平%2C廖化");
    d[QueueField::Mode] = QStringLiteral("5");
    d[QueueField::StartNow] = QStringLiteral("False");
    d[QueueField::StartTime] = QStringLiteral("08:00:00");
    const QString escort = d.join(u',');
    // The same fields are changed and joined again, so each text is a snapshot and the order of
    // these steps matters: bandits differs from escort in its mode alone.
    d[QueueField::Mode] = QStringLiteral("2");
    const QString bandits = d.join(u',');
    d[QueueField::StartNow] = QStringLiteral("True");
    // Despite its name this is a definition, the one with StartNow set, and not a time.
    const QString now = d.join(u',');

    EXPECT_EQ(DefinitionMode(escort), Escort);
    EXPECT_EQ(GeneralNamesText(escort), QStringLiteral("关平,廖化"));
    EXPECT_EQ(QueueModeName(Tower), QStringLiteral("修罗塔  "));
    EXPECT_EQ(QueueModeName(SmallTribute), QStringLiteral("小号刷贡"));
    EXPECT_EQ(QueueModeName(15), QString());
    EXPECT_EQ(DefinitionField(TroopOnlyDefinition(DefaultTroopText), QueueField::TroopText), DefaultTroopText);
    EXPECT_EQ(DefinitionField(TroopOnlyDefinition(DefaultTroopText), QueueField::OfficerIds), QString());

    const double dayStart = 46000;
    const double at1030 = dayStart + 10.5 / 24;
    EXPECT_NEAR(QueueStartTime(escort, dayStart, at1030), dayStart + 1 + 8.0 / 24, 1e-9);   // tomorrow 08:00
    EXPECT_NEAR(QueueStartTime(bandits, dayStart, at1030), dayStart + 8.0 / 24, 1e-9);      // may run at once
    EXPECT_EQ(QueueStartTime(now, dayStart, at1030), at1030);
    EXPECT_NEAR(QueueStartTime(escort, dayStart, dayStart + 8.5 / 24), dayStart + 8.0 / 24, 1e-9);   // within the hour
}

}  // namespace
