// The day's rewards against the simulated world: lottery, gift bags, liveness chests, national
// war, VIP gift and holiday quests.
#include "SocialWorld.h"

#include "social/DailyRewards.h"

#include "ground/Dates.h"

#include <gtest/gtest.h>

namespace {

// Runs CollectDailyRewards against a simulated server whose counters are set beforehand, and
// checks the claims sent, the log and the time of the next run. A run works through lottery, gift
// bags, liveness chests, war awards, VIP gift and holiday quests in that order. DailyDue sums up
// how it went: the next server day when the claims are settled, or half an hour when a loop was
// refused or reached its bound. Scripted answers replace the simulated ones where a test needs a
// refusal or a counter that does not fall.
constexpr double Tolerance = 3 * OneSecond;

struct DailyRewardsTest : ::testing::Test {
    // Six hours into the server day, the next regular run is about 18 hours away, clearly apart
    // from the half-hour retry.
    DailyRewardsTest() { w.role.ServerDayStart = w.p.clock->now() - 0.25; }

    // The day's counters as a test wants them.
    void arrange(int draws, int bags, int liveness, int warAwards, int vip)
    {
        // The parameters are captured by value and written to the server's side; the role learns
        // of them only through the answers to its requests.
        Life(w, [=, this](sim::SocialLife& l, sim::City& c, sim::Player&) {
            l.drawsLeft = draws;
            l.bagsLeft = bags;
            l.livenessYesterday = liveness;
            // Zero awards also means that no war was held, which changes the shape of the war
            // answer.
            l.warHeld = warAwards > 0;
            l.warAwards = warAwards;
            c.vipLevel = vip;
            const qint64 now = w.simNowMs();
            // Quest 701 ended a minute ago and can be claimed for 10; 702 runs for another hour
            // and must be left alone.
            l.holidayQuests = {{QStringLiteral("701"), 10, now - sim::kMinuteMs}, {QStringLiteral("702"), 20, now + sim::kHourMs}};
        });
    }
    double nextRun() const { return w.role.ServerDayStart + 1 + 10 * OneMinute; }
    double inHalfAnHour() const { return w.p.clock->now() + 30 * OneMinute; }

    GameWorld w;
};

TEST_F(DailyRewardsTest, CollectsEverythingInItsOrder)
{
    arrange(2, 1, 400, 2, 2);
    CollectDailyRewards(w.p, w.R);

    const QStringList log = w.log();
    // Two draws, one bag, two chests, two war awards, one VIP gift and one quest make nine lines.
    // It has to be an ASSERT because the lines are then read by index.
    ASSERT_EQ(log.size(), 2 + 1 + 2 + 2 + 1 + 1) << log.join(u'\n').toStdString();
    for (int i : {0, 1})
        EXPECT_TRUE(log[i].startsWith("每日抽奖： ") && log[i].contains(u'*')) << log[i].toStdString();
    EXPECT_TRUE(log[2].startsWith("锦囊豪礼：获得 ")) << log[2].toStdString();
    // Yesterday's 400 reach the silver and the copper chest, not the gold one.
    EXPECT_EQ(log[3], "活跃度[银宝箱]： 获得2级矿石箱*1");
    EXPECT_EQ(log[4], "活跃度[铜宝箱]： 获得1级木材箱*1");
    EXPECT_EQ(log[5], "国战领奖：领奖成功，奖励已发到邮箱");
    EXPECT_EQ(log[6], "国战领奖：领奖成功，奖励已发到邮箱");
    EXPECT_EQ(log[7], "VIP领奖[回生丹*2，赠送令*1]：领取成功");
    EXPECT_EQ(log[8], "完成元宝任务【元宝*10】：领取成功，获得元宝10");   // the second one is still running
    EXPECT_EQ(w.bodiesWith("task&eventID=3&"), QStringList{"serverType=task&eventID=3&taskID=701&taskType=4"});

    const QStringList opened = w.bodiesWith("liveness&eventID=2");
    // The higher chest is opened first, silver before copper.
    EXPECT_EQ(opened, (QStringList{"serverType=liveness&eventID=2&aid=102", "serverType=liveness&eventID=2&aid=101"}));
    EXPECT_EQ(w.bodiesWith("guodu&eventID=14").size(), 2);
    EXPECT_EQ(w.bodiesWith("huodong&shujuID=").size(), 2);
    // The war awards arrive by mail, and the mail task is due again ten seconds after the run.
    EXPECT_NEAR(w.role.MailDue, w.p.clock->now() + 10 * OneSecond, Tolerance);
    EXPECT_DOUBLE_EQ(w.role.DailyDue, nextRun());

    // Checks the server's side too, since the log shows only what the role was told.
    Life(w, [](sim::SocialLife& l, sim::City&, sim::Player& p) {
        EXPECT_EQ(l.drawsLeft, 0);
        EXPECT_EQ(l.bagsLeft, 0);
        EXPECT_EQ(l.warAwards, 0);
        EXPECT_EQ(l.holidayQuests.size(), 1u);
        // The 50 held before plus the 10 of quest 701; the 20 of quest 702 must not show up.
        EXPECT_EQ(p.yuanbao, 50 + 10);
        EXPECT_EQ(std::count_if(l.mails.begin(), l.mails.end(), [](const sim::Mail& m) { return m.title == u"国战奖励"; }), 2);
    });
}

TEST_F(DailyRewardsTest, WithNoDrawsNoBagsAndNoWarItGoesStraightToTheChests)
{
    // A liveness of 50 reaches no chest, so the run consists of its looks alone and the request
    // order can be compared directly.
    arrange(0, 0, 50, 0, 0);
    CollectDailyRewards(w.p, w.R);
    // Without "cjCount" in the war answer no award is asked for.
    EXPECT_EQ(w.bodies().mid(0, 6), (QStringList{"serverType=huodong&huodongID=1&eventID=2", "serverType=jinnang&eventID=1",
                                                 "serverType=liveness&eventID=1", "serverType=guodu&eventID=12",
                                                 "serverType=vip&eventID=1", "serverType=task&eventID=1"}));
    EXPECT_TRUE(w.bodiesWith("guodu&eventID=14").isEmpty());
    EXPECT_DOUBLE_EQ(w.role.DailyDue, nextRun());
}

// A refused draw, bag or chest leaves its loop and brings the task back in half an hour; a
// refused war award leaves its loop too, but the run goes on. A reward the game says was taken
// already is done: the other chests are opened, and the task waits for the next day.
TEST_F(DailyRewardsTest, ARefusedClaimBringsTheTaskBackInHalfAnHour)
{
    const struct {
        const char* request;
        QByteArray answer;
        const char* logged;
        int requests;
        bool done;
    } cases[] = {
        {"huodong&shujuID=", R"({"error":1,"block":[[{"value":"背包已满，无法抽奖"}]]})", "每日抽奖： 背包已满，无法抽奖", 1, false},
        {"jinnang&eventID=2", R"({"error":2,"confirmMsg":"背包已满"})", "锦囊豪礼： 背包已满", 1, false},
        {"liveness&eventID=2", R"({"error":4,"confirmMsg":"背包已满，请清理后再领取"})", "活跃度宝箱： 背包已满，请清理后再领取", 1, false},
        {"liveness&eventID=2", R"({"error":3,"confirmMsg":"今天已经领取过了"})", "活跃度宝箱： 今天已经领取过了", 3, true},
        {"guodu&eventID=14", Refused("没有可以领取的国战奖励"), "国战领奖：没有可以领取的国战奖励", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        GameWorld g;
        g.role.ServerDayStart = w.role.ServerDayStart;
        Life(g, [](sim::SocialLife& l, sim::City&, sim::Player&) {
            l.drawsLeft = 2;
            l.bagsLeft = 2;
            l.livenessYesterday = 600;
            l.warHeld = true;
            l.warAwards = 2;
        });
        // Draws and bags that succeed leave the other claims to judge the run.
        if (!QByteArray(c.request).startsWith("huodong"))
            Life(g, [](sim::SocialLife& l, sim::City&, sim::Player&) { l.drawsLeft = 0; });
        if (!QByteArray(c.request).startsWith("jinnang"))
            Life(g, [](sim::SocialLife& l, sim::City&, sim::Player&) { l.bagsLeft = 0; });
        g.script(c.request, c.answer);
        CollectDailyRewards(g.p, g.R);
        EXPECT_EQ(g.bodiesWith(QString::fromLatin1(c.request)).size(), c.requests);
        EXPECT_TRUE(g.log().contains(QString::fromUtf8(c.logged))) << g.log().join(u'\n').toStdString();
        EXPECT_EQ(g.bodiesWith("serverType=vip&eventID=1").size(), 1);   // the run went on
        const double nextDay = g.role.ServerDayStart + 1 + 10 * OneMinute;
        EXPECT_NEAR(g.role.DailyDue, c.done ? nextDay : g.p.clock->now() + 30 * OneMinute, Tolerance);
    }
}

// The run after a refused claim finds the chests opened before marked so, and asks for none of
// them again: with nothing refused this time, the task waits for the next day.
TEST_F(DailyRewardsTest, ARunLaterTheSameDayLeavesWhatWasTaken)
{
    arrange(0, 1, 400, 0, 0);
    w.script("jinnang&eventID=2", R"({"error":2,"confirmMsg":"背包已满，请清理后再开启"})", 1);
    CollectDailyRewards(w.p, w.R);
    EXPECT_EQ(w.bodiesWith("liveness&eventID=2").size(), 2);
    EXPECT_NEAR(w.role.DailyDue, inHalfAnHour(), Tolerance);

    w.clearRecords();
    CollectDailyRewards(w.p, w.R);
    EXPECT_EQ(w.bodiesWith("jinnang&eventID=2").size(), 1);
    EXPECT_TRUE(w.bodiesWith("liveness&eventID=2").isEmpty());
    EXPECT_TRUE(w.log().filter(QStringLiteral("活跃度")).isEmpty());
    EXPECT_DOUBLE_EQ(w.role.DailyDue, nextRun());
}

// An answer that cannot be read gives nothing to claim at that step; the other claims go on.
TEST_F(DailyRewardsTest, AnUnreadableAnswerDoesNotStopTheRun)
{
    arrange(0, 0, 400, 0, 2);
    w.script("huodongID=1&eventID=2", Refused("系统繁忙"));
    w.script("jinnang&eventID=1", "{\"error\":0,\"block\":{}");   // cut short
    w.script("serverType=liveness&eventID=1", "<html>502 Bad Gateway</html>", 1);
    CollectDailyRewards(w.p, w.R);
    EXPECT_TRUE(w.bodiesWith("huodong&shujuID=").isEmpty());
    EXPECT_TRUE(w.bodiesWith("jinnang&eventID=2").isEmpty());
    EXPECT_TRUE(w.bodiesWith("liveness&eventID=2").isEmpty());
    EXPECT_EQ(w.bodiesWith("serverType=vip&eventID=3").size(), 1);
    EXPECT_EQ(w.bodiesWith("serverType=task&eventID=3&").size(), 1);
    EXPECT_NEAR(w.role.MailDue, w.p.clock->now() + 10 * OneSecond, Tolerance);
}

TEST_F(DailyRewardsTest, RefusedVipAndHolidayClaimsAreOnlyLogged)
{
    arrange(0, 0, 0, 0, 2);
    w.script("serverType=vip&eventID=3", Refused("今天已经领取过了"));
    w.script("serverType=task&eventID=3&", Refused("任务还未完成"));
    CollectDailyRewards(w.p, w.R);
    EXPECT_EQ(w.log(), (QStringList{"VIP领奖[回生丹*2，赠送令*1]：今天已经领取过了", "完成元宝任务【元宝*10】：任务还未完成"}));
    // Unlike a refusal in the loops above, these two do not shorten the wait.
    EXPECT_DOUBLE_EQ(w.role.DailyDue, nextRun());
}

// Whatever counter the game keeps sending, one run claims a bounded number of times.
TEST_F(DailyRewardsTest, ClaimLoopsAreBounded)
{
    // The scripted answers report the same draw, bag and award after every claim, so the counters
    // alone would never end the loops.
    w.script("huodongID=1&eventID=2", R"({"error":0,"block":{"shujuID":77}})");
    w.script("huodong&shujuID=77", R"({"huodongArticleID":0,"error":0,"block":[[{"value":"抽奖成功"},{"value":"回生丹*1"}]]})");
    w.script("jinnang&eventID=1", R"({"error":0,"block":{"count":1}})");
    w.script("jinnang&eventID=2", R"({"confirmMsg":"","error":0,"block":[{"name":"回生丹","num":1}]})");
    w.script("guodu&eventID=12", R"({"error":0,"block":{"cjCount":1}})");
    w.script("guodu&eventID=14", Ok());
    CollectDailyRewards(w.p, w.R);
    EXPECT_EQ(w.bodiesWith("huodong&shujuID=77").size(), MaxClaimsPerRun);
    EXPECT_EQ(w.bodiesWith("jinnang&eventID=2").size(), MaxClaimsPerRun);
    EXPECT_EQ(w.bodiesWith("guodu&eventID=14").size(), MaxClaimsPerRun);
    // Reaching the bound counts as unfinished work, hence the early return instead of the next
    // server day.
    EXPECT_NEAR(w.role.DailyDue, inHalfAnHour(), Tolerance);
}

}  // namespace
