// The decisions of the pass challenge, the towers and the escort that need no request.
#include "ground/Dates.h"
#include "military/ChallengeRules.h"
#include "military/QueueRules.h"

#include <gtest/gtest.h>

namespace {

TEST(ChallengeRules, TheCartFollowsTheOfficeLevelUpToTheBestCart)
{
    // The expected carts fit level / 10 - 1 in whole numbers, held at 5: level 35 gives 2, level
    // 59 gives 4, and level 72 would give 6 but stays at 5. Level 9 gives no cart, which differs
    // from cart 0.
    const std::pair<int, std::optional<int>> cases[] = {{9, std::nullopt}, {10, 0}, {19, 0}, {20, 1}, {35, 2},
                                                        {59, 4}, {65, 5}, {72, 5}, {80, 5}, {99, 5}, {120, 5}};
    for (const auto& [level, cart] : cases)
        EXPECT_EQ(EscortCart(level), cart) << level;
}

TEST(ChallengeRules, TheEscortOpensFromElevenToHalfPastElevenOfTheGameDay)
{
    // Times are doubles counted in days. The start is not a whole number, so a window measured
    // from local midnight would fail: 11:00 of this day is 15:48 local time.
    const double dayStart = 46000.2;   // the server's day began at 04:48 local time
    // Both edges belong to the window. The sums below are rounded doubles, so a bare comparison at
    // 11:00 or 11:30 could go either way.
    const std::pair<int, EscortTime> cases[] = {{10 * 60 + 15, EscortTime::Before}, {11 * 60, EscortTime::Open},
                                                {11 * 60 + 10, EscortTime::Open},  {11 * 60 + 30, EscortTime::Open},
                                                {11 * 60 + 45, EscortTime::After}};
    for (const auto& [minute, expected] : cases)
        EXPECT_EQ(EscortTimeOf(dayStart + minute * OneMinute, dayStart), expected) << minute;
    EXPECT_DOUBLE_EQ(EscortOpens(dayStart), dayStart + 11.0 / 24);
    EXPECT_DOUBLE_EQ(EscortOpensTomorrow(dayStart), dayStart + 1 + 11.0 / 24);
}

TEST(ChallengeRules, TheFirstOpenPassIsStartedAndTheSearchStopsAtAClosedOne)
{
    // The result is an index from 0. States 3 and 4 are passed over, 1 and 2 are started, and 0
    // ends the search: the first row skips two passes and starts index 2, the second finds nothing
    // whatever follows its closed first pass.
    const std::pair<std::vector<int>, std::optional<int>> cases[] = {
        {{3, 3, 1, 0, 0, 0, 0, 0}, 2}, {{0, 1, 1, 1, 1, 1, 1, 1}, std::nullopt}, {{3, 3, 3, 3, 2, 0, 0, 0}, 4},
        {{3, 4, 1, 0, 0, 0, 0, 0}, 2}, {{3, 3, 3, 3, 3, 3, 3, 3}, std::nullopt},
    };
    for (const auto& [states, pass] : cases)
        EXPECT_EQ(PassToStart(states), pass);
    EXPECT_EQ(FirstOfficer(QStringLiteral("101%2C102")), QStringLiteral("101"));
    EXPECT_EQ(FirstOfficer(QStringLiteral("101")), QStringLiteral("101"));
}

TEST(ChallengeRules, RewardsAreUnwantedByItemOrByTowerFloor)
{
    const RewardName fifth = SplitRewardName(QStringLiteral("5：精铁"));
    EXPECT_EQ(fifth.part, QStringLiteral("5"));
    EXPECT_EQ(fifth.item, QStringLiteral("精铁"));
    const RewardName tenth = SplitRewardName(QStringLiteral("10：精铁"));
    // Both rewards are the same item, so only the floor in front of the colon can tell them apart.
    EXPECT_FALSE(TowerRewardUnwanted(QStringLiteral(",修罗塔[10],"), fifth));
    EXPECT_TRUE(TowerRewardUnwanted(QStringLiteral(",修罗塔[10],"), tenth));
    EXPECT_TRUE(TowerRewardUnwanted(QStringLiteral(",玄铁,精铁,"), fifth));
    EXPECT_FALSE(ItemUnwanted(QStringLiteral(",精铁石,"), QStringLiteral("精铁")));   // whole names only
    EXPECT_EQ(SplitRewardName(QStringLiteral("精铁")).item, QStringLiteral("精铁"));

    // The flag marks the unwanted reward. Ids are joined with the encoded comma for the request,
    // names with a plain one.
    const std::vector<Reward> rewards = {{QStringLiteral("精铁"), QStringLiteral("5"), false},
                                         {QStringLiteral("玄铁"), QStringLiteral("10"), true},
                                         {QStringLiteral("铜币袋"), QStringLiteral("12"), false}};
    const RewardSplit split = SplitRewards(rewards);
    EXPECT_EQ(split.claimIds, QStringLiteral("5%2C12"));
    EXPECT_EQ(split.claimNames, QStringLiteral("精铁,铜币袋"));
    EXPECT_EQ(split.discarded, QStringLiteral("玄铁"));
}

TEST(ChallengeRules, OneReserveMovePerArmFromTheHighestTierThatHasSoldiers)
{
    std::array<qint32, SoldierKinds> pool{};
    pool[SoldierKind(3, 4) - 1] = 150;   // cavalry tier 4 (soldier 12)
    pool[SoldierKind(3, 3) - 1] = 500;
    pool[SoldierKind(1, 1) - 1] = 80;    // infantry tier 1
    // Tier 4 has only 150 of the 200 wanted. The move takes those and is not topped up from the
    // 500 of tier 3.
    const auto cavalry = ReserveMove(3, 200, pool);
    ASSERT_TRUE(cavalry);
    EXPECT_EQ(cavalry->soldier, 12);
    EXPECT_EQ(cavalry->count, 150);
    EXPECT_EQ(ReserveMove(3, 100, pool)->count, 100);
    EXPECT_EQ(ReserveMove(1, 100, pool)->soldier, 1);
    EXPECT_FALSE(ReserveMove(2, 100, pool));   // no archers
    EXPECT_FALSE(ReserveMove(3, 0, pool));     // none wanted
}

TEST(ChallengeRules, ClimbsStartOnTheEntrysFloorOrTheFirst)
{
    QStringList d(QueueField::Count, QStringLiteral("0"));
    for (const auto& [floor, expected] : {std::pair{"", 1}, {"0", 1}, {"11", 11}}) {
        d[QueueField::TowerFloor] = QString::fromLatin1(floor);
        EXPECT_EQ(TowerStartFloor(d.join(u',')), expected) << floor;
    }
    // Arms count from 1 in ReserveNeed, so arm 3 reads the field at offset 2.
    d[QueueField::FirstReserve + 2] = QStringLiteral("200");
    EXPECT_EQ(ReserveNeed(d.join(u','), 3), 200);
    EXPECT_EQ(ReserveNeed(d.join(u','), 1), 0);
}

}  // namespace
