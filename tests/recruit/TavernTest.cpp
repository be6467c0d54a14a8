// Tavern recruitment on the wire, against the simulated tavern.
#include "support/GameWorld.h"
#include "support/SimRoles.h"

#include "ground/Dates.h"
#include "recruit/RecruitSchedule.h"
#include "recruit/Tavern.h"
#include "recruit/TavernRules.h"
#include "session/SessionKeeper.h"

#include <gtest/gtest.h>

namespace {

// Drives recruitment against a simulated tavern and compares the requests sent, the log, the role
// record and what the simulated player owns afterwards. The helpers first put the offers, roster,
// items and yuanbao into a known state, and only then does a test start a run. Most tests use a
// GameWorld with one role; the Padding fixture logs in two, so that the number in front of each
// request tells whose session carried it. Loops that reuse one world clear its records before each
// case, or the counts of earlier cases would add up.
struct OfferSpec {
    const char* id;
    const char* quality;
    int star = 0;
    int arm = 0;
    bool recruited = false;
};

// The player's tavern offers exactly these (named 将<id>), and renews itself only in a day.
void SetOffers(sim::World& world, const sim::Player& player, const std::vector<OfferSpec>& offers)
{
    // A reference into the world: changing it changes the tavern that the simulated server answers
    // from.
    sim::Tavern& t = world.taverns().of(world, player);
    t.offers.clear();
    for (const OfferSpec& o : offers)
        t.offers.push_back({QString::fromLatin1(o.id), QStringLiteral("将") + QString::fromLatin1(o.id), o.arm,
                            QString::fromUtf8(o.quality), o.star, o.recruited});
    // A free refresh that falls due replaces the offers at the next read, as
    // TheOfferRenewsItselfAtTheFreeRefresh shows. Putting it 24 hours ahead on the server's clock
    // keeps the listed offers in place.
    t.freeRefreshAt = sim::NowMs(world) + 24 * sim::kHourMs;
}
// Serves the single role of a GameWorld. The Padding fixture calls SetOffers itself, as it has to
// choose between two players.
void Offer(GameWorld& w, const std::vector<OfferSpec>& offers)
{
    w.world([&offers](sim::World& world, sim::Player& player) { SetOffers(world, player, offers); });
}
// The roster holds as many generals as it can.
void FillRoster(GameWorld& w)
{
    w.world([](sim::World& world, sim::Player& p) {
        sim::Army& army = world.armies().army(world, p);
        // Lowers the limit to the present size instead of adding generals, so the roster itself is
        // unchanged.
        army.maxGenerals = static_cast<int>(army.generals.size());
    });
}
// Exactly `count` of the item in the backpack, and that much yuanbao.
void Give(GameWorld& w, const char* item, int count, qint64 yuanbao)
{
    w.city([&](sim::City& c, sim::Player& p) {
        const QString name = QString::fromUtf8(item);
        // What the city already holds is removed first, which makes the count exact; with a count
        // of 0 nothing is given back. The items belong to the city, the yuanbao to the player.
        c.removeUnits(name, c.countOf(name));
        if (count > 0)
            c.give(name, count);
        p.yuanbao = yuanbao;
    });
}
QStringList SimGenerals(GameWorld& w)
{
    return w.world([](sim::World& world, sim::Player& p) {
        QStringList names;
        for (const sim::General& g : world.armies().army(world, p).generals)
            names << g.name;
        return names;
    });
}
// Counts in the simulated city rather than in the role record, so it shows what the server really
// took or gave.
int Scrolls(GameWorld& w)
{
    return w.city([](sim::City& c, sim::Player&) { return c.countOf(QStringLiteral("招贤书")); });
}

TEST(Tavern, RecruitsTheWantedGeneralsGoodOnesWithTheirItem)
{
    GameWorld w;
    // 7004 is already recruited and must be passed over, although its quality would do. 7005 is
    // neither requested nor named as the best quality in the log.
    Offer(w, {{"7001", "普通"}, {"7002", "精良"}, {"7003", "传说", 3}, {"7004", "史诗", 0, 0, true}, {"7005", "神将"}});
    Give(w, "招贤书", 0, 50);
    const int before = SimGenerals(w).size();

    // The wanted quality 1 is met at the first look, so none of the 5 allowed refreshes is used.
    // The result 8 is the number of 传说3星, the quality the log names as the highest.
    EXPECT_EQ(AutoRecruit(w.p, w.R, 1, 5, false, QString()), 8);

    // The 普通 general is asked for by id alone; the 精良 and 传说 ones also name the shop item that the
    // recruitment takes.
    EXPECT_EQ(w.bodies(), (QStringList{"serverType=jiuguan&eventID=1", "serverType=jiuguan&eventID=3&officerID=7001",
                                       "serverType=jiuguan&eventID=3&officerID=7002&shopType=0&goodsIndex=2",
                                       "serverType=jiuguan&eventID=3&officerID=7003&shopType=0&goodsIndex=2"}));
    // The three lines skipped are the answers to the three recruit requests, one line each.
    EXPECT_EQ(w.log().mid(3), (QStringList{"自动刷将：第0次刷将，最高武将资质：传说3星",
                                           "刷到武将：将7001[普通   ]；将7002[精良   ]；将7003[传说3星]；     本次刷将共使用招贤： 0 个"}));
    EXPECT_EQ(SimGenerals(w).size(), before + 3);
    EXPECT_EQ(w.city([](sim::City&, sim::Player& p) { return p.yuanbao; }), 50 - 2 * 20);   // two 求贤令 bought
    // Times are counted in days, so the 1 is the 24 hours set by SetOffers and the two seconds are
    // a margin after the refresh.
    EXPECT_NEAR(w.role.nextFreeTavernRefresh, w.p.clock->now() + 1 + 2 * OneSecond, 5 * OneSecond);
}

TEST(Tavern, ARefusedRecruitIsNotReportedAndTheGeneralStays)
{
    GameWorld w;
    // 精良 needs an item that costs 20 yuanbao, 优秀 needs none. With 5 yuanbao the first is refused
    // and the second still succeeds, so one refusal does not end the round of recruits.
    Offer(w, {{"7001", "精良"}, {"7002", "优秀"}});
    Give(w, "招贤书", 0, 5);   // not enough for the 求贤令

    AutoRecruit(w.p, w.R, 2, 0, false, QString());

    EXPECT_EQ(w.log(), (QStringList{"自动刷将：求贤令不足", "自动刷将：招募成功", "自动刷将：第0次刷将，最高武将资质：精良",
                                    "刷到武将：将7002[优秀   ]；     本次刷将共使用招贤： 0 个"}));
    w.world([](sim::World& world, sim::Player& p) {
        // Asks the simulated tavern itself, since the log alone would not prove that the general
        // is still on offer.
        EXPECT_FALSE(world.taverns().of(world, p).offer(QStringLiteral("7001"))->recruited);
    });
}

TEST(Tavern, RefreshesOnlyWhileScrollsAndTheCountAllow)
{
    GameWorld w;
    // With 2 scrolls and 5 refreshes allowed, both scrolls go, a purchase is tried without
    // yuanbao, and the tavern is read a second time. With 5 scrolls and 3 refreshes the count ends
    // the run first, so no purchase is tried and one read is enough.
    struct Case {
        int scrolls, remaining;
        bool buy;
        int refreshes;
        int tavernReads;   // besides the refreshes: a second one after a purchase was tried
    } cases[] = {{2, 5, true, 2, 2}, {5, 3, true, 3, 1}, {0, 5, true, 0, 2}, {0, 5, false, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scrolls << " scrolls, " << c.remaining << " refreshes");
        w.clearRecords();
        // The cases share one world, so the offer is set anew each time; the first log line
        // expected below names 普通.
        Offer(w, {{"7001", "普通"}});
        Give(w, "招贤书", c.scrolls, 0);   // and no yuanbao to buy more

        AutoRecruit(w.p, w.R, 11, c.remaining, c.buy, QStringLiteral("[甲]"));   // nothing is ever good enough

        EXPECT_EQ(w.bodiesWith("operateName=jiuguan").size(), c.refreshes);
        EXPECT_EQ(w.bodies().count(QStringLiteral("serverType=jiuguan&eventID=1")), c.tavernReads);
        EXPECT_TRUE(w.bodiesWith("serverType=shop").isEmpty());
        EXPECT_EQ(Scrolls(w), c.scrolls - c.refreshes);
        const QStringList log = w.log();
        // One line for the first look, one for each refresh and the closing line: two refreshes
        // make four lines.
        ASSERT_EQ(log.size(), c.refreshes + 2);
        EXPECT_TRUE(log.first().startsWith(QStringLiteral("[甲]自动刷将：第0次刷将，最高武将资质：普通")));
        EXPECT_EQ(log.last(), QStringLiteral("[甲]未刷到武将，本次刷将共使用招贤： %1 个").arg(c.refreshes));
    }
}

TEST(Tavern, BuysScrollsByPackPriceAndYuanbao)
{
    GameWorld w;
    // A large pack costs 1200 here and holds 300 scrolls; it is taken only if at least 300
    // refreshes remain and the yuanbao cover it. Otherwise a small pack of 40 is bought for 180,
    // and below that singles at 5 each, ten at most: 170 yuanbao buy ten singles, 3 buy nothing.
    struct Case {
        qint16 packPrice;
        qint64 yuanbao;
        int remaining;
        const char* purchase;   // empty: nothing bought
        int scrollsBought;
    } cases[] = {
        {1200, 1300, 300, "shopType=0&goodsIndex=0&num=1", 300},
        {1200, 1300, 299, "shopType=0&goodsIndex=1&num=1", 40},
        {0, 1300, 300, "shopType=0&goodsIndex=1&num=1", 40},
        {0, 170, 300, "shopType=1&goodsIndex=0&num=10", 10},
        {0, 3, 300, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.purchase);
        w.clearRecords();
        Offer(w, {{"7001", "普通"}});
        Give(w, "招贤书", 0, c.yuanbao);
        // Set directly because TavernStatus, which notes the price, is not called here. A price of
        // 0 means that no large pack is on sale.
        w.role.scrollPackPrice = c.packPrice;
        // The refresh brings the wanted general, so the run ends after one scroll.
        w.script("operateName=jiuguan", Ok(R"("yuanbao":0,"block":{"daojuNum":0,"wj":[{"id":"9","name":"甘宁","arm":"弓兵将",)"
                                          R"("qualification":"史诗","offStar":"0","jiuguanOfficerClient":{"isZhaomu":0,)"
                                          R"("daojuClient":{"shopType":0,"goodsIndex":2}}}]})"),
                 1);
        // General 9 exists only in the scripted refresh, so the answer to its recruitment has to
        // be scripted too.
        w.script("officerID=9&", Ok(R"("message":"招募成功")"), 1);

        AutoRecruit(w.p, w.R, 4, c.remaining, true, QString());

        const QStringList bought = w.bodiesWith("serverType=shop&eventID=3");
        EXPECT_EQ(bought, *c.purchase ? QStringList{QStringLiteral("serverType=shop&eventID=3&") + QString::fromLatin1(c.purchase)}
                                      : QStringList{});
        // The scripted refresh does not reach the simulated tavern, so no scroll is taken there
        // and the full purchase remains: 300, not 299.
        EXPECT_EQ(Scrolls(w), c.scrollsBought);
        // Without a purchase there is no scroll, and so no refresh.
        EXPECT_EQ(w.bodiesWith("operateName=jiuguan").size(), *c.purchase ? 1 : 0);
    }
}

TEST(Tavern, TheOfferRenewsItselfAtTheFreeRefresh)
{
    GameWorld w;
    Offer(w, {{"7001", "普通"}});
    AutoRecruit(w.p, w.R, 11, 0, false, QString());
    EXPECT_NEAR(w.role.nextFreeTavernRefresh, w.p.clock->now() + 1 + 2 * OneSecond, 5 * OneSecond);

    // One second past the free refresh that Offer put 24 hours ahead.
    w.shiftSimClock(24 * 3600 + 1);
    w.clearRecords();
    AutoRecruit(w.p, w.R, 11, 0, false, QString());
    // The next refresh comes two hours after the last one fell due. One second of that has already
    // passed, hence the subtraction; the two seconds added are the usual margin.
    EXPECT_NEAR(w.role.nextFreeTavernRefresh, w.p.clock->now() + 2.0 / 24 - OneSecond + 2 * OneSecond, 5 * OneSecond);
    w.world([](sim::World& world, sim::Player& p) {
        const sim::Tavern& t = world.taverns().of(world, p);
        // The new offers are not listed by the test, so only their least number and a changed
        // first id are checked.
        EXPECT_GE(t.offers.size(), 3u);
        EXPECT_NE(t.offers.front().id, QStringLiteral("7001"));
    });
}

// A free refresh the game puts at 0 is looked for again in a minute, not at every turn.
TEST(Tavern, AFreeRefreshAtZeroWaitsAMinute)
{
    GameWorld w;
    // A scripted answer, because SetOffers puts the refresh a day ahead and could not give a 0
    // here.
    w.script("serverType=jiuguan&eventID=1", Ok(R"("yuanbao":0,"block":{"daojuNum":0,"nextRefshTime":0,"wj":[]})"));
    AutoRecruit(w.p, w.R, 11, 0, false, QString());
    // The tolerance of one second is small enough to tell the minute's wait from a refresh that is
    // due at once.
    EXPECT_NEAR(w.role.nextFreeTavernRefresh, w.p.clock->now() + OneMinute + 2 * OneSecond, OneSecond);
}

TEST(Tavern, StatusNotesTheTavernThePackPriceAndTheBudget)
{
    GameWorld w;
    Give(w, "招贤书", 7, 2000);
    const int level = w.city([](sim::City& c, sim::Player&) { return sim::TavernLevel(c); });

    TavernStatus(w.p, w.R);

    EXPECT_EQ(w.bodies(), (QStringList{"serverType=jiuguan&eventID=1", "serverType=shop&eventID=1"}));
    EXPECT_EQ(w.role.recruitScrolls, 7);
    EXPECT_EQ(w.role.tavernYuanbao, 2000);
    EXPECT_EQ(w.role.tavernLevel, level);
    EXPECT_EQ(w.role.scrollPackPrice, 1200);
    // 2000 yuanbao buy one large pack for 1200, then four small packs for 720, and the last 80 buy
    // 16 singles. With the 7 scrolls in hand that makes 483.
    EXPECT_EQ(w.role.recruitmentsPossible, 7 + 300 + 4 * 40 + 16);
    // The cells follow the largest pack that can be paid, not the total: 30 for a large pack,
    // where a small one needs 4 and singles need 1.
    EXPECT_EQ(w.role.scrollPurchaseCells, 30);
}

TEST(Tavern, RecruitsByArmUpToTheLimitWithoutSpendingItems)
{
    // The five generals already there count towards the limit. Limit 7 is reached after two
    // recruits, before 7005 comes up; limit 0 falls back to the maximum of eight; with limit 20
    // the offers run out at eight generals, so the result is false.
    struct Case {
        int limit;
        QStringList recruits;
        bool full;
    } cases[] = {
        {7, {"7001", "7003"}, true},              // five generals already: two more
        {0, {"7001", "7003", "7006"}, true},      // the tavern's maximum, eight
        {20, {"7001", "7003", "7006"}, false},    // the good 骑兵将 7005 takes an item: refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        GameWorld w;
        // 7002 is of another arm and 7004 is already recruited, so neither may be requested.
        Offer(w, {{"7001", "普通", 0, 2}, {"7002", "普通", 0, 0}, {"7003", "优秀", 0, 2}, {"7004", "普通", 0, 2, true},
                  {"7005", "史诗", 0, 2}, {"7006", "普通", 0, 2}});
        // The yuanbao would pay for the item that 7005 takes, so its refusal shows that this run
        // does not buy one.
        Give(w, "求贤令", 0, 500);

        EXPECT_EQ(RecruitByArm(w.p, w.R, QStringLiteral("骑兵将"), c.limit), c.full);

        QStringList sent;
        // Keeps everything after the third "=". An item named in the request would show up behind
        // the id and fail the comparison, so this also proves that none was named.
        for (const QString& body : w.bodiesWith("jiuguan&eventID=3"))
            sent << body.section(u'=', 3);
        QStringList expected = c.recruits;
        // 7005 is asked for and refused, so it belongs to the requests but not to the recruits.
        // With limit 7 the run ends before it.
        if (c.limit != 7)
            expected.insert(2, QStringLiteral("7005"));
        EXPECT_EQ(sent, expected);
        EXPECT_EQ(w.bodies().last(), QStringLiteral("serverType=junshi&eventID=1"));   // the roster read again
        // The count comes from the roster read after the recruits, and the refused 7005 is not in
        // it.
        EXPECT_EQ(w.role.generalCount, 5 + c.recruits.size());
        EXPECT_EQ(w.city([](sim::City&, sim::Player& p) { return p.yuanbao; }), 500);
    }
}

TEST(Tavern, RunsTheActiveSettings)
{
    // The part before the first comma decides whether the run is a timed slot. Without a time the
    // tavern is only looked at and no run is noted; with "12:30" two scrolls are spent, since
    // nothing reaches quality 11; an empty text sends no request.
    struct Case {
        const char* settings;
        bool recorded;       // a timed slot notes its run
        int refreshes;
    } cases[] = {{",0,6,0", false, 0}, {"12:30,2,11,0", true, 2}, {"", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        GameWorld w;
        Offer(w, {{"7001", "普通"}});
        Give(w, "招贤书", 5, 0);
        w.role.RecruitState = QString::fromUtf8(c.settings);

        RunRecruitment(w.p, w.R);

        EXPECT_EQ(w.role.lastRecruitmentRun != 0, c.recorded);
        EXPECT_EQ(w.bodiesWith("operateName=jiuguan").size(), c.refreshes);
        EXPECT_EQ(w.bodies().isEmpty(), !*c.settings);
    }
}

// The role marked as its own small account would spend its own scrolls padding: it is passed
// over, and the slot counts as run.
TEST(Tavern, TheRoleIsNeverItsOwnPaddingAccount)
{
    GameWorld w;
    Offer(w, {{"7001", "史诗"}, {"7002", "普通"}});
    Give(w, "招贤书", 5, 100);
    // One mark per role, in role order, so this single "1" marks the very role that is running.
    w.role.AutoShuaJiangLitleStr = QStringLiteral("1");
    w.role.RecruitState = QStringLiteral("12:30,0,1,0,4,7");

    RunRecruitment(w.p, w.R);

    // The role's own recruitment does not take place either, although 7001 and 7002 would both
    // satisfy the wanted quality 1.
    EXPECT_TRUE(w.bodiesWith("jiuguan").isEmpty());
    EXPECT_EQ(w.log(), QStringList{"[小号垫招]不能用本帐号垫招，跳过"});
    EXPECT_EQ(Scrolls(w), 5);
    EXPECT_EQ(w.role.lastRecruitmentRun, w.p.clock->now());
}

// A full roster takes no general: a wanted one on offer ends the run (the refusal logged, the
// general left in the tavern), and no scroll is spent, nor bought, to refresh for another.
TEST(Tavern, AFullRosterEndsTheRunWithoutRefreshing)
{
    // 史诗 meets the wanted quality 4, so the recruit is tried and refused; 普通 does not, so the run
    // stops on the full roster alone. The two ways out have different closing lines.
    struct Case {
        const char* quality;
        const char* last;
    } cases[] = {
        {"史诗", "刷到的武将未能招募，停止刷将，本次刷将共使用招贤： 0 个"},
        {"普通", "武将数量已达上限，停止刷将，本次刷将共使用招贤： 0 个"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        GameWorld w;
        Offer(w, {{"7001", c.quality}});
        // Scrolls, yuanbao, permission to buy and 20 refreshes are all there, so only the full
        // roster can be what stops the run.
        Give(w, "招贤书", 5, 2000);
        FillRoster(w);

        AutoRecruit(w.p, w.R, 4, 20, true, QString());

        EXPECT_TRUE(w.bodiesWith("operateName=jiuguan").isEmpty());
        EXPECT_TRUE(w.bodiesWith("serverType=shop").isEmpty());
        EXPECT_EQ(Scrolls(w), 5);
        EXPECT_EQ(w.log().last(), QString::fromUtf8(c.last));
        EXPECT_FALSE(w.log().join(u'\n').contains(QStringLiteral("刷到武将：")));
    }
    GameWorld w;   // the refusal is the game's
    Offer(w, {{"7001", "史诗"}});
    FillRoster(w);
    AutoRecruit(w.p, w.R, 4, 20, true, QString());
    EXPECT_EQ(w.log().first(), QStringLiteral("自动刷将：武将数量已达上限"));
}

// ---- with a small account beside the role --------------------------------------------------

struct Padding : ::testing::Test {
    Padding()
    {
        // The order of adding gives the numbers: the main role becomes 1, the small account 2, and
        // these stand before each request and log line.
        main = w.addRole(QStringLiteral("s1"), QStringLiteral("主"));
        small = w.addRole(QStringLiteral("s1"), QStringLiteral("小"));
        for (int r : {small, main})
            EnsureLogin(w.p, static_cast<quint8>(r));
        RoleRecord& m = w.p.role(main);
        // A quarter of a day back, so the server's day is known and stands at 6:00.
        m.ServerDayStart = w.p.clock->now() - 0.25;
        // The second character marks role 2 as the small account; the main role stays unmarked, as
        // it may not pad for itself.
        m.AutoShuaJiangLitleStr = QStringLiteral("01");
        // No refreshes, wanted quality 1, no purchase; padding starts the main role at quality 4
        // and stops at 7.
        m.RecruitState = QStringLiteral("12:30,0,1,0,4,7");
        // Drops the login requests, so the tests see only what their own run sends.
        w.clearRecords();
    }
    // The role's tavern offers exactly these, and it holds that many scrolls.
    void offer(int role, const std::vector<OfferSpec>& offers, int scrolls)
    {
        // This is a copy. The live player has to be looked up by id inside the world, or the
        // changes would be lost.
        const sim::Player player = w.player(role);
        w.server.withWorld([&](sim::World& world) {
            sim::Player& p = *world.playerById(player.serverId, player.id);
            SetOffers(world, p, offers);
            sim::City& c = world.economy().city(world, p);
            c.removeUnits(ScrollName, c.countOf(ScrollName));
            if (scrolls > 0)
                c.give(ScrollName, scrolls);
        });
    }
    SimRoles w;
    int main = 0;
    int small = 0;
};

TEST_F(Padding, TheMainRoleRecruitsOnceASmallAccountDrewTheStartQuality)
{
    // 史诗 is quality 4, the start quality, and already there at the first look. Neither role has a
    // scroll, so no refresh can play a part.
    offer(small, {{"7001", "史诗"}}, 0);
    offer(main, {{"7101", "普通"}}, 0);
    RunRecruitment(w.p, static_cast<quint8>(main));
    EXPECT_EQ(w.requests(QStringLiteral("jiuguan&eventID=3")),
              (QStringList{"2:serverType=jiuguan&eventID=3&officerID=7001&shopType=0&goodsIndex=2",
                           "1:serverType=jiuguan&eventID=3&officerID=7101"}));
    EXPECT_TRUE(w.log().contains(QStringLiteral("2 [小号垫招]自动刷将：第0次刷将，最高武将资质：史诗")));
    EXPECT_NE(w.p.role(main).lastRecruitmentRun, 0);
}

// The padding ended on the small account (it drew the stop quality); the main role's own run
// that follows at once (its free refresh is due) goes out in its own session.
TEST_F(Padding, TheMainRolesNextRunGoesOutInItsOwnSession)
{
    // 传说2星 is quality 7, the stop quality, so the padding ends without a slot run on the main
    // role.
    offer(small, {{"7001", "传说", 2}}, 0);
    // The slot's wanted quality 1 would take this general, as the test before shows. That it is
    // not requested proves that the main role's read belongs to the free refresh and not to the
    // slot.
    offer(main, {{"7101", "普通"}}, 0);
    RunRecruitmentTask(w.p, static_cast<quint8>(main));
    const QStringList reads = w.requests(QStringLiteral("serverType=jiuguan&eventID=1"));
    // An assertion that ends the test, because the elements are indexed below.
    ASSERT_EQ(reads.size(), 3) << reads.join(u'\n').toStdString();
    EXPECT_EQ(reads.mid(0, 2), QStringList(2, QStringLiteral("2:serverType=jiuguan&eventID=1")));
    EXPECT_EQ(reads[2], QStringLiteral("1:serverType=jiuguan&eventID=1"));
    // The small account keeps what it drew; the main role's free look recruits nothing below 传说1星.
    EXPECT_EQ(w.requests(QStringLiteral("jiuguan&eventID=3")),
              QStringList{"2:serverType=jiuguan&eventID=3&officerID=7001&shopType=0&goodsIndex=2"});
}

}  // namespace
