// The tavern's decisions without a request: budget, scroll purchase, settings text.
#include "recruit/TavernRules.h"

#include <gtest/gtest.h>

namespace {

TEST(TavernRules, BudgetCountsScrollsAndWhatTheYuanbaoBuy)
{
    struct Case {
        qint32 scrolls, yuanbao, packPrice;
        qint32 possible;
        qint16 cells;
    } cases[] = {
        {0, 12, 0, 2, 1},                      // single scrolls only
        {0, 200, 0, 40 + 4, 4},                // a small pack and four singles
        {0, 4, 0, 0, 0},                       // not even one scroll
        {3, 179, 0, 3 + 35, 1},                // one short of a small pack
        {5, 2500, 1200, 5 + 600 + 20, 30},     // two large packs, the 100 left buy singles
        {0, 1379, 1200, 300 + 35, 30},         // 179 left: singles only
        {0, 1000, 0, 5 * 40 + 20, 4},          // no large pack on sale
    };
    for (const Case& c : cases) {
        const RecruitBudget b = TavernBudget(c.scrolls, c.yuanbao, c.packPrice);
        EXPECT_EQ(b.possible, c.possible) << c.yuanbao;
        EXPECT_EQ(b.cells, c.cells) << c.yuanbao;
    }
}

TEST(TavernRules, ScrollPurchaseByPriceYuanbaoAndRefreshesLeft)
{
    struct Case {
        qint32 packPrice, yuanbao, remaining;
        std::optional<ScrollPurchase> buy;
    } cases[] = {
        {1200, 1300, 300, ScrollPurchase{1, 300, 1}},
        {1200, 1300, 299, ScrollPurchase{1, 40, 1}},    // a large pack would be wasted
        {1200, 1000, 500, ScrollPurchase{1, 40, 1}},    // cannot pay the large pack
        {0, 5000, 500, ScrollPurchase{1, 40, 1}},       // none on sale
        {0, 179, 500, ScrollPurchase{2, 1, 10}},        // ten singles at most
        {0, 5000, 39, ScrollPurchase{2, 1, 10}},
        {0, 23, 39, ScrollPurchase{2, 1, 4}},
        {0, 4, 39, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseScrollPurchase(c.packPrice, c.yuanbao, c.remaining), c.buy) << c.yuanbao << " " << c.remaining;
}

TEST(TavernRules, SettingsTextWithAndWithoutPadding)
{
    EXPECT_FALSE(ParseRecruitSettings(QString()));

    const auto free = ParseRecruitSettings(QStringLiteral(",0,6,0"));
    ASSERT_TRUE(free);
    EXPECT_FALSE(free->timedSlot);
    EXPECT_FALSE(free->padding);
    EXPECT_EQ(free->wanted, 6);
    EXPECT_EQ(free->maxRefreshes, 0);
    EXPECT_FALSE(free->buy);

    const auto padded = ParseRecruitSettings(QStringLiteral("12:30,200,8,1,4,7"));
    ASSERT_TRUE(padded);
    EXPECT_TRUE(padded->timedSlot);
    EXPECT_TRUE(padded->padding);
    EXPECT_EQ(padded->maxRefreshes, 200);
    EXPECT_TRUE(padded->buy);
    EXPECT_EQ(padded->padStart, 4);
    EXPECT_EQ(padded->padStop, 7);
}

TEST(TavernRules, GoodGeneralsNameTheirItemAndIdsAreEncoded)
{
    TavernOffer o{QStringLiteral("7&x=1"), QStringLiteral("甘宁"), QStringLiteral("弓兵将"), 2, false,
                  QStringLiteral("0"), QStringLiteral("2")};
    EXPECT_EQ(RecruitQuery(o), QStringLiteral("serverType=jiuguan&eventID=3&officerID=7%26x%3D1"));
    o.quality = 3;
    EXPECT_EQ(RecruitQuery(o), QStringLiteral("serverType=jiuguan&eventID=3&officerID=7%26x%3D1&shopType=0&goodsIndex=2"));
}

}  // namespace
