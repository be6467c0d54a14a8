// Lord quests (task 14) and the prestige and alliance quest checks on the wire, with the game's
// answers scripted, then against the simulated world's quest book.
#include "support/GameWorld.h"

#include "ground/Dates.h"
#include "social/Quests.h"

#include <gtest/gtest.h>

namespace {

// Runs DoLordQuests and PrepareTaskQuest from start to end, then checks the requests sent, the log
// lines and the due time or the role's fields. The scripted tests build list answers with Quests
// and QuestArray and give them to the GameWorld. An answer scripted later is used before an
// earlier one, and a trailing 1 lets it serve a single request, so a changing quest list is
// written backwards. The SimQuests tests let the simulated world answer and then look at its
// money, quests and items. Times are counted in days, so due times are compared within a margin.
constexpr double Moment = 10 * OneSecond;   // the time requests take on the test's clock

// One quest of a list answer. In these tests state 0 is on offer, 1 is running and 2 is finished
// and waiting to be claimed. leftMs is in milliseconds: the default of 600000 puts a due time 600
// seconds ahead.
struct Q {
    int state;
    const char* id;
    int stars;
    qint64 leftMs = 600000;
};

// The stars appear in the answer only through the picture name and the second award, which is 100
// a star. A quest of 3 stars therefore reads 铜币*400 粮食*300, and the award text tells quests of
// different stars apart.
QString QuestArray(const std::vector<Q>& quests)
{
    QStringList rows;
    for (const Q& q : quests)
        rows << QStringLiteral(R"({"state":%1,"taskID":"%2","img":"renwu_%3","leftTime":%4,"award":[{"name":"铜币","num":400},{"name":"粮食","num":%5}]})")
                    .arg(q.state)
                    .arg(QString::fromLatin1(q.id))
                    .arg(q.stars)
                    .arg(q.leftMs)
                    .arg(100 * q.stars);
    return u'[' + rows.join(u',') + u']';
}

// A quest list answer: one kind's quests (the others offer nothing), the refresh counters and
// the refresh item.
QByteArray Quests(const QString& kind, const std::optional<std::vector<Q>>& quests, int nowCount = 0, bool item = false,
                  qint64 refreshMs = 3600000)
{
    // A nullopt leaves null for the named kind too, unlike an empty vector, which would be written
    // as []. The counters and the renewal time are the same for the three kinds.
    QString task;
    for (const char* k : {"junzhu", "shengwang", "lianmeng"}) {
        const QString name = QString::fromLatin1(k);
        // The counter keys carry the kind capitalised, as in nowJunzhuRefshCount; the list and
        // time keys use it as it stands.
        const QString cap = name.left(1).toUpper() + name.mid(1);
        // The call with three arguments fills %1 to %3 in one pass, and the two after it fill %4
        // and %5. The quest text must hold no numbered percent marker of its own, or those later
        // calls would fill it.
        task += QStringLiteral(R"("%1":%2,"now%3RefshCount":%4,"max%3RefshCount":10,"%1RefshTime":%5,)")
                    .arg(name, name == kind && quests ? QuestArray(*quests) : QStringLiteral("null"), cap)
                    .arg(nowCount)
                    .arg(refreshMs);
    }
    // Drops the comma after the third kind, since JSON allows none before the closing brace.
    task.chop(1);
    return Ok(QStringLiteral(R"("block":{"task":{%1},"daoju":{"hasDaoju":%2,"articleID":"wz1"}})").arg(task).arg(item ? 1 : 0).toUtf8());
}

const QByteArray ListQuery = "serverType=task&eventID=1";

// Google Test builds a new fixture for each test, so scripts and role fields do not carry over
// from one to the next. The case loops inside a test share one world and set again what they
// depend on.
struct LordQuests : ::testing::Test {
    double now() const { return w.p.clock->now(); }
    GameWorld w;
};

TEST_F(LordQuests, ClaimsTheFinishedQuestThenStartsTheFirstOnOffer)
{
    // Answers the list requests after the first. Quest 8 is in state 1 here, so the first quest in
    // state 0 is quest 9, and the start carries taskID=9.
    w.script(ListQuery, Quests("junzhu", std::vector<Q>{{1, "8", 1}, {0, "9", 3}}));
    w.script(ListQuery, Quests("junzhu", std::vector<Q>{{2, "7", 2}, {0, "8", 1}, {0, "9", 3}}), 1);
    w.script("eventID=3&taskID", Ok(R"("message":"领取奖励成功")"));
    w.script("eventID=4&taskID", Ok(R"("message":"开始执行君主任务成功")"));
    // The list after the start shows quest 8 running; it is not read.

    DoLordQuests(w.p, w.R);
    EXPECT_EQ(w.bodies(), (QStringList{"serverType=task&eventID=1", "serverType=task&eventID=3&taskID=7&taskType=1",
                                       "serverType=task&eventID=1", "serverType=task&eventID=4&taskID=9&taskType=1",
                                       "serverType=task&eventID=1"}));
    EXPECT_EQ(w.log(), (QStringList{"完成2星君主任务【铜币*400 粮食*200】：领取奖励成功",
                                    "执行3星君主任务【铜币*400 粮食*300】：开始执行君主任务成功"}));
    // The awards kept are those of the started quest 9 with its 3 stars; quest 8 would have given
    // 粮食*100.
    EXPECT_EQ(w.role.LordQuestAwards, QStringLiteral("铜币*400 粮食*300"));
    EXPECT_NEAR(w.role.LordQuestDue, now() + 600 * OneSecond, Moment);
}

TEST_F(LordQuests, ARunningQuestIsWaitedFor)
{
    // Quest 9 is on offer beside the running quest 5 but is not started. The due time comes from
    // the running quest's 120000 ms.
    w.script(ListQuery, Quests("junzhu", std::vector<Q>{{1, "5", 4, 120000}, {0, "9", 3}}));
    DoLordQuests(w.p, w.R);
    EXPECT_EQ(w.bodies(), QStringList{"serverType=task&eventID=1"});
    EXPECT_NEAR(w.role.LordQuestDue, now() + 120 * OneSecond, Moment);
    EXPECT_EQ(w.role.LordQuestAwards, QStringLiteral("铜币*400 粮食*400"));
}

TEST_F(LordQuests, WhenTheTaskComesBack)
{
    // With nothing to start, the due time is the list's renewal time: 7200000 ms is 2.0 / 24 of a
    // day. Too few action points or too low an office waits 210 minutes without reading the list
    // again, while another refusal reads it again and waits the quest's 900000 ms. A renewal time
    // of 0 still gives one minute, so the task is not due again at once.
    struct Case {
        const char* what;
        QByteArray list;
        // Empty where one request is expected: that request is the list, and nothing is claimed or
        // started.
        QByteArray start;
        double dueAfter;        // days from now
        int requests;
    } cases[] = {
        {"nothing on offer, no item", Quests("junzhu", std::nullopt, 0, false, 7200000), {}, 2.0 / 24, 1},
        {"nothing startable", Quests("junzhu", std::vector<Q>{{2, "7", 1}}, 0, false, 1800000), Ok(), 0.5 / 24, 3},
        {"action points short", Quests("junzhu", std::vector<Q>{{0, "8", 1}}), Refused("行动力不足"), 210 * OneMinute, 2},
        {"office level too low", Quests("junzhu", std::vector<Q>{{0, "8", 5}}), Refused("该任务类型跟官府等级不匹配"),
         210 * OneMinute, 2},
        {"another refusal", Quests("junzhu", std::vector<Q>{{0, "8", 1, 900000}}), Refused("任务不存在"), 900 * OneSecond, 3},
        {"the list refused", Refused("请先登录"), {}, 10 * OneMinute, 1},
        {"a renewal the game puts at 0", Quests("junzhu", std::nullopt, 0, false, 0), {}, OneMinute, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.clearRecords();
        w.script(ListQuery, c.list);
        w.script("serverType=task&eventID=", c.start);   // the claim and the start
        // The pattern just above also matches the list query, so the list is scripted once more
        // after it to take precedence.
        w.script(ListQuery, c.list);
        DoLordQuests(w.p, w.R);
        EXPECT_NEAR(w.role.LordQuestDue, now() + c.dueAfter, Moment);
        // Three requests are list, claim, list when quest 7 is finished, and list, start, list
        // after a refusal of another kind.
        EXPECT_EQ(w.bodies().size(), c.requests);
    }
}

TEST_F(LordQuests, ItemsRefreshTheOfferTowardsTheWantedStars)
{
    // The third number is the stars wanted of a lord quest. The offers are read as 1, 2 and 4
    // stars: the first two fall short of 3 and cost an item each, the third is enough and is
    // started.
    w.role.GameTaskStar = QStringLiteral("1,0,3");
    w.script(ListQuery, Quests("junzhu", std::vector<Q>{{0, "11", 4}}, 2, true));
    w.script(ListQuery, Quests("junzhu", std::vector<Q>{{0, "10", 2}}, 1, true), 1);
    w.script(ListQuery, Quests("junzhu", std::vector<Q>{{0, "8", 1}}, 0, true), 1);
    w.script("operateName=task", Ok(R"("message":"刷新成功")"));
    w.script("eventID=4&taskID", Ok(R"("message":"开始执行君主任务成功")"));

    DoLordQuests(w.p, w.R);
    EXPECT_EQ(w.bodiesWith("operateName=task"),
              QStringList(2, "serverType=useArticle&eventID=2&operateName=task&articleID=wz1&taskType=1"));
    EXPECT_EQ(w.bodiesWith("eventID=4"), QStringList{"serverType=task&eventID=4&taskID=11&taskType=1"});
    EXPECT_EQ(w.log(), (QStringList{"刷新君主任务[无字天书]，等级：2", "刷新君主任务[无字天书]，等级：4",
                                    "执行4星君主任务【铜币*400 粮食*400】：开始执行君主任务成功"}));
}

// Each item must bring a better quest: one that does not ends the fishing, the items kept.
TEST_F(LordQuests, FishingStopsAtARefreshThatBringsNoBetterQuest)
{
    w.role.GameTaskStar = QStringLiteral("1,0,4");
    // Read from the bottom up, the offers have 2, 2 and 3 stars. The first item brings 2 again, so
    // quest 11 is started, and quest 12 is not fished for although it is better.
    w.script(ListQuery, Quests("junzhu", std::vector<Q>{{0, "12", 3}}, 3, true));
    w.script(ListQuery, Quests("junzhu", std::vector<Q>{{0, "11", 2}}, 2, true), 1);
    w.script(ListQuery, Quests("junzhu", std::vector<Q>{{0, "10", 2}}, 1, true), 1);
    w.script("operateName=task", Ok(R"("message":"刷新成功")"));
    w.script("eventID=4&taskID", Ok(R"("message":"成功")"));
    DoLordQuests(w.p, w.R);
    EXPECT_EQ(w.bodiesWith("operateName=task").size(), 1);
    EXPECT_EQ(w.bodiesWith("eventID=4"), QStringList{"serverType=task&eventID=4&taskID=11&taskType=1"});
}

TEST_F(LordQuests, NoItemRefreshUnlessWantedAllowedAndAccepted)
{
    // The second case stops at five used refreshes although the list answer gives 10 as the
    // maximum.
    struct Case {
        const char* what;
        QString stars;
        int nowCount;
        QByteArray refreshAnswer;
        int refreshes;
        QStringList log;
    } cases[] = {
        {"the default wants any lord quest", "1,0,0", 0, Ok(), 0, {"执行1星君主任务【铜币*400 粮食*100】：成功"}},
        {"five refreshes used today", "1,0,3", 5, Ok(), 0, {"执行1星君主任务【铜币*400 粮食*100】：成功"}},
        // Refused, nothing used: asking again would be refused again, for ever.
        {"the game refuses", "1,0,3", 0, Refused("今日刷新次数已用完"), 1,
         {"刷新君主任务[无字天书]：今日刷新次数已用完", "执行1星君主任务【铜币*400 粮食*100】：成功"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.clearRecords();
        w.role.GameTaskStar = c.stars;
        w.script(ListQuery, Quests("junzhu", std::vector<Q>{{0, "8", 1}}, c.nowCount, true));
        w.script("operateName=task", c.refreshAnswer);
        w.script("eventID=4&taskID", Ok(R"("message":"成功")"));
        DoLordQuests(w.p, w.R);
        EXPECT_EQ(w.bodiesWith("operateName=task").size(), c.refreshes);
        EXPECT_EQ(w.bodiesWith("eventID=4"), QStringList{"serverType=task&eventID=4&taskID=8&taskType=1"});
        EXPECT_EQ(w.log(), c.log);
    }
}

struct QuestChecks : LordQuests {
    QuestChecks()
    {
        w.role.ServerDayStart = now() - 0.25;
        // The tests ask about index 1, so a result written to the wrong entry would show in index
        // 0.
        w.role.ChuZhengList = {QueueEntry{}, QueueEntry{}};
        w.role.ChuZhengCount = 2;
    }
};

TEST_F(QuestChecks, NowOnlyForAWantedQuestOfThreeStarsOrMore)
{
    // The first number is the stars wanted of a shengwang quest. Against 3, an offer of 4 or 3 is
    // taken now; against 4, an offer of 3 has to wait.
    struct Case {
        QString stars;
        int offered;
        bool now;
        QStringList log;
    } cases[] = {
        {"3,0,0", 4, true, {"执行4星声望任务【铜币*400 粮食*400】"}},
        {"3,0,0", 3, true, {"执行3星声望任务【铜币*400 粮食*300】"}},
        {"1,0,0", 4, false, {}},   // one or two stars wanted: never now
        {"2,0,0", 5, false, {}},
        {"4,0,0", 3, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars.toStdString() + " " + std::to_string(c.offered));
        w.clearRecords();
        w.role.GameTaskStar = c.stars;
        w.role.ChuZhengList[1].runsToday = 0;
        w.script(ListQuery, Quests("shengwang", std::vector<Q>{{0, "5", c.offered}}));
        const double when = PrepareTaskQuest(w.p, w.R, QStringLiteral("shengwang"), 1);
        // The wait is the list's renewal time of 3600000 ms plus two seconds.
        EXPECT_NEAR(when, c.now ? now() : now() + 3602 * OneSecond, Moment);
        EXPECT_EQ(w.log(), c.log);
    }
}

TEST_F(QuestChecks, AFinishedQuestIsClaimedFirst)
{
    // The list read after the claim: nothing on offer and 60000 ms to the renewal, which with the
    // two added seconds gives the 62 below.
    w.script(ListQuery, Quests("lianmeng", std::nullopt, 0, false, 60000));
    w.script(ListQuery, Quests("lianmeng", std::vector<Q>{{2, "6", 2}}), 1);
    w.script("eventID=3&taskID", Ok(R"("message":"领取奖励成功")"));
    EXPECT_NEAR(PrepareTaskQuest(w.p, w.R, QStringLiteral("lianmeng"), 1), now() + 62 * OneSecond, Moment);
    EXPECT_EQ(w.bodies(), (QStringList{"serverType=task&eventID=1", "serverType=task&eventID=3&taskID=6&taskType=3",
                                       "serverType=task&eventID=1"}));
    EXPECT_EQ(w.log(), QStringList{"完成2星联盟任务【铜币*400 粮食*200】：领取奖励成功"});

    w.clearRecords();
    w.script(ListQuery, Quests("lianmeng", std::vector<Q>{{1, "6", 2}}));
    PrepareTaskQuest(w.p, w.R, QStringLiteral("lianmeng"), 1);
    EXPECT_EQ(w.log(), QStringList{"lianmeng任务状态：1"});
}

TEST_F(QuestChecks, TheEntryAskedAboutKeepsTheDaysRefreshCount)
{
    w.role.GameTaskStar = QStringLiteral("3,0,0");
    // Holds 4 runs and the stamp 12.0, values this call would not write, so an overwrite of entry
    // 0 would be noticed.
    w.role.ChuZhengList[0] = QueueEntry{QString(), 4, 12.0};
    w.script(ListQuery, Quests("shengwang", std::vector<Q>{{0, "5", 1}}, 2));
    PrepareTaskQuest(w.p, w.R, QStringLiteral("shengwang"), 1);
    EXPECT_EQ(w.role.ChuZhengList[1].runsToday, 2);
    EXPECT_EQ(w.role.ChuZhengList[1].dayStamp, w.role.ServerDayStart);
    EXPECT_EQ(w.role.ChuZhengList[0].runsToday, 4);   // another entry's stamp is its own
    EXPECT_EQ(w.role.ChuZhengList[0].dayStamp, 12.0);

    // A new day: the game's count is lower than the one kept.
    w.script(ListQuery, Quests("shengwang", std::vector<Q>{{0, "5", 1}}, 0));
    // A stamp of 0 is not the current day's start, so the kept count of 2 gives way to the game's
    // 0.
    w.role.ChuZhengList[1].dayStamp = 0;
    PrepareTaskQuest(w.p, w.R, QStringLiteral("shengwang"), 1);
    EXPECT_EQ(w.role.ChuZhengList[1].runsToday, 0);
    EXPECT_EQ(w.role.ChuZhengList[1].dayStamp, w.role.ServerDayStart);
}

// ---- against the simulated world ---------------------------------------------------------------

TEST(SimQuests, LordQuestsAreClaimedAndStarted)
{
    GameWorld w;
    const qint64 moneyBefore = w.world([](sim::World&, sim::Player& p) { return p.money; });
    DoLordQuests(w.p, w.R);
    const QStringList log = w.log();
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("完成2星君主任务【铜币*800 粮食*600】：")));
    EXPECT_TRUE(log[1].startsWith(QStringLiteral("执行1星君主任务【铜币*400 粮食*300】：")));
    w.world([moneyBefore](sim::World& world, sim::Player& p) {
        // The 800 is the 铜币 award named in the claim's log line, checked here against the world's
        // own account.
        EXPECT_EQ(p.money, moneyBefore + 800);
        const sim::QuestOffer& lord = world.affairs().of(world, p).quests[sim::kLordQuest];
        EXPECT_EQ(std::count_if(lord.quests.begin(), lord.quests.end(), [](const sim::Quest& q) { return q.state == sim::kQuestRunning; }), 1);
    });
    EXPECT_NEAR(w.role.LordQuestDue, w.p.clock->now() + 10 * OneMinute, Moment);

    // Ten minutes on, the quest is done: claimed, and the next one on offer started.
    w.shiftSimClock(11 * 60);
    w.clearRecords();
    DoLordQuests(w.p, w.R);
    ASSERT_FALSE(w.log().isEmpty());
    EXPECT_TRUE(w.log()[0].startsWith(QStringLiteral("完成1星君主任务")));
}

// More stars than any quest has are wanted: the fishing asks for five at most, and ends at the
// first item that brings no better quest instead of using up every item.
TEST(SimQuests, FishingForMoreStarsThanAnyQuestHasKeepsTheItems)
{
    GameWorld w;
    w.role.GameTaskStar = QStringLiteral("9,0,0");
    // The call below passes index 0, so the list needs an entry there.
    w.role.ChuZhengList = {QueueEntry{}};
    w.city([](sim::City& c, sim::Player&) { c.give(QStringLiteral("无字天书"), 9); });

    PrepareTaskQuest(w.p, w.R, QStringLiteral("shengwang"), 0);
    const int refreshes = static_cast<int>(w.bodiesWith("operateName=task").size());
    EXPECT_GE(refreshes, 1);
    EXPECT_LE(refreshes, 4);   // from one star up to five, a better quest each time
    // Each refresh request must have used up exactly one of the nine items.
    EXPECT_EQ(w.city([](sim::City& c, sim::Player&) { return c.countOf(QStringLiteral("无字天书")); }), 9 - refreshes);
}

}  // namespace
