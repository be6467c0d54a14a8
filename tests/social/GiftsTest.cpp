// The day's gifts on the wire, against the simulated gift page and friends.
#include "SocialWorld.h"

#include "social/Gifts.h"

#include "ground/Dates.h"

#include <gtest/gtest.h>

namespace {

// Runs SendGifts on a simulated world and checks the requests, the log, the sends counted by the
// server and the time the task is due again. The fixture puts the start of the server day six
// hours back and reads the simulated friends. Tests then fill ZengSong, whose three
// comma-separated parts are the chosen friends, the gift's aid and a 1 for using the send-count
// item. A finished or impossible day moves GiftDue to the next server day, anything that may still
// change to half an hour.
constexpr double Tolerance = 3 * OneSecond;

struct GiftsTest : ::testing::Test {
    GiftsTest()
    {
        w.role.ServerDayStart = w.p.clock->now() - 0.25;
        friends = SimFriends(w);
    }
    // Three quarters of a day ahead of the fixture's clock plus a minute, far enough from half an
    // hour that the two waits cannot be mistaken for each other.
    double nextServerDay() const { return w.role.ServerDayStart + 1 + OneMinute; }
    double inHalfAnHour() const { return w.p.clock->now() + 30 * OneMinute; }
    int simSendsToday() { return Life(w, [](sim::SocialLife& l, sim::City&, sim::Player&) { return l.sendsToday; }); }

    GameWorld w;
    std::vector<GiftFriend> friends;
};

TEST_F(GiftsTest, WithoutChosenFriendsOrGiftNothingIsSentUntilTheNextDay)
{
    // In order: three empty parts, no parts at all, a friend without a gift, and a gift without a
    // friend.
    for (const char* setting : {",,", "", "100001,,1", ",2,1"}) {
        SCOPED_TRACE(setting);
        w.clearRecords();
        w.role.ZengSong = QString::fromLatin1(setting);
        SendGifts(w.p, w.R);
        EXPECT_TRUE(w.bodies().isEmpty());
        EXPECT_EQ(w.log(), QStringList{"未进行赠送设置"});
        EXPECT_DOUBLE_EQ(w.role.GiftDue, nextServerDay());
    }
}

// The chosen friend first, then the online friends in page order, then the others.
TEST_F(GiftsTest, SendsToTheChosenThenTheOnlineFriends)
{
    // Five sends need a sixth friend who goes without, otherwise the limit would not show.
    ASSERT_GE(friends.size(), 6u);
    std::vector<GiftFriend> page = friends;
    for (size_t i : {1u, 3u, 4u})
        page[i].online = true;
    // Served once, with 0 of 5 sends used; the page request after sending reaches the simulated
    // server again.
    w.script("serverType=liwu&eventID=1", GiftPageJson(page, 0, 5), 1);
    w.role.ZengSong = friends[2].fid + QStringLiteral(",2,0");

    SendGifts(w.p, w.R);

    // Friend 2 is the chosen one, 1, 3 and 4 were set online, and friend 0 fills the fifth and
    // last send.
    const QStringList expectedIds{friends[2].fid, friends[1].fid, friends[3].fid, friends[4].fid, friends[0].fid};
    EXPECT_EQ(w.bodies(), (QStringList{"serverType=liwu&eventID=1",
                                       "serverType=liwu&eventID=3&aid=2&fids=" + expectedIds.join(QStringLiteral("%2C")),
                                       "serverType=liwu&eventID=4", "serverType=liwu&eventID=1"}));
    const QString names = QStringList{friends[2].name, friends[1].name, friends[3].name, friends[4].name, friends[0].name}.join(u',');
    EXPECT_EQ(w.log(), (QStringList{"赠送礼物(美酒)成功：" + names, "赠送好友任务：完成"}));
    EXPECT_DOUBLE_EQ(w.role.GiftDue, nextServerDay());
    EXPECT_EQ(simSendsToday(), 5);
}

// The send-count item doubles the day's sends; with fewer friends than sends the task
// comes back in half an hour instead of at every visit.
TEST_F(GiftsTest, UsesTheSendCountItemOnlyWhenAskedTo)
{
    const QString token = w.city([](sim::City& c, sim::Player&) {
        c.give(QString::fromUtf8(sim::kSendCountItem), 1);
        for (const sim::Item& it : c.items)
            if (it.name == QString::fromUtf8(sim::kSendCountItem))
                return it.aid;
        return QString();
    });
    GameWorld other;   // the same with the item but without the wish to use it
    other.city([](sim::City& c, sim::Player&) { c.give(QString::fromUtf8(sim::kSendCountItem), 1); });
    other.role.ZengSong = SimFriends(other)[0].fid + QStringLiteral(",1,0");
    SendGifts(other.p, other.R);
    EXPECT_TRUE(other.bodiesWith("addSendCount").isEmpty());

    w.role.ZengSong = friends[0].fid + QStringLiteral(",1,1");
    SendGifts(w.p, w.R);
    EXPECT_EQ(w.bodies().mid(0, 2), (QStringList{"serverType=liwu&eventID=1",
                                                 "serverType=useArticle&eventID=2&operateName=addSendCount&articleID=" + token}));
    EXPECT_EQ(w.bodiesWith("liwu&eventID=3&").size(), 1);
    // There are more sends than friends: one request gives each friend a gift and the other sends
    // stay open, which is why no completion is logged and the task returns in half an hour.
    EXPECT_EQ(simSendsToday(), int(friends.size()));
    EXPECT_FALSE(w.log().contains("赠送好友任务：完成"));
    EXPECT_NEAR(w.role.GiftDue, inHalfAnHour(), Tolerance);
    Life(w, [](sim::SocialLife& l, sim::City& c, sim::Player&) {
        EXPECT_TRUE(l.extraSends);
        EXPECT_EQ(c.countOf(QString::fromUtf8(sim::kSendCountItem)), 0);
    });
}

TEST_F(GiftsTest, WhenNoGiftCanGoTheTaskWaits)
{
    struct Case {
        const char* what;
        std::function<void(GameWorld&)> arrange;
        // Counts send requests, not gifts that arrived, so the refused send has 1.
        int sends;
        double due;   // days after now; negative: the next server day
    } cases[] = {
        {"no friends", [](GameWorld& g) { g.city([](sim::City& c, sim::Player&) { std::erase_if(c.neighbours, [](const sim::Neighbour& n) { return n.relation == 1; }); }); }, 0, 30 * OneMinute},
        {"send refused", [](GameWorld& g) { g.script("liwu&eventID=3&", Refused("今日赠送次数不足")); }, 1, 30 * OneMinute},
        // A young office has no sends at all: nothing until the next day, not every few seconds.
        {"no sends today", [](GameWorld& g) { g.city([](sim::City& c, sim::Player&) { c.buildings.front().level = 2; }); }, 0, -1},
        {"all sent", [this](GameWorld& g) { g.script("serverType=liwu&eventID=1", GiftPageJson(friends, 5, 5)); }, 0, -1},
        {"page refused", [](GameWorld& g) { g.script("serverType=liwu&eventID=1", Refused("系统繁忙")); }, 0, 30 * OneMinute},
        {"page not JSON", [](GameWorld& g) { g.script("serverType=liwu&eventID=1", "<html>502</html>"); }, 0, 30 * OneMinute},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWorld g;
        // nextServerDay() reads the fixture's world, so both worlds must share the same day start.
        g.role.ServerDayStart = w.role.ServerDayStart;
        g.role.ZengSong = SimFriends(g)[0].fid + QStringLiteral(",1,0");
        // Comes after the choice of a friend, since the first case removes the friends that
        // SimFriends(g)[0] needs.
        c.arrange(g);
        SendGifts(g.p, g.R);
        EXPECT_EQ(g.bodiesWith("liwu&eventID=3&").size(), c.sends);
        EXPECT_TRUE(g.log().filter(QStringLiteral("成功")).isEmpty());
        EXPECT_NEAR(g.role.GiftDue, c.due < 0 ? nextServerDay() : g.p.clock->now() + c.due, Tolerance);
        // One look at the page before sending and at most one after; more would mean the task
        // keeps asking for it.
        EXPECT_LE(g.bodiesWith("liwu&eventID=1").size(), 2);
    }
}

TEST_F(GiftsTest, ReceiversGoOutEncoded)
{
    std::vector<GiftFriend> page = friends;
    page.resize(2);
    page[1].fid = QStringLiteral("9&x=1");   // an id of a form the game may send: one parameter still
    w.script("serverType=liwu&eventID=1", GiftPageJson(page, 0, 5), 1);
    w.role.ZengSong = page[0].fid + QStringLiteral(",2,0");
    SendGifts(w.p, w.R);
    // The %2C between the ids is the separator, while the & and = inside the second id turn into
    // %26 and %3D.
    EXPECT_EQ(w.bodiesWith("liwu&eventID=3&"), QStringList{"serverType=liwu&eventID=3&aid=2&fids=" + page[0].fid + "%2C9%26x%3D1"});
}

}  // namespace
