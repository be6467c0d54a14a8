// The batch tools: whom the scroll gifts go to, what recruiting costs, and the runs on the wire
// against the simulated game.
#include "support/GameWorld.h"
#include "support/SimRoles.h"

#include "sim/Society.h"

#include "session/SessionKeeper.h"
#include "tools/BatchRules.h"
#include "tools/BatchTools.h"

#include <gtest/gtest.h>

namespace {

// Checks the batch tools at two depths. Plain rule tests fill role records through Roles and
// compare the gift plan and the scroll cost with values worked out by hand. Wire tests run whole
// batches against the simulated game and judge them by the questions and messages the host
// recorded, the requests sent and the state the world is left in. One fixture has a single role at
// a tavern; the other puts roles on two servers where player ids repeat, so that a mixed-up server
// would hit a stranger. Records of the setup are cleared before a batch runs, so that what a test
// counts is the batch's own.
void Roles(Program& p, int count, const std::function<QString(int)>& nationOf,
           const std::function<QString(int)>& serverOf = [](int) { return QStringLiteral("1区"); })
{
    p.RoleCount = static_cast<qint16>(count);
    for (int i = 1; i <= count; ++i) {
        p.role(i).EntryPlayerId = QString::number(100 + i);
        p.role(i).GamePlayerNation = nationOf(i);
        p.role(i).GameServer = serverOf(i);
    }
}

// Builds the plan a test expects, three parts split by commas: the receivers' ids, then 102, then
// 1. The ids are joined with %2C, the encoded comma, so that they stay one part: Ids({1, 3}) gives
// 101%2C103,102,1. This 102 is what the gift request sends as aid, not the id of role 2.
QString Ids(std::initializer_list<int> roles)
{
    QStringList ids;
    for (int r : roles)
        ids << QString::number(100 + r);
    return ids.join(QStringLiteral("%2C")) + QStringLiteral(",102,1");
}

TEST(BatchRules, ScrollGiftsGoToElevenRolesOfTheServerAndNationAfterTheGiver)
{
    TestProgram t;
    Roles(t.p, 1, [](int) { return QStringLiteral("魏"); });
    EXPECT_EQ(ScrollGiftPlan(t.p, 1), QString());   // alone, it has nobody to gift to

    Roles(t.p, 30, [](int) { return QStringLiteral("魏"); });
    EXPECT_EQ(ScrollGiftPlan(t.p, 5), Ids({6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    // Past the last role the search goes on at role 1: three receivers up to 30 and eight more
    // from the start make eleven.
    EXPECT_EQ(ScrollGiftPlan(t.p, 27), Ids({28, 29, 30, 1, 2, 3, 4, 5, 6, 7, 8}));

    // Every third role is of another nation: skipped, and not counted.
    Roles(t.p, 30, [](int i) { return i % 3 == 0 ? QStringLiteral("蜀") : QStringLiteral("魏"); });
    // Up to role 17 the search passes over 3, 6, 9, 12 and 15 and still ends with eleven
    // receivers.
    EXPECT_EQ(ScrollGiftPlan(t.p, 1), Ids({2, 4, 5, 7, 8, 10, 11, 13, 14, 16, 17}));
    Roles(t.p, 4, [](int i) { return i == 2 ? QStringLiteral("蜀") : QStringLiteral("魏"); });
    EXPECT_EQ(ScrollGiftPlan(t.p, 2), QString());
    // Many records past 4 still hold 魏 from the call before, so this also shows that the search
    // turns back at RoleCount: after 4 it takes 1, passes over 2 and takes 3.
    EXPECT_EQ(ScrollGiftPlan(t.p, 4), Ids({1, 3}));

    // Roles of another server are other players there, whatever their id names.
    Roles(t.p, 5, [](int) { return QStringLiteral("魏"); }, [](int i) { return i % 2 ? QStringLiteral("1区") : QStringLiteral("2区"); });
    EXPECT_EQ(ScrollGiftPlan(t.p, 1), Ids({3, 5}));
    EXPECT_EQ(ScrollGiftPlan(t.p, 4), Ids({2}));
}

// The figures follow from packs of 40 scrolls at 180, single scrolls at 5 and, when packPrice is
// not 0, large packs of 300 at that price. 650 scrolls are then 2 large packs, one of 40 and 10
// singles: 2000 + 180 + 50 = 2230. Without the large pack they are 16 packs of 40 and 10 singles:
// 2880 + 50 = 2930. More scrolls in the bag than recruitments cost 0, not a negative sum.
TEST(BatchRules, CostOfTheScrollsToBuy)
{
    const struct {
        qint64 recruitments;
        qint32 scrolls, packPrice;
        qint64 cost;
    } cases[] = {
        {250, 0, 0, 6 * 180 + 10 * 5},          // no large pack on sale
        {650, 0, 1000, 2 * 1000 + 180 + 10 * 5},
        {700, 50, 1000, 2 * 1000 + 180 + 10 * 5},   // the scrolls in the bag are used first
        {650, 0, 0, 16 * 180 + 10 * 5},
        {10, 30, 1000, 0},
        {0, 0, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScrollCost(c.recruitments, c.scrolls, c.packPrice), c.cost) << c.recruitments << " " << c.packPrice;
}

class BatchToolsWire : public ::testing::Test {
protected:
    BatchToolsWire()
    {
        w.world([](sim::World& world, sim::Player& player) {
            sim::Tavern& t = world.taverns().of(world, player);
            t.offers = {{QStringLiteral("7001"), QStringLiteral("将7001"), 0, QStringLiteral("普通"), 0, false},
                        {QStringLiteral("7002"), QStringLiteral("将7002"), 0, QStringLiteral("史诗"), 0, false}};
            // With the free refresh a day away, the counts below rest on scrolls and yuanbao
            // alone.
            t.freeRefreshAt = sim::NowMs(world) + 24 * sim::kHourMs;
            player.yuanbao = 200;
        });
        w.city([](sim::City& c, sim::Player&) { c.give(QStringLiteral("招贤书"), 5); });
        // Copies the tavern's figures into the role record, so it has to come after the world and
        // the city are set up.
        ReadTavernFigures(w.p, w.R);
        w.role.cellsMax = 40;   // as the backpack read at a login leaves it
        w.role.cellsUsed = 10;
        w.clearRecords();
    }
    RecordingHost& host() { return w.tp.host; }
    GameWorld w;
};

TEST_F(BatchToolsWire, RecruitingChecksTheCostAndAsksFirst)
{
    // 5 scrolls are in the bag, and 200 yuanbao buy a pack of 40 for 180 and 4 singles for 20.
    EXPECT_EQ(w.role.recruitmentsPossible, 5 + 40 + 4);
    // One more than possible: 45 scrolls to buy would cost 180 + 5 * 5 = 205, over the 200 there
    // are.
    RecruitOnRole(w.p, w.R, 11, 50);   // more than the role can afford
    EXPECT_EQ(host().messages,
              QStringList{QStringLiteral("当前拥有招贤书数量：5；元宝：200\r\n无法购买到足够的招贤书！")});
    EXPECT_TRUE(host().questions.isEmpty());
    EXPECT_TRUE(w.bodiesWith("jiuguan").isEmpty());

    w.role.cellsMax = 20;   // 44 scrolls to buy take 4 cells
    w.role.cellsUsed = 18;
    // 49 can be paid for, so this run gets past the cost check and fails on the cells: 2 are free,
    // and the scrolls used up from the bag free a third.
    RecruitOnRole(w.p, w.R, 11, 49);
    EXPECT_EQ(host().messages.last(),
              QStringLiteral("元宝购买招贤需要背包空位：4\r\n当前背包空位：3\r\n\r\n无法进行刷将！"));

    w.role.cellsUsed = 10;
    host().confirmAnswer = false;
    RecruitOnRole(w.p, w.R, 11, 49);
    // One question after three calls: the two refused runs ended before asking. The check is an
    // ASSERT because the next line reads the first entry.
    ASSERT_EQ(host().questions.size(), 1);
    EXPECT_TRUE(host().questions[0].contains(QStringLiteral("使用元宝：    200/200\r\n累计刷将次数：49"))) << host().questions[0].toStdString();
    EXPECT_TRUE(w.bodiesWith("jiuguan").isEmpty());

    // None: only what the tavern offers already, no refresh, at no cost.
    host().confirmAnswer = true;
    // Quality 4 is 史诗, so of the two offers only 7002 is taken, the second one, sent as
    // goodsIndex=2.
    RecruitOnRole(w.p, w.R, 4, 0);
    EXPECT_TRUE(host().questions.last().contains(QStringLiteral("使用元宝：    0/200"))) << host().questions.last().toStdString();
    EXPECT_EQ(w.bodiesWith("jiuguan"), (QStringList{"serverType=jiuguan&eventID=1",
                                                   "serverType=jiuguan&eventID=3&officerID=7002&shopType=0&goodsIndex=2"}));
}

// Exactly the free cells the bought scrolls need are enough: only fewer are refused.
TEST_F(BatchToolsWire, ExactlyTheFreeCellsNeededAreEnough)
{
    w.role.cellsMax = 20;   // 44 scrolls to buy take 4 cells: 3 free, and 1 the 5 scrolls in the bag free
    w.role.cellsUsed = 17;
    // Reaching the question proves that the cells check passed; answering no keeps the run from
    // going further.
    host().confirmAnswer = false;
    RecruitOnRole(w.p, w.R, 11, 49);
    EXPECT_TRUE(host().messages.isEmpty()) << host().messages.join('\n').toStdString();
    EXPECT_EQ(host().questions.size(), 1);
}

TEST_F(BatchToolsWire, AStopEndsTheRunAtTheNextRequest)
{
    int requests = 0;
    // The lambda holds requests by reference, so it sees the count taken just before the run
    // starts and not the 0 it is declared with.
    host().onPump = [&] {
        if (w.bodies().size() > requests + 2)   // two refreshes in
            w.p.StopRequested = true;
    };
    requests = static_cast<int>(w.bodies().size());
    RecruitOnRole(w.p, w.R, 11, 5);
    EXPECT_EQ(host().messages, QStringList{BatchStoppedMessage});
    EXPECT_LT(w.bodiesWith("operateName=jiuguan").size(), 5);
    // The run takes the stop request back when it ends; left set, it would still be there for the
    // next batch.
    EXPECT_FALSE(w.p.StopRequested);
}

TEST_F(BatchToolsWire, PaddingStopsAtTheFirstRoleThatDrawsTheQuality)
{
    std::vector<std::pair<int, int>> steps;
    // The tavern already offers a 史诗 officer, so the only role meets the goal at once: the message
    // of the early stop comes first, then the one that closes the run.
    PadOverRoles(w.p, {w.R}, 4, false, [&](int done, int total) { steps.emplace_back(done, total); });
    EXPECT_TRUE(host().questions[0].startsWith(QStringLiteral("确定将当前选中的帐号中所有的招贤都用来垫招？\r\n , 赵安")))
        << host().questions[0].toStdString();
    EXPECT_TRUE(host().questions[0].endsWith(QStringLiteral("刷到资质为：史诗 的武将时，停止！")));
    EXPECT_EQ(host().messages, (QStringList{QStringLiteral("刷将停止"), QStringLiteral("刷将结束")}));
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 1}}));

    host().messages.clear();   // nobody selected: nothing to do
    // An empty progress function is allowed, here and in the calls below.
    PadOverRoles(w.p, {}, 4, true, {});
    EXPECT_EQ(host().messages, QStringList{QStringLiteral("刷将结束")});

    host().messages.clear();   // roles of two servers
    w.p.RoleCount = 2;
    w.p.role(2).GameServer = QStringLiteral("2区");
    w.clearRecords();
    // The servers are compared before anything is sent, so no scroll is spent on a selection that
    // is refused.
    PadOverRoles(w.p, {1, 2}, 4, true, {});
    EXPECT_EQ(host().messages, QStringList{QStringLiteral("当前选中的账号，不全部在同一个服务器，无法进行垫招")});
    EXPECT_TRUE(w.bodies().isEmpty());
}

TEST_F(BatchToolsWire, NoWarOnAPlayerTheMapDoesNotKnow)
{
    // The & in the name has to travel as %26; sent bare, it would end the name field of the form
    // and start another one.
    DeclareWarOnPlayer(w.p, w.R, {w.R}, QStringLiteral("无名&氏"), {});
    EXPECT_EQ(host().messages, QStringList{QStringLiteral("目标未找到")});
    EXPECT_EQ(w.bodiesWith("map&eventID=15"), QStringList{"serverType=map&eventID=15&name=%E6%97%A0%E5%90%8D%26%E6%B0%8F"});
    EXPECT_TRUE(w.bodiesWith("map&eventID=11").isEmpty());
    EXPECT_TRUE(w.bodiesWith("map&eventID=3").isEmpty());   // never the tile (0, 0)
}

TEST_F(BatchToolsWire, ARoleWithNobodyToGiftToSendsNothing)
{
    const QString plan = QStringLiteral("555,1,0");
    w.role.ZengSong = plan;
    w.role.GamePlayerNation = QStringLiteral("魏");
    // The role is alone, so the closing message names it as left out, and its own ZengSong setting
    // must not be overwritten by an empty plan.
    GiftScrollsToAllRoles(w.p, {});
    EXPECT_EQ(host().messages, QStringList{QStringLiteral("各小号互送招贤成功\r\n\r\n以下帐号在本区没有同国家的其他帐号，未赠送：1.赵安")});
    EXPECT_EQ(w.role.ZengSong, plan);
    EXPECT_TRUE(w.bodiesWith("liwu").isEmpty());
}

// ---- roles of several servers, whose player ids repeat --------------------------------------

class BatchToolsServers : public ::testing::Test {
protected:
    // Another player of the server (no role of ours); returns its id.
    QString otherPlayer(const char* serverId, const char* name, int nation = 1)
    {
        return w.server.withWorld([&](sim::World& world) {
            return world.createPlayer(QString::fromUtf8(name), QString::fromLatin1(serverId), QString::fromUtf8(name), nation).id;
        });
    }
    // The names of the players the role's city is at war with.
    QStringList enemiesOf(int role)
    {
        // The player is looked up by server and id together, since the id alone names somebody
        // else on the other server. Relation 2 is what counts as war here.
        const sim::Player player = w.player(role);
        return w.server.withWorld([&](sim::World& world) {
            QStringList names;
            for (const sim::Neighbour& n : world.economy().city(world, *world.playerById(player.serverId, player.id)).neighbours)
                if (n.relation == 2)
                    names << n.name;
            return names;
        });
    }
    void befriend(int a, int b)
    {
        // pa and pb are copies that only supply the keys; the friendship is made on the world's
        // own records, found again inside.
        const sim::Player pa = w.player(a), pb = w.player(b);
        w.server.withWorld([&](sim::World& world) {
            sim::Befriend(world, *world.playerById(pa.serverId, pa.id), *world.playerById(pb.serverId, pb.id), sim::NowMs(world));
        });
    }
    void logInAll()
    {
        // Logging in ahead and then clearing the records keeps the login requests out of what the
        // tests compare.
        for (int n = 1; n <= w.p.RoleCount; ++n)
            EnsureLogin(w.p, static_cast<quint8>(n));
        w.clearRecords();
    }
    RecordingHost& host() { return w.tp.host; }
    SimRoles w;
};

TEST_F(BatchToolsServers, WarIsDeclaredOnTheCityEachServerFinds)
{
    const int a = w.addRole(QStringLiteral("s1"), QStringLiteral("甲"));
    const int b = w.addRole(QStringLiteral("s2"), QStringLiteral("乙"), 2);
    const int c = w.addRole(QStringLiteral("s2"), QStringLiteral("丙"), 3);
    otherPlayer("s1", "戊");
    const QString sameIdOnFirst = otherPlayer("s1", "己");
    const QString target = otherPlayer("s2", "丁");
    // Ids follow the order of creation on each server, and 己 and 丁 are each the third player of
    // theirs. Without this match the test could not show a war on the wrong city.
    ASSERT_EQ(target, sameIdOnFirst);   // the same id names 己 on 1区
    logInAll();

    std::vector<int> steps;
    DeclareWarOnPlayer(w.p, static_cast<quint8>(b), {static_cast<quint8>(a), static_cast<quint8>(b), static_cast<quint8>(c)},
                       QStringLiteral("丁"), [&](int done, int) { steps.push_back(done); });

    EXPECT_FALSE(enemiesOf(a).contains(QStringLiteral("己")));   // the city of 丁's id on 1区
    EXPECT_TRUE(enemiesOf(b).contains(QStringLiteral("丁")));
    EXPECT_TRUE(enemiesOf(c).contains(QStringLiteral("丁")));
    // One search for each server: 丙 sends none, because 乙 has already found the target on 2区.
    EXPECT_EQ(w.requests(QStringLiteral("map&eventID=15")),
              (QStringList{"1:serverType=map&eventID=15&name=%E4%B8%81", "2:serverType=map&eventID=15&name=%E4%B8%81"}));
    EXPECT_TRUE(w.requests(QStringLiteral("map&eventID=11")).filter(QStringLiteral("1:")).isEmpty());
    EXPECT_EQ(host().messages, QStringList{QStringLiteral("以下帐号所在的区找不到目标，未宣战：1.甲")});
    // 甲 is passed over but still counted, so the progress reaches its total.
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
}

TEST_F(BatchToolsServers, ScrollsAndFriendRequestsGoToTheRolesOfTheOwnServerOnly)
{
    const int a = w.addRole(QStringLiteral("s1"), QStringLiteral("甲"));   // 10001 on 1区
    const int b = w.addRole(QStringLiteral("s2"), QStringLiteral("乙"));   // 10001 on 2区
    const int c = w.addRole(QStringLiteral("s2"), QStringLiteral("丙"));   // 10002 on 2区
    otherPlayer("s1", "戊");                                                // 10002 on 1区
    befriend(b, c);
    const sim::Player pa = w.player(a);
    w.server.withWorld([&](sim::World& world) {
        // 戊 is made a friend of 甲 so that a gift wrongly sent to 丙's id from 1区 would find a real
        // friend there.
        sim::Befriend(world, *world.playerById(pa.serverId, pa.id), *world.playerById(QStringLiteral("s1"), QStringLiteral("10002")),
                      sim::NowMs(world));
    });
    logInAll();
    const QString plan = QStringLiteral("555,1,0");   // the role's own gift plan stays
    w.p.role(b).ZengSong = plan;

    GiftScrollsToAllRoles(w.p, {});
    EXPECT_EQ(w.p.role(b).ZengSong, plan);
    // Each gives its own server's role first (the other friends fill the day's sends).
    const QStringList sends = w.requests(QStringLiteral("liwu&eventID=3"));
    ASSERT_EQ(sends.size(), 2);
    // Role 2 is 乙 and gives to 丙 first; role 3 is 丙 and gives to 乙 first. The %2C shows that more
    // ids follow.
    EXPECT_TRUE(sends[0].startsWith(QStringLiteral("2:serverType=liwu&eventID=3&aid=102&fids=10002%2C"))) << sends[0].toStdString();
    EXPECT_TRUE(sends[1].startsWith(QStringLiteral("3:serverType=liwu&eventID=3&aid=102&fids=10001%2C"))) << sends[1].toStdString();
    EXPECT_EQ(host().messages,
              QStringList{QStringLiteral("各小号互送招贤成功\r\n\r\n以下帐号在本区没有同国家的其他帐号，未赠送：1.甲")});

    w.clearRecords();
    MakeAllRolesFriends(w.p, {});
    EXPECT_TRUE(w.requests(QStringLiteral("map&eventID=6")).isEmpty());   // 乙 and 丙 are friends already
    EXPECT_EQ(host().messages.last(), QStringLiteral("各小号互加好友成功"));
}

}  // namespace
