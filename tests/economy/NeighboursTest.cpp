// Friends' and enemies' farms and money trees, and the daily visits, on the simulated world.
#include "support/GameWorld.h"

#include "economy/Farm.h"

#include "ground/Dates.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs the program's theft, money-tree and visit routines against a simulated game, then checks
// the requests sent, the log lines and the due times left in the role record. The tests arrange
// the neighbours in the simulated city, call a routine directly and compare. List order matters
// throughout: index i in fid, stealAt, treeAt and treeShaken is the i-th neighbour of that
// relation. The program's times are doubles counted in days, so 1.0 / 24 is an hour, while the
// simulated city counts in milliseconds. Due times are compared within three seconds because
// requests move the clock a little.
constexpr double Tolerance = 3 * OneSecond;

// The start time is worked back from the crop's growing time, so it ripens the given minutes from
// now whatever the crop is. A negative count means ripe already: -5 ripened five minutes ago.
sim::Crop RipeIn(GameWorld& w, int tile, int cropId, int minutes)
{
    return {tile, cropId, w.simNowMs() + minutes * sim::kMinuteMs - sim::CropMinutes(cropId) * sim::kMinuteMs};
}

// Keeps the city's own order, so entry i can be paired with stealAt[i] or treeAt[i]. Relation 1
// picks friends, 2 enemies.
QStringList Fids(GameWorld& w, int relation)
{
    return w.city([relation](sim::City& c, sim::Player&) {
        QStringList fids;
        for (const sim::Neighbour& n : c.neighbours)
            if (n.relation == relation)
                fids << n.fid;
        return fids;
    });
}

// Event 1 reads the farm, 8 steals, 17 waters the tree and 18 shakes it. The parameter order
// counts, since bodies are compared as whole strings.
QString OtherFarm(int eventId, const QString& fid, int relation)
{
    return QStringLiteral("serverType=farm&eventID=%1&haoyouID=%2&relation=%3").arg(eventId).arg(fid).arg(relation);
}

TEST(Neighbours, StealsRipeCropsAndComesBackForTheEarliestOnly)
{
    GameWorld w;
    w.city([&](sim::City& c, sim::Player&) {
        std::vector<sim::Neighbour*> enemies;
        for (sim::Neighbour& n : c.neighbours)
            if (n.relation == 2)
                enemies.push_back(&n);
        // The three enemies cover a theft followed by a wait, a wait alone, and no crops at all.
        enemies[0]->crops = {RipeIn(w, 17, 1, -5), RipeIn(w, 18, 5, 20)};
        enemies[1]->crops = {RipeIn(w, 17, 9, 50)};
        enemies[2]->crops = {};
    });
    const QStringList fids = Fids(w, 2);

    StealResources(w.p, w.R, 2);

    // The robbed farm is read a second time after the theft; the other two are read once.
    EXPECT_EQ(w.bodies(), (QStringList{"serverType=farm&eventID=13&relation=2", OtherFarm(1, fids[0], 2), OtherFarm(8, fids[0], 2),
                                       OtherFarm(1, fids[0], 2), OtherFarm(1, fids[1], 2), OtherFarm(1, fids[2], 2)}));
    EXPECT_EQ(w.log(), QStringList{"采集仇人【董仲颖】资源：木粮铁—0/0/30"});
    const RelationList& e = w.role.enemies;
    const double now = w.p.clock->now();
    ASSERT_EQ(e.count, 3);
    // The robbed crop stays ripe for its owner: the next look is when the growing one ripens.
    EXPECT_NEAR(e.stealAt[0], now + (20 * 60 + 2) * OneSecond, Tolerance);
    // The 50 minutes until ripe plus two seconds of margin. A farm without crops offers no such
    // time and is looked at again after 30 minutes.
    EXPECT_NEAR(e.stealAt[1], now + (50 * 60 + 2) * OneSecond, Tolerance);
    EXPECT_NEAR(e.stealAt[2], now + 30 * OneMinute, Tolerance);
    // The due time of the whole list is the smallest of the three, and the index beside it names
    // the farm the next call reads.
    EXPECT_EQ(e.NextStealAt, e.stealAt[0]);
    EXPECT_EQ(e.nextStealIndex, 0);

    w.clearRecords();
    // Called again at once, about 20 minutes early: StealResources does not hold back until
    // NextStealAt itself, but it reads only the farm at nextStealIndex.
    StealResources(w.p, w.R, 2);
    EXPECT_EQ(w.bodies(), (QStringList{"serverType=farm&eventID=13&relation=2", OtherFarm(1, fids[0], 2)}));

    // A new enemy: the list is read afresh and everybody is looked at again.
    w.city([](sim::City& c, sim::Player&) {
        // Copying the last neighbour, an enemy, keeps the relation, so the new fid makes a fourth
        // enemy.
        sim::Neighbour n = c.neighbours.back();
        n.fid = QStringLiteral("424242");
        c.neighbours.push_back(n);
    });
    w.clearRecords();
    StealResources(w.p, w.R, 2);
    // The trailing ampersand keeps event 13, the list request, out of the count.
    EXPECT_EQ(w.bodiesWith("eventID=1&").size(), 4);
    EXPECT_EQ(w.role.enemies.count, 4);
}

// A crop other thieves have been at ("seedState" 2) is taken only while the list still shows
// the steal icon for it; a ripe crop nobody touched ("seedState" 1) is always tried.
TEST(Neighbours, RobbedCropsAreTakenOnlyWithTheStealIcon)
{
    struct Case {
        int ripeMinutesAgo;
        bool stolenBefore;
        bool steals;
    } cases[] = {{90, false, true}, {90, true, false}, {5, false, true}};
    for (const Case& c : cases) {
        // Folds both inputs into one number for the failure message: 1090 is a crop ripe for 90
        // minutes and already robbed.
        SCOPED_TRACE(c.ripeMinutesAgo + 1000 * c.stolenBefore);
        GameWorld w;
        w.city([&](sim::City& city, sim::Player&) {
            for (sim::Neighbour& n : city.neighbours) {
                n.crops = {};
                if (n.relation == 2 && n.name == QStringLiteral("董仲颖")) {
                    n.crops = {RipeIn(w, 17, 1, -c.ripeMinutesAgo), RipeIn(w, 18, 5, 40)};
                    n.crops[0].stolen = c.stolenBefore;
                }
            }
        });
        StealResources(w.p, w.R, 2);
        EXPECT_EQ(w.bodiesWith("eventID=8&").size(), c.steals ? 1 : 0);
        // The due time is the same in all three cases: taken or left alone, the ripe crop does not
        // count, only the one ripening in 40 minutes.
        EXPECT_NEAR(w.role.enemies.stealAt[0], w.p.clock->now() + (40 * 60 + 2) * OneSecond, Tolerance);
    }
}

// One visit meets all the tree states: friend 0's tree is ripe (2), friend 2's is thirsty (0), the
// others are growing (1). The due times show what follows each: ten minutes after a shake, a day
// after watering, and a minute past ripening for a growing tree.
TEST(Neighbours, ShakesRipeTreesWatersThirstyOnesAndWaitsForTheRest)
{
    GameWorld w;
    const qint64 now = w.simNowMs();
    w.city([now](sim::City& c, sim::Player&) {
        int i = 0;
        for (sim::Neighbour& n : c.neighbours) {
            if (n.relation != 1)
                continue;
            const int minutes = i == 1 ? 60 : 300;
            n.tree = i == 0 ? sim::MoneyTree{2, now, 0, false}
                   : i == 2 ? sim::MoneyTree{0, now, 0, false}
                            : sim::MoneyTree{1, now, now + minutes * sim::kMinuteMs, false};
            // Counts friends only, as other relations are skipped above, so i matches the indexes
            // of treeAt.
            ++i;
        }
    });
    const QStringList fids = Fids(w, 1);

    TendOthersMoneyTrees(w.p, w.R, 1);

    EXPECT_EQ(w.bodiesWith("eventID=18&"), QStringList{OtherFarm(18, fids[0], 1)});
    EXPECT_EQ(w.bodiesWith("eventID=17&"), QStringList{OtherFarm(17, fids[2], 1)});
    EXPECT_EQ(w.log().mid(0, 2), (QStringList{"收好友摇钱树【张飞燕】：获得铜币200", "给好友浇水【马孟起】：浇水成功"}));
    EXPECT_TRUE(w.log().contains("获得木材1500"));   // after a shake the use list runs
    const RelationList& f = w.role.friends;
    const double t = w.p.clock->now();
    // This mark makes the second call below put the tree off without reading the farm.
    EXPECT_EQ(f.treeShaken[0], 1);
    EXPECT_NEAR(f.treeAt[0], t + 10 * OneMinute, Tolerance);
    EXPECT_NEAR(f.treeAt[1], t + 61 * OneMinute, Tolerance);
    EXPECT_NEAR(f.treeAt[2], t + 1, Tolerance);
    EXPECT_NEAR(f.treeAt[3], t + 301 * OneMinute, Tolerance);
    EXPECT_EQ(f.nextTreeIndex, 0);

    // Ten minutes on, the shaken tree is only put off; nobody is asked.
    w.tp.clock.advanceMs(11 * 60 * 1000);
    w.clearRecords();
    TendOthersMoneyTrees(w.p, w.R, 1);
    EXPECT_EQ(w.bodies(), QStringList{"serverType=farm&eventID=13&relation=1"});
    EXPECT_NEAR(w.role.friends.NextTreeAt, w.p.clock->now() + 20 * OneMinute, Tolerance);
}

// Trees shaken a few seconds apart are looked at again together, not each in a visit of its own.
TEST(Neighbours, ShakenTreesDueWithinAMinuteArePutOffTogether)
{
    GameWorld w;
    const qint64 now = w.simNowMs();
    const int friends = w.city([now](sim::City& c, sim::Player&) {
        int n = 0;
        for (sim::Neighbour& neighbour : c.neighbours)
            if (neighbour.relation == 1) {
                neighbour.tree = sim::MoneyTree{1, now, now + 300 * sim::kMinuteMs, false};   // growing: nothing to water
                ++n;
            }
        return n;
    });
    ASSERT_GE(friends, 2);
    RelationList& f = w.role.friends;
    const double t = w.p.clock->now();
    // Fills the list by hand as an earlier call would leave it. The count has to equal the number
    // of friends in the city, or the list would be read afresh and these times lost, and each
    // vector needs one entry per friend.
    f = RelationList{};
    f.count = qint16(friends);
    f.stealAt.assign(size_t(friends), t + 1);
    f.treeAt.assign(size_t(friends), t + 1);
    f.fid.assign(size_t(friends), QString());
    f.name.assign(size_t(friends), QString());
    f.treeShaken.assign(size_t(friends), 0);
    f.treeShaken[0] = f.treeShaken[1] = 1;
    // Friend 0 is due already and friend 1 in five seconds; the rest wait a day. Handled one by
    // one, friend 1 would still be due at t plus five seconds after this call.
    f.treeAt[0] = t - OneSecond;
    f.treeAt[1] = t + 5 * OneSecond;
    f.NextTreeAt = f.treeAt[0];

    TendOthersMoneyTrees(w.p, w.R, 1);
    EXPECT_EQ(w.bodies(), QStringList{"serverType=farm&eventID=13&relation=1"});
    EXPECT_NEAR(f.treeAt[1], t + 20 * OneMinute, Tolerance);
    EXPECT_NEAR(f.NextTreeAt, t + 20 * OneMinute, Tolerance);
}

// A day after they were watered together, every friend's tree is due at once: one visit looks
// at them all.
TEST(Neighbours, TreesDueTogetherAreLookedAtInOneVisit)
{
    GameWorld w;
    const qint64 now = w.simNowMs();
    const QStringList fids = w.city([now](sim::City& c, sim::Player&) {
        QStringList growing;
        for (sim::Neighbour& neighbour : c.neighbours)
            if (neighbour.relation == 1) {
                neighbour.tree = sim::MoneyTree{1, now, now + 300 * sim::kMinuteMs, false};
                growing << neighbour.fid;
            }
        return growing;
    });
    ASSERT_GE(fids.size(), 3);
    RelationList& f = w.role.friends;
    const double t = w.p.clock->now();
    const auto n = size_t(fids.size());
    f = RelationList{};
    f.count = qint16(n);
    f.stealAt.assign(n, t + 1);
    // All trees are a second overdue and none is marked as shaken, so here each farm has to be
    // read.
    f.treeAt.assign(n, t - OneSecond);
    f.fid.assign(n, QString());
    f.name.assign(n, QString());
    f.treeShaken.assign(n, 0);
    f.NextTreeAt = t - OneSecond;

    TendOthersMoneyTrees(w.p, w.R, 1);
    EXPECT_EQ(w.bodiesWith("serverType=farm&eventID=1&").size(), fids.size());
    EXPECT_NEAR(f.NextTreeAt, t + 301 * OneMinute, Tolerance);
}

TEST(Neighbours, AShakeRefusedForLackOfActionPointsIsTriedAgain)
{
    GameWorld w;
    const qint64 now = w.simNowMs();
    w.city([now](sim::City& c, sim::Player& p) {
        // One action point is too few for a shake. Neighbour 0 is the first friend, hence index 0
        // below.
        p.execution = 1;
        c.neighbours[0].tree = sim::MoneyTree{2, now, 0, false};
    });
    TendOthersMoneyTrees(w.p, w.R, 1);
    // Left unmarked, the tree is tried again when it falls due; a mark would have it put off
    // unread.
    EXPECT_EQ(w.role.friends.treeShaken[0], 0);
    EXPECT_EQ(w.bodiesWith("eventID=18&").size(), 1);
    EXPECT_TRUE(w.log().filter("收好友").isEmpty());   // a refused shake is not logged
    EXPECT_NEAR(w.role.friends.treeAt[0], w.p.clock->now() + 10 * OneMinute, Tolerance);
}

TEST(Neighbours, NoFriendsComesBackInAnHour)
{
    GameWorld w;
    // The scripted request names no relation, so this empty list answers both the friends' and the
    // enemies' call.
    w.script("serverType=farm&eventID=13", Ok(R"("block":[])"));
    TendOthersMoneyTrees(w.p, w.R, 1);
    StealResources(w.p, w.R, 2);
    EXPECT_EQ(w.log(), (QStringList{"好友未发现", "仇人未发现"}));
    EXPECT_NEAR(w.role.friends.NextTreeAt, w.p.clock->now() + 1.0 / 24, Tolerance);
    EXPECT_NEAR(w.role.enemies.NextStealAt, w.p.clock->now() + 1.0 / 24, Tolerance);
}

TEST(Visits, VisitsFriendsAndClaimsTheRewardTiers)
{
    GameWorld w;
    // A server day that began six hours ago: the next starts in 18 hours, and the visits are due
    // ten minutes into it.
    w.role.ServerDayStart = w.p.clock->now() - 0.25;
    EXPECT_TRUE(VisitFriendCities(w.p, w.R));
    EXPECT_EQ(w.bodiesWith("hufang&eventID=1&").size(), 6);
    EXPECT_EQ(w.bodiesWith("hufang&eventID=5&"), QStringList{"serverType=hufang&eventID=5&hufangID=0"});
    EXPECT_EQ(w.log(), QStringList{"好友互访【铜币*500】：领取成功"});
    EXPECT_DOUBLE_EQ(w.role.VisitDue, w.role.ServerDayStart + 1 + 10 * OneMinute);

    // Without a known server day, the next local day stands in.
    w.role.ServerDayStart = 0;
    EXPECT_TRUE(VisitFriendCities(w.p, w.R));
    EXPECT_DOUBLE_EQ(w.role.VisitDue, std::floor(w.p.clock->now()) + 1 + 10 * OneMinute);
}

TEST(Visits, ClaimsOnlyTheTiersReachedAndRetriesARefusal)
{
    GameWorld w;
    // All three tiers have isChange 1, yet 14 visits reach only the first two, so no claim goes
    // out for hufangID 2.
    w.script("serverType=hufang&eventID=3",
             Ok(R"("block":{"todayVisitNum":14,"list":[{"isChange":1,"jiangliInfo":"铜币","value":500},)"
                R"({"isChange":1,"jiangliInfo":"粮食","value":1000},{"isChange":1,"jiangliInfo":"回生丹","value":1}]})"));
    w.script("serverType=hufang&eventID=5&hufangID=1", Refused("奖励还不能领取"));
    w.script("serverType=hufang&eventID=5&hufangID=0", Ok(R"("message":"领取成功")"));
    EXPECT_TRUE(VisitFriendCities(w.p, w.R));
    EXPECT_EQ(w.bodiesWith("hufang&eventID=5&").size(), 2);
    EXPECT_EQ(w.log(), (QStringList{"好友互访【铜币*500】：领取成功", "好友互访【粮食*1000】：奖励还不能领取"}));
    // One refused claim brings the task back in 30 minutes instead of the next day, although tier
    // 0 was paid.
    EXPECT_NEAR(w.role.VisitDue, w.p.clock->now() + 30 * OneMinute, Tolerance);
}

TEST(Visits, AnErrorEndsTheVisitsAndKeepsTheDueTime)
{
    GameWorld w;
    // A recognisable value, to show that a reply that is not JSON leaves the due time untouched.
    w.role.VisitDue = 123;
    w.script("serverType=hufang&eventID=3", "{not json}");
    EXPECT_FALSE(VisitFriendCities(w.p, w.R));
    EXPECT_EQ(w.role.VisitDue, 123);
}

}  // namespace
