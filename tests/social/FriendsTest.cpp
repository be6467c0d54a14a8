// New friends from the chat channel and among the user's own roles.
#include "SocialWorld.h"

#include "social/Gifts.h"

#include "ground/Dates.h"
#include "session/GameRequests.h"

#include <gtest/gtest.h>

namespace {

// Runs the two friend-making tasks against a simulated game server and compares the requests sent,
// the log and the next due time with what the simulated world should lead to. SimChat reads the
// chat beforehand, so the expected requests come from the same lines the task will see. The
// request list is compared as a whole, so requests made while preparing must be cleared first. The
// clock counts in days, which makes this tolerance three seconds as a fraction of a day.
constexpr double Tolerance = 3 * OneSecond;

// The chat lines of the simulated server, as the channel lists them.
struct ChatLine {
    QString id, name;
    // The chat counts nations from 0 while the role's nationNumber counts from 1, so a role with
    // nationNumber 1 matches the lines that carry 0.
    int nationId;
};
std::vector<ChatLine> SimChat(GameWorld& w)
{
    Js& js = w.p.JsSlots[0];
    js.SetJs(SendGameRequest(w.p, QStringLiteral("serverType=message")));
    std::vector<ChatLine> lines;
    for (int k = 0; k < js.GetJsLength(QStringLiteral("block[0].value")); ++k) {
        const QString e = QStringLiteral("block[0].value[%1].").arg(k);
        lines.push_back({JsText(js.GetJs(e + QStringLiteral("playID"))), JsText(js.GetJs(e + QStringLiteral("playName"))),
                         static_cast<int>(JsNumber(js.GetJs(e + QStringLiteral("nationID"))))});
    }
    // Forgets the request sent here, or it would stand in front of the task's own requests in
    // bodies().
    w.clearRecords();
    return lines;
}

TEST(Friends, AsksChatPlayersOfTheOwnNationWhoAreNoFriendOrEnemyYet)
{
    GameWorld w;
    w.role.nationNumber = 1;
    // Players who finished the tutorial chat too.
    const QString neighbourWei = w.world([](sim::World& world, sim::Player&) {
        world.createPlayer(QStringLiteral("wu2"), QStringLiteral("s1"), QStringLiteral("吴二"), 3).step = -1;
        sim::Player& wei = world.createPlayer(QStringLiteral("wei2"), QStringLiteral("s1"), QStringLiteral("魏二"), 1);
        wei.step = -1;
        return wei.id;
    });
    std::vector<ChatLine> chat = SimChat(w);
    // One of the Wei chatters is an enemy already.
    const auto enemy = std::find_if(chat.begin() + 2, chat.end(), [](const ChatLine& l) { return l.nationId == 0; });
    // The next line dereferences enemy, so the test has to end here when the search found nobody.
    ASSERT_NE(enemy, chat.end());
    // Relation 2 marks an enemy and relation 1 a friend, the same numbers the two farm requests
    // below ask for.
    w.city([&](sim::City& c, sim::Player&) { c.neighbours.push_back({enemy->id, enemy->name, 2, {}, {}, {}}); });

    AddFriendsFromChat(w.p, w.R);

    // Both lists are fetched after the chat and before the first friend request, because known
    // players have to be left out.
    QStringList expected{"serverType=message", "serverType=farm&eventID=13&relation=1", "serverType=farm&eventID=13&relation=2"};
    QStringList log;
    for (const ChatLine& l : chat) {
        if (l.nationId == 0 && l.id != enemy->id) {
            expected << "serverType=map&eventID=6&haoyouID=" + l.id;
            log << "自动加好友【" + l.name + "】：添加好友成功";
        }
    }
    ASSERT_GE(log.size(), 3);
    EXPECT_TRUE(expected.contains("serverType=map&eventID=6&haoyouID=" + neighbourWei));
    EXPECT_EQ(w.bodies(), expected);
    EXPECT_EQ(w.log(), log);
    EXPECT_NEAR(w.role.AddFriendDue, w.p.clock->now() + 1.0 / 24, Tolerance);
    // Friendship goes both ways, and the next run finds nobody new.
    EXPECT_TRUE(w.world([&](sim::World& world, sim::Player& me) {
        sim::Player* other = world.playerById(QStringLiteral("s1"), neighbourWei);
        return world.economy().city(world, *other).neighbour(me.id, 1) != nullptr;
    }));
    w.clearRecords();
    AddFriendsFromChat(w.p, w.R);
    EXPECT_TRUE(w.bodiesWith("map&eventID=6").isEmpty());
}

TEST(Friends, WithoutChatMessagesTheTaskComesBackInFiveMinutes)
{
    const struct {
        const char* answer;
        // Number of friend requests expected; it also picks the wait, 60 minutes after a request
        // and 5 when nobody could be asked.
        int asked;
    } cases[] = {
        {R"({"error":0,"block":[]})", 0},
        {R"({"error":0,"block":[{"type":"confirmMsg","value":"获得回生丹"}]})", 0},
        // Ids go on the wire encoded, whatever their characters; nobody ("0" or none) is never asked.
        {R"({"error":0,"block":[{"type":"chat","value":[{"playID":"0","playName":"无","nationID":0},{"playID":"","playName":"空","nationID":0},)"
         R"({"playID":"424242&x=1","playName":"好","nationID":0}]}]})", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        GameWorld w;
        w.role.nationNumber = 1;
        w.script("serverType=message", c.answer);
        AddFriendsFromChat(w.p, w.R);
        const QStringList asked = w.bodiesWith("map&eventID=6");
        ASSERT_EQ(asked.size(), c.asked);
        if (c.asked) {
            // The & and = inside the id become %26 and %3D, so 424242&x=1 stays the value of one
            // parameter.
            EXPECT_EQ(asked[0], "serverType=map&eventID=6&haoyouID=424242%26x%3D1");
            // The simulated world has no such player and refuses, yet the request counts as made
            // and the full hour applies.
            EXPECT_EQ(w.log(), QStringList{"自动加好友【好】：玩家不存在"});
        }
        EXPECT_NEAR(w.role.AddFriendDue, w.p.clock->now() + (c.asked ? 60 : 5) * OneMinute, Tolerance);
    }
}

TEST(Friends, OwnRolesOfTheSameNationBecomeFriends)
{
    GameWorld w;
    w.role.nationNumber = 1;
    w.role.GamePlayerNation = QStringLiteral("魏");
    const auto [wei, wu] = w.world([](sim::World& world, sim::Player&) {
        return std::pair(world.createPlayer(QStringLiteral("b"), QStringLiteral("s1"), QStringLiteral("魏二"), 1).id,
                         world.createPlayer(QStringLiteral("c"), QStringLiteral("s1"), QStringLiteral("吴二"), 3).id);
    });
    auto addRole = [&](const QString& id, const QString& name, quint8 nation, const QString& nationName) {
        // Raises the count first, so the new role is the one at RoleCount; the change to 2区 below
        // relies on that.
        RoleRecord& r = w.p.role(++w.p.RoleCount);
        r.EntryPlayerId = id;
        r.GamePlayerName = name;
        r.nationNumber = nation;
        r.GamePlayerNation = nationName;
        r.GameServer = QStringLiteral("1区");
    };
    // Of the four roles just this one qualifies: the next is of another nation, the third has no
    // player id, and the last plays on another server.
    addRole(wei, QStringLiteral("魏二"), 1, QStringLiteral("魏"));
    addRole(wu, QStringLiteral("吴二"), 3, QStringLiteral("吴"));
    addRole(QString(), QStringLiteral("未登录"), 1, QStringLiteral("魏"));
    addRole(wu, QStringLiteral("魏三"), 1, QStringLiteral("魏"));   // 吴二's id on 2区: somebody else here
    w.p.role(w.p.RoleCount).GameServer = QStringLiteral("2区");

    AddOwnRolesAsFriends(w.p, w.R);
    EXPECT_EQ(w.bodiesWith("map&eventID=6"), QStringList{"serverType=map&eventID=6&haoyouID=" + wei});
    EXPECT_EQ(w.log(), QStringList{"自动加好友【魏二】：添加好友成功"});

    w.clearRecords();
    AddOwnRolesAsFriends(w.p, w.R);
    EXPECT_TRUE(w.bodiesWith("map&eventID=6").isEmpty());
}

}  // namespace
