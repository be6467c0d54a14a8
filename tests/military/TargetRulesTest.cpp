// The target search's tables and text rules, free of requests.
#include "military/QueueRules.h"
#include "military/TargetRules.h"

#include "support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

TEST(TargetRules, BattleDigitsFollowTheGamesTable)
{
    // Each pair is a flag from the game and the digit it must turn into. The out-of-range -1 gives
    // 0, the same as 6 and 15.
    const std::pair<int, int> cases[] = {{0, 2}, {1, 3}, {3, 4}, {6, 0}, {11, 5}, {12, 8}, {14, 9}, {15, 0}, {-1, 0}};
    for (const auto& [flag, digit] : cases)
        EXPECT_EQ(BattleDigit(flag), digit) << flag;
}

TEST(TargetRules, EveryModeReadsItsList)
{
    // Position 0 is a filler because modes count from 1. The array's size follows QueueModeCount,
    // so a newly added mode expects 0 here until its own value is written in.
    const int kinds[QueueModeCount + 1] = {0, 0, 0, 0, 1, 0, 4, 0, 0, 0, 2, 3, 3, 2, 4};
    for (int mode = 1; mode <= QueueModeCount; ++mode)
        EXPECT_EQ(GetTargetKind(mode), kinds[mode]) << mode;
}

TEST(TargetRules, FieldTexts)
{
    EXPECT_EQ(FightFromText(QStringLiteral("35万")), 350000);
    EXPECT_EQ(FightFromText(QStringLiteral("8000")), 8000);
    EXPECT_EQ(FightFromText(QStringLiteral("")), 0);
    // 万 stands for ten thousand, so this is 9,999,990,000, more than a qint32 can hold. The result
    // stops at the largest value instead of wrapping into a small or negative fight.
    EXPECT_EQ(FightFromText(QStringLiteral("999999万")), std::numeric_limits<qint32>::max());
    // March times are fractions of a day: 12 minutes 30 seconds are 750 of 86400 seconds. Text
    // that is no time gives 0, as the next line shows.
    EXPECT_NEAR(MarchTimeFromText(QStringLiteral("00:12:30")), 750 / 86400.0, 1e-9);
    EXPECT_EQ(MarchTimeFromText(QStringLiteral("soon")), 0);
    EXPECT_EQ(BanditKindOf(2), 1);
    EXPECT_EQ(BanditKindOf(1), 0);
    EXPECT_EQ(BanditKindOf(0), 0);   // targets that are not bandits
}

TEST(TargetRules, TheFightLimitIsARoundedShareOfTheTotal)
{
    EXPECT_EQ(FightLimit(QStringLiteral("80"), 10000), 8000);
    EXPECT_EQ(FightLimit(QStringLiteral("33"), 1001), 330);    // 330.33
    EXPECT_EQ(FightLimit(QStringLiteral("50"), 1001), 501);    // 500.5 rounds up
    // A percent sign after the number is accepted and changes nothing, while an empty share gives
    // a limit of 0.
    EXPECT_EQ(FightLimit(QStringLiteral("80%"), 10000), 8000);
    EXPECT_EQ(FightLimit(QString(), 10000), 0);
}

TEST(TargetRules, StrongholdLevelsSuitBanditsFromTwiceToThreeTimesTheirLevel)
{
    EXPECT_EQ(BanditLevel(QStringLiteral("游荡的土匪Lv30")), 30);
    EXPECT_EQ(StrongholdLevel(QStringLiteral("土匪据点Lv12")), 12);
    EXPECT_EQ(StrongholdLevel(QStringLiteral("赵安")), std::nullopt);
    // Bandits of level 30 suit strongholds from 30 / 3 = 10 to 30 / 2 = 15, both ends included.
    // Running from 1 to 20 tests the levels just outside, 9 and 16, too.
    for (int s = 1; s <= 20; ++s)
        EXPECT_EQ(StrongholdFits(s, 30), s >= 10 && s <= 15) << s;
}

TEST(TargetRules, QuotaModesRunUnderTheirLimit)
{
    // A limit of 0 means no limit, so nine runs do not stop it. With a limit of 3, the third run
    // is still allowed and a fourth is not.
    EXPECT_TRUE(QuotaLeft(9, 0));
    EXPECT_TRUE(QuotaLeft(2, 3));
    EXPECT_FALSE(QuotaLeft(3, 3));
}

TargetRecord Target(const char* id, quint8 type, quint8 digit, qint32 fight = 0, quint8 banditKind = 0)
{
    TargetRecord t;
    t.id = QString::fromLatin1(id);
    t.targetType = type;
    t.battleDigit = digit;
    t.fight = fight;
    t.banditKind = banditKind;
    return t;
}

TEST(TargetRules, ListedTargetsAreWholeIdsOfTheEntry)
{
    // Positions count from 0 here, with -1 for no match, whereas the index that SelectTarget hands
    // out counts from 1. A match needs the whole id and also the target type and battle digit that
    // belong to the mode.
    const std::vector<TargetRecord> list = {Target("123", EnemyTarget, PlayerBattle), Target("12", PlayerTarget, PlayerBattle),
                                            Target("7", EnemyTarget, PlayerBattle), Target("9", TributeTarget, TributeBattle),
                                            Target("8", EnemyTarget, SurpriseBattle)};
    struct Case {
        int mode;
        const char* ids;
        int position;
    } cases[] = {
        {DestroyEnemy, "12", -1},          // "12" is not "123", and 12 is a player
        {PlunderPlayer, "12", 1},
        {DestroyEnemy, "123%2C7", 2},      // the last listed wins
        {PlunderPlayer, "8", -1},          // not a player battle
        {MainTribute, "9", 3},
        {MainTribute, "", -1},
        {Bandits, "123", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LastListedTarget(list, c.mode, QString::fromLatin1(c.ids)), c.position) << c.mode << " " << c.ids;
}

TEST(TargetRules, SmallAccountsTakeTheFirstCityTheMainRoleDispatchesTo)
{
    // 42 is listed twice on purpose. The record with the tribute battle at position 1 is passed
    // over, and the one with the player battle at position 2 is taken.
    const std::vector<TargetRecord> list = {Target("31", TributeTarget, PlayerBattle), Target("42", TributeTarget, TributeBattle),
                                            Target("42", TributeTarget, PlayerBattle)};
    const DispatchChoice found = FirstDispatchedTarget(list, QStringLiteral("31%2C42"), QStringLiteral(",42,311"));
    EXPECT_EQ(found.position, 2);
    EXPECT_TRUE(found.passedUndispatched);   // 31 is not 311
    // 31 stands in the main role's list, but this entry does not name it. Skipping it therefore
    // does not count as passing an undispatched city.
    const DispatchChoice direct = FirstDispatchedTarget(list, QStringLiteral("42"), QStringLiteral(",42,31"));
    EXPECT_EQ(direct.position, 2);
    EXPECT_FALSE(direct.passedUndispatched);
    EXPECT_EQ(FirstDispatchedTarget(list, QStringLiteral("42"), QString()).position, -1);
}

TEST(TargetRules, PrestigeBanditsAreQuestBanditsOrStillRewarded)
{
    // The first bandit must have the bandit type and battle and a fight of at most 8000. Then it
    // is either a quest bandit, or its number plus 3, halved, reaches the office level. That
    // number is the record's id, the first argument of Target. An empty record is refused even at
    // office level 0.
    struct Case {
        TargetRecord first;
        int officeLevel;
        bool inReach;
    } cases[] = {
        {Target("17", BanditTarget, BanditBattle, 5000), 10, true},      // (17 + 3) / 2 = 10
        {Target("16", BanditTarget, BanditBattle, 5000), 10, false},     // 9.5
        {Target("3", BanditTarget, BanditBattle, 5000, 1), 10, true},    // a quest bandit
        {Target("17", BanditTarget, BanditBattle, 8001), 10, false},     // beyond the limit
        {Target("17", BanditTarget, PlayerBattle, 5000), 10, false},
        {TargetRecord{}, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstBanditWithinReach(c.first, 8000, c.officeLevel), c.inReach) << c.first.id.toStdString();
}

}  // namespace
