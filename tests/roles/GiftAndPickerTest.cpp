// The gift plan text and the gift page read from the game; the account picker's marks.
#include "program/Settings.h"
#include "roles/GiftForm.h"
#include "roles/RolePicker.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

// The plan is three fields split by plain commas: friends, gift, small bag. The friend ids are
// joined by "%2C", the URL-encoded comma, so they don't break the outer split.
TEST(GiftPlan, ReadsAndWritesTheStoredText)
{
    const GiftPlan plan = ParseZengSong(QStringLiteral("11%2C22%2C33,102,1"));
    EXPECT_EQ(plan.friendIds, (QStringList{QStringLiteral("11"), QStringLiteral("22"), QStringLiteral("33")}));
    EXPECT_EQ(plan.giftId, QStringLiteral("102"));
    EXPECT_TRUE(plan.useSmallBag);
    EXPECT_EQ(ZengSongText(plan), QStringLiteral("11%2C22%2C33,102,1"));

    // Two bare commas are the stored form of an empty plan: no friends, no gift, bag off.
    const GiftPlan none = ParseZengSong(QStringLiteral(",,"));
    EXPECT_TRUE(none.friendIds.isEmpty() && none.giftId.isEmpty() && !none.useSmallBag);

    struct Case {
        int friends;
        const char* gift;
        bool storable;
    };
    // A plan needs one to five friends and a gift. For anything else ZengSongText returns an empty
    // text, which callers must take as a refusal and not as a plan.
    for (const Case& c : {Case{1, "7", true}, Case{5, "7", true}, Case{0, "7", false}, Case{6, "7", false}, Case{3, "", false}}) {
        GiftPlan p;
        for (int i = 0; i < c.friends; ++i)
            p.friendIds << QString::number(100 + i);
        p.giftId = QString::fromLatin1(c.gift);
        EXPECT_EQ(!ZengSongText(p).isEmpty(), c.storable) << c.friends << " friends, gift " << c.gift;
    }
}

TEST(GiftPlan, ReadsFriendsAndGiftsFromTheGameAndStoresThePlan)
{
    GameWorld w;
    const GiftChoices choices = ReadGiftChoices(w.p, w.R);
    // The friends are asked for first and the gifts second; the bodies are compared whole and in
    // that order.
    EXPECT_EQ(w.bodies(), (QStringList{QStringLiteral("serverType=farm&eventID=13&relation=1"),
                                       QStringLiteral("serverType=liwu&eventID=1")}));
    // The expected lists come straight from the simulated city: neighbours with relation 1, in the
    // city's own order. The comma operator keeps both appends under the one if, so names and ids
    // stay in step.
    const auto friends = w.city([](sim::City& c, sim::Player&) {
        QStringList names, ids;
        for (const sim::Neighbour& n : c.neighbours)
            if (n.relation == 1)
                names << n.name, ids << n.fid;
        return std::pair(names, ids);
    });
    EXPECT_EQ(choices.friendNames, friends.first);
    EXPECT_EQ(choices.friendIds, friends.second);
    ASSERT_FALSE(choices.giftIds.isEmpty());
    EXPECT_EQ(choices.giftNames.size(), choices.giftIds.size());

    // Six friends are one too many, so the save returns false and the role keeps its empty plan.
    GiftPlan plan{choices.friendIds.mid(0, 6), choices.giftIds[1], true};
    EXPECT_FALSE(SaveGiftPlan(w.p, w.R, plan));
    EXPECT_EQ(w.role.ZengSong, QStringLiteral(",,"));
    // Two ids starting at index 1, which is why the expected text uses friendIds[1] and
    // friendIds[2].
    plan.friendIds = choices.friendIds.mid(1, 2);
    EXPECT_TRUE(SaveGiftPlan(w.p, w.R, plan));
    const QString expected = choices.friendIds[1] + QStringLiteral("%2C") + choices.friendIds[2] + u',' + choices.giftIds[1] + QStringLiteral(",1");
    EXPECT_EQ(w.role.ZengSong, expected);
    EXPECT_EQ(ReadIniValue(w.p, RoleSection(w.R), QStringLiteral("ZengSong"), QString()), expected);
}

// A failed login comes out as an exception, not as empty choices, so whoever calls ReadGiftChoices
// has to catch it.
TEST(GiftPlan, ARoleThatCannotLogInIsReported)
{
    GameWorld w;
    w.p.GatewayUrl.clear();
    w.p.CurrentRole = 0;
    w.role.GameCop = QStringLiteral("直接使用Url注册");   // no stored URL and no portal: no way in
    EXPECT_THROW(ReadGiftChoices(w.p, w.R), std::exception);
}

TEST(RolePicker, MarksOneCharacterPerRole)
{
    TestProgram t;
    t.p.RoleCount = 3;
    t.p.role(1).GameServer = QStringLiteral("1区");
    t.p.role(1).GamePlayerName = QStringLiteral("赵安");
    EXPECT_EQ(PickerLines(t.p)[0], QStringLiteral("【1区】 赵安"));
    EXPECT_EQ(PickerLines(t.p).size(), 3);

    EXPECT_EQ(PickedMarks(QStringLiteral("1"), 3), (std::vector<bool>{true, false, false}));   // shorter than the roles
    // Marks beyond the number of roles are dropped: the fourth digit has no role here.
    EXPECT_EQ(PickedMarks(QStringLiteral("0110"), 3), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(PickedMarks(QString(), 0), std::vector<bool>{});
    EXPECT_EQ(PickedText({true, false, true}), QStringLiteral("101"));
}

}  // namespace
