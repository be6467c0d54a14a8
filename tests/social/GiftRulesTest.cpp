// Who gets the day's gifts, and whom to thank.
#include "social/GiftRules.h"

#include "SocialWorld.h"

#include <gtest/gtest.h>

namespace {

struct Page {
    std::vector<GiftFriend> friends;
    QString text() const { return QString::fromUtf8(GiftPageJson(friends)); }
};

Page TwelveFriends()
{
    Page page;
    for (int i = 1; i <= 12; ++i)   // friends 1..4 offline, 5..12 online
        page.friends.push_back({QString::number(100000 + i), QStringLiteral("友%1").arg(i), i > 4});
    return page;
}

TEST(GiftRules, ChosenThenThankedThenOnlineThenAnyFriends)
{
    const Page page = TwelveFriends();
    // Three chosen (one not on the page), two names to thank found, one not.
    const QString chosen = QStringLiteral("100002%2C100003%2C999999%2C100001");
    const QString thanked = QStringLiteral("友4%2C,陌生人%2C,友6%2C,");
    const GiftReceivers to = PickGiftFriends(page.text(), chosen, thanked, page.friends, 10);
    EXPECT_EQ(to.ids, (QStringList{"100002", "100003", "100001", "100004", "100006", "100005", "100007", "100008", "100009",
                                   "100010"}));
    EXPECT_EQ(to.names.mid(0, 5), (QStringList{"友2", "友3", "友1", "友4", "友6"}));

    // Fewer online friends than sends: the offline ones come last; nobody twice.
    const GiftReceivers all = PickGiftFriends(page.text(), QStringLiteral("100012"), {}, page.friends, 20);
    ASSERT_EQ(all.ids.size(), 12);
    EXPECT_EQ(all.ids.first(), "100012");
    EXPECT_EQ(all.ids.mid(8), (QStringList{"100001", "100002", "100003", "100004"}));

    EXPECT_TRUE(PickGiftFriends(page.text(), chosen, thanked, page.friends, 0).ids.isEmpty());
    EXPECT_EQ(PickGiftFriends(page.text(), chosen, thanked, {}, 10).ids.size(), 5);
}

// A chosen id counts only as a friend's id: never as a gift's aid or a number elsewhere on the
// page. Ids that are not decimal never go on the wire.
TEST(GiftRules, AnyIdButNoneAndZeroIsTaken)
{
    Page page;
    page.friends = {{QStringLiteral("1000"), QStringLiteral("甲"), true}, {QStringLiteral("7&x=1"), QStringLiteral("乙"), true},
                    {QStringLiteral("0"), QStringLiteral("丁"), true}, {QString(), QStringLiteral("戊"), true},
                    {QStringLiteral("a10001"), QStringLiteral("丙"), false}};
    const GiftReceivers to = PickGiftFriends(page.text(), QStringLiteral("1%2C10%2C100"), QStringLiteral("乙%2C,"), page.friends, 5);
    EXPECT_EQ(to.ids, (QStringList{"7&x=1", "1000", "a10001"}));   // 乙 is thanked first
    EXPECT_EQ(to.names, (QStringList{"乙", "甲", "丙"}));
}

TEST(GiftRules, GiftNamesAndSenders)
{
    const QString page = TwelveFriends().text();
    EXPECT_EQ(GiftNameOf(page, QStringLiteral("2")), "美酒");
    EXPECT_EQ(GiftNameOf(page, QStringLiteral("1")), "鲜花");
    EXPECT_EQ(GiftNameOf(page, QStringLiteral("9")), "");

    const struct {
        const char* content;
        const char* sender;
    } mails[] = {
        {"您的好友张飞燕向您赠送了鲜花", "张飞燕"},
        {"您的好友向您赠送了鲜花", ""},
        {"您的好友张飞燕送来问候", ""},   // no gift: nobody to thank
        {"恭喜您在赠送好友礼品活动中获得奖励。", ""},
        {"系统：您的好友张飞燕向您赠送了鲜花", ""},
    };
    for (const auto& m : mails)
        EXPECT_EQ(GiftSenderName(QString::fromUtf8(m.content)), QString::fromUtf8(m.sender)) << m.content;
}

TEST(GiftRules, TheThankYouListKeepsTheNewestFiftyNamesOnce)
{
    QString list = RememberGiftSender({}, QStringLiteral("甲"));
    EXPECT_EQ(list, "甲%2C,");
    list = RememberGiftSender(list, QStringLiteral("乙"));
    EXPECT_EQ(list, "乙%2C,甲%2C,");
    EXPECT_EQ(RememberGiftSender(list, QStringLiteral("甲")), "甲%2C,乙%2C,");

    for (int i = 0; i < 60; ++i)
        list = RememberGiftSender(list, QStringLiteral("友%1").arg(i));
    const QStringList names = list.split(QStringLiteral("%2C,"), Qt::SkipEmptyParts);
    ASSERT_EQ(names.size(), GiftSendersKept);
    EXPECT_EQ(names.first(), "友59");
    EXPECT_EQ(names.last(), "友10");
}

}  // namespace
