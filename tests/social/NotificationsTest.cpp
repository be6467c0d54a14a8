// Notifications and war reports on the wire, with the game's answers scripted, then against the
// simulated world's notifications.
#include "support/GameWorld.h"

#include "net/Js.h"
#include "social/Notifications.h"
#include "social/WarReports.h"

#include <gtest/gtest.h>

namespace {

// Checks how notifications are accepted, opened, logged and dismissed, and how war reports become
// log lines. Entries of this type are turned by Hotspots into the answer to the list request,
// Opened builds the answer to opening one, and Dismissal and Opening spell the requests expected
// in return. A script given a count serves that many times before an older script for the same
// request takes over; one without a count keeps answering. The last tests drop the scripts and let
// the simulated world supply its own notifications.
struct H {
    int type;
    const char* id;
    QString text = QStringLiteral("提醒");
    QString query = QString();   // default (null): the game's opening query for the id
};

// Builds the list answer with one row per entry: type, opening query, text, id. H{14, "1"} gives
// the type 14, the query serverType=hotspot&eventID=3&hotspotID=1, the default text and the id 1.
// The three strings go in through one arg() call, so a percent sign in one of them is not taken
// for a place marker. Nothing is escaped, so a quote in a text would break the JSON.
QByteArray Hotspots(const std::vector<H>& entries)
{
    QStringList rows;
    for (const H& h : entries)
        rows << QStringLiteral(R"([%1,{"value":"%2"},{"value":"%3"},{"value":"%4"}])")
                    .arg(h.type)
                    .arg(h.query.isNull() ? QStringLiteral("serverType=hotspot&eventID=3&hotspotID=") + QLatin1String(h.id) : h.query,
                         h.text, QLatin1String(h.id));
    return Ok(QStringLiteral(R"("block":[%1])").arg(rows.join(u',')).toUtf8());
}

// Answer to opening a notification: block[0] holds the sender at index 1, the message at 3 and the
// request that carries out the action at 4. The accepting pass takes eventID 6 as a friend request
// it may accept; with 3 it leaves the entry alone.
QByteArray Opened(int eventId, const QString& action, const QString& who = QStringLiteral("孙策"))
{
    return QStringLiteral(R"({"error":0,"eventID":%1,"block":[[{"value":""},{"value":"%2"},{"value":""},{"value":"请求加你为好友"},{"event":"%3"}]]})")
        .arg(eventId)
        .arg(who, action)
        .toUtf8();
}

const QByteArray ListQuery = "serverType=hotspot&eventID=1&hotFlag=1";
const QString Accept1 = QStringLiteral("serverType=hotspot&eventID=4&hotspotID=1");

QString Dismissal(const char* id) { return QStringLiteral("serverType=hotspot&eventID=2&hotspotID=%1&hotFlag=1").arg(QLatin1String(id)); }
QString Opening(const char* id) { return QStringLiteral("serverType=hotspot&eventID=3&hotspotID=%1").arg(QLatin1String(id)); }

TEST(Hotspots, AnEmptyListIsOneRequest)
{
    GameWorld w;
    w.script(ListQuery, Ok(R"("block":[])"));
    EXPECT_FALSE(AcceptHotspots(w.p, w.R));
    CheckNotifications(w.p, w.R);
    // The newer script replaces the answer above, so the third list request gets the refusal.
    w.script(ListQuery, Refused("请先登录"));   // a list without block has no entries
    CheckNotifications(w.p, w.R);
    EXPECT_EQ(w.bodies(), QStringList(3, QString::fromLatin1(ListQuery)));
    EXPECT_TRUE(w.log().isEmpty());
}

TEST(Hotspots, FriendRequestsAreAcceptedPassAfterPass)
{
    GameWorld w;
    w.script(ListQuery, Ok(R"("block":[])"));
    // Served once and ahead of the empty list above, so the second pass finds nothing and ends the
    // loop.
    w.script(ListQuery, Hotspots({{14, "1"}, {2, "3"}, {14, "2"}}), 1);
    w.script("hotspotID=1&", Opened(6, Accept1));
    w.script("eventID=3&hotspotID=2", Opened(6, QStringLiteral("serverType=hotspot&eventID=4&hotspotID=2"), QStringLiteral("刘备")));
    w.script("eventID=4&", Ok(R"("message":"添加好友成功")"));
    w.script("eventID=2&hotspotID", Ok(R"("block":[])"));

    EXPECT_TRUE(AcceptHotspots(w.p, w.R));
    // Each friend request is opened, accepted and dismissed before the next one is touched. Entry
    // 3 has type 2 and is passed over. The list is read again at the end because something was
    // accepted.
    EXPECT_EQ(w.bodies(), (QStringList{QString::fromLatin1(ListQuery), Opening("1"), Accept1, Dismissal("1"), Opening("2"),
                                       "serverType=hotspot&eventID=4&hotspotID=2", Dismissal("2"), QString::fromLatin1(ListQuery)}));
    EXPECT_EQ(w.log(), (QStringList{"孙策 请求加你为好友--同意", "刘备 请求加你为好友--同意"}));
}

TEST(Hotspots, AcceptingStopsAfterAFewPassesWhenTheGameKeepsTheRequest)
{
    GameWorld w;
    w.script(ListQuery, Hotspots({{14, "1"}}));
    w.script("eventID=3&hotspotID=1", Opened(6, Accept1));
    w.script("eventID=4&", Ok());
    w.script("eventID=2&hotspotID", Ok(R"("block":[])"));
    EXPECT_TRUE(AcceptHotspots(w.p, w.R));
    // The scripted list never loses its entry, so a loop that waited for an empty list would not
    // end; five passes are the limit.
    EXPECT_EQ(w.bodiesWith(QString::fromLatin1(ListQuery)).size(), 5);
}

TEST(Hotspots, FriendRequestsTheAcceptingPassLeavesAlone)
{
    struct Case {
        const char* what;
        QByteArray opened;
        QByteArray accepted;
        QStringList acceptLog;
        // What CheckNotifications logs for the same entry. The ending --同意 appears when the
        // acceptance went through, so the refused case shows the bare message.
        QStringList checkLog;
    } cases[] = {
        {"not an acceptable request", Opened(3, Accept1), Ok(), {}, {"孙策 请求加你为好友"}},
        {"no action", Opened(6, QString()), Ok(), {}, {"孙策 请求加你为好友"}},
        {"cannot be opened", R"({"error":2,"block":[[{"value":"该请求已过期"}]]})", Ok(), {"该请求已过期"}, {"该请求已过期"}},
        {"acceptance refused", Opened(6, Accept1), Refused("好友已满"), {"添加好友：好友已满"}, {"孙策 请求加你为好友"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWorld w;
        w.script(ListQuery, Hotspots({{14, "1"}}));
        w.script("eventID=3&hotspotID=1", c.opened);
        w.script("eventID=4&", c.accepted);
        w.script("eventID=2&hotspotID", Ok(R"("block":[])"));
        EXPECT_FALSE(AcceptHotspots(w.p, w.R));
        EXPECT_EQ(w.log(), c.acceptLog);
        // An entry that was not accepted must stay listed, or CheckNotifications would have
        // nothing left to tell.
        EXPECT_TRUE(w.bodiesWith("eventID=2&hotspotID").isEmpty());

        w.clearRecords();
        CheckNotifications(w.p, w.R);   // logs and dismisses it whatever came of it
        EXPECT_EQ(w.log(), c.checkLog);
        EXPECT_EQ(w.bodiesWith("eventID=2&hotspotID"), QStringList{Dismissal("1")});
    }
}

TEST(Hotspots, OnlyGameRequestsAreSentOn)
{
    GameWorld w;
    w.script(ListQuery, Hotspots({{14, "1", "提醒", "http://elsewhere.example/steal?x=1"}, {16, "2", "活动", "../../x"},
                                  {3, "3", "消息", "serverType=hotspot&eventID=3&hotspotID=3"}}));
    w.script("hotspotID=3", Opened(0, QStringLiteral("file:///etc/passwd")));
    w.script("eventID=2&hotspotID", Ok(R"("block":[])"));
    CheckNotifications(w.p, w.R);
    // Entries 1 and 2 carry queries that are not game requests, so they are dismissed without
    // being opened. Entry 3 opens normally, but the action in its answer is no game request either
    // and is not sent.
    EXPECT_EQ(w.bodies(), (QStringList{QString::fromLatin1(ListQuery), Dismissal("1"), Dismissal("2"), Opening("3")}));
    // The brackets after 活动 would hold the title from the opened notification; entry 2 was never
    // opened, so they stay empty.
    EXPECT_EQ(w.log(), (QStringList{"活动【】", "消息"}));
}

TEST(Hotspots, EachTypeIsLoggedOpenedOrDismissedAsTheGameExpects)
{
    GameWorld w;
    w.script(ListQuery, Hotspots({{1, "1", "系统消息"}, {11, "2", "城池被攻击"}, {3, "3", "新的任务"}, {16, "4", "活动提醒"}}));
    w.script("eventID=3&hotspotID=4", QStringLiteral(R"({"error":0,"eventID":3,"block":[[{"value":""},{"value":"每日签到"},{"value":""},)"
                                                     R"({"value":""},{"event":"serverType=hotspot&eventID=5&hotspotID=4"}]]})")
                                          .toUtf8());
    w.script("eventID=3&hotspotID=3", Ok());
    w.script("eventID=5&", Ok(R"("message":"领取成功")"));
    w.script("eventID=2&hotspotID", Ok(R"("block":[])"));
    CheckNotifications(w.p, w.R);
    // Type 1 causes no request at all, type 11 is dismissed unopened, type 3 is opened and not
    // dismissed, and type 16 is opened, has its action sent and is then dismissed.
    EXPECT_EQ(w.bodies(), (QStringList{QString::fromLatin1(ListQuery), Dismissal("2"), Opening("3"), Opening("4"),
                                       "serverType=hotspot&eventID=5&hotspotID=4", Dismissal("4")}));
    EXPECT_EQ(w.log(), (QStringList{"系统消息", "城池被攻击", "新的任务", "活动提醒【每日签到】"}));
}

TEST(Hotspots, AnUnknownTypeIsReportedOnceWhileItStaysListed)
{
    GameWorld w;
    const QByteArray listed = Hotspots({{99, "7", "新功能"}});
    w.script(ListQuery, listed);
    CheckNotifications(w.p, w.R);
    CheckNotifications(w.p, w.R);
    EXPECT_EQ(w.log(), QStringList{"新功能"});
    // The notice carries the type number and the whole list answer as received, so an unknown kind
    // can be studied later.
    EXPECT_EQ(w.tp.host.notices, QStringList{QStringLiteral("其它类提醒99|") + QString::fromUtf8(listed)});

    // Gone from the list, then back: reported again.
    w.script(ListQuery, Ok(R"("block":[])"));
    // This pass sees the entry missing and forgets it, which makes its return count as new.
    CheckNotifications(w.p, w.R);
    w.script(ListQuery, listed);
    CheckNotifications(w.p, w.R);
    EXPECT_EQ(w.tp.host.notices.size(), 2);
}

// What the game leaves in the list is told once while it stays there, not at every pass.
TEST(Hotspots, MessagesLeftInTheListAreToldOnce)
{
    GameWorld w;
    const QByteArray listed = Hotspots({{1, "1", "系统消息"}, {3, "3", "新的任务"}, {2, "5", "国战开始"}});
    w.script(ListQuery, listed);
    w.script("eventID=3&hotspotID=3", Ok());
    CheckNotifications(w.p, w.R);
    CheckNotifications(w.p, w.R);
    EXPECT_EQ(w.log(), (QStringList{"系统消息", "新的任务", "国战开始"}));
    EXPECT_EQ(w.bodiesWith(Opening("3")).size(), 1);

    // Entry 1 is still listed and stays silent, while entry 9 of the same type is told: what was
    // told is remembered by entry, not by type.
    w.script(ListQuery, Hotspots({{1, "1", "系统消息"}, {1, "9", "新消息"}}));
    w.clearRecords();
    CheckNotifications(w.p, w.R);
    EXPECT_EQ(w.log(), QStringList{"新消息"});
}

TEST(Hotspots, AWarReportCarriedByTheListIsDescribed)
{
    GameWorld w;
    // Here junqingType stands beside block in the list answer itself, so the report is described
    // without a further request. The second check must not repeat it.
    w.script(ListQuery, Ok(R"("block":[[0,{"value":""},{"value":""},{"value":"9"}]],"junqingType":9)"));
    CheckNotifications(w.p, w.R);
    CheckNotifications(w.p, w.R);
    EXPECT_EQ(w.log(), QStringList{"，发现据点"});   // the log trims the report's trailing blank
}

// ---- war reports --------------------------------------------------------------------------------

TEST(WarReports, OpenedFromTheLastListedSkippingReadOnes)
{
    GameWorld w;
    w.script(ListQuery, Hotspots({{4, "4000", "您有新的军情"}}));
    w.script("serverType=junqing&eventID=1",
             Ok(R"("block":{"num":4,"report":[{"readed":true,"bonus":false,"name":"甲","reportID":"1"},)"
                R"({"readed":false,"bonus":false,"name":"乙","reportID":"2"},{"readed":true,"bonus":true,"name":"丙","reportID":"3"}]})"));
    w.script("junqingID=", R"({"error":0,"junqingType":9,"block":{}})");
    CheckNotifications(w.p, w.R);
    // The walk goes from the end of the list. Report 3 was read but still has a bonus, so it is
    // opened; 2 is unread and is opened; 1 is read without a bonus and is skipped.
    EXPECT_EQ(w.bodiesWith("junqing"), (QStringList{"serverType=junqing&eventID=1", "serverType=junqing&eventID=3&junqingID=3",
                                                    "serverType=junqing&eventID=3&junqingID=2"}));
    EXPECT_EQ(w.log(), (QStringList{"丙，发现据点", "乙，发现据点"}));
}

// Pairs a report of each described kind with its log line. In kind 5 the officer stands in
// brackets unless he bears the enemy's own name, so 董卓 with 华雄 gives 董卓[华雄] and 董卓 with 董卓 gives
// 董卓. When the enemy of kind 3 is npc, the first officer's name takes its place. Kind 8 marks a
// defeat with L, whereas kinds 10 and 11 use numbers where 0 is a victory and 1 a defeat. Kind 1
// leaves out the caller's title.
TEST(WarReports, OneLinePerKind)
{
    struct Case {
        QString report;
        QString line;
    } cases[] = {
        {R"({"junqingType":1,"block":{"enemy":{"name":"董卓"},"warTime":"20:00"}})", "董卓  向你宣战，开战时间：20:00"},
        {R"({"junqingType":3,"block":{"beAttackedCity":"赵安","enemyName":"npc","officer":[{"name":"黄巾军"}],"arriveTime":"12:30"}})",
         "T， 我 被 黄巾军 攻击，到达：12:30"},
        {R"({"junqingType":3,"block":{"beAttackedCity":"许昌","enemyName":"曹操","arriveTime":"12:30"}})", "T， 许昌 被 曹操 攻击，到达：12:30"},
        {R"({"junqingType":5,"block":{"type":"defend","enemyName":"董卓","cview":{"enemyOfficerName":"华雄"},)"
         R"("reward":[{"type":0,"amount":100},{"type":3,"amount":50}]}})",
         "T，防守，掠夺 董卓[华雄]，木100，铜50，"},
        {R"({"junqingType":5,"block":{"type":"attack","enemyName":"董卓","cview":{"enemyOfficerName":"董卓"},"reward":[]}})",
         "T，进攻，掠夺 董卓，"},
        {R"({"junqingType":6,"block":{"openCity":{"level":3,"name":"襄平"}}})", "T，3 级 襄平 城池被系统收回了"},
        {R"({"junqingType":7,"block":{"resourceBase":{"name":"铁矿","fight":500}}})", "T，铁矿，战力：500"},
        {R"({"junqingType":8,"block":{"type":"attack","enemyOfficerName":"张角","result":"L"}})", "T，进攻，张角 败"},
        {R"({"junqingType":10,"block":{"enemyName":"袁绍","result":0,"amount":30}})", "T，袁绍，胜，获得声望：30"},
        {R"({"junqingType":11,"block":{"enemyName":"袁绍","result":1,"buildings":"民居","downLevel":4}})", "T，袁绍，败，摧毁建筑：民居->4"},
        {R"({"junqingType":12,"block":{"admin":{"union":"蜀汉","name":"刘备","getYB":20},"openCity":{"name":"襄平"}}})",
         "T，蜀汉 联盟的 刘备 破坏了 襄平，获得了 20元宝"},
        {R"({"error":0,"junqingType":5})", ""},   // no block: nothing at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        GameWorld w;
        DescribeWarReport(w.p, w.R, c.report, QStringLiteral("T"));
        EXPECT_EQ(w.log(), c.line.isEmpty() ? QStringList() : QStringList{c.line});
        // None of these reports offers a lottery, so describing them must not cause a request.
        EXPECT_TRUE(w.bodies().isEmpty());
    }
}

TEST(WarReports, ABattleWonWithALotteryClaimsIt)
{
    GameWorld w;
    w.script("serverType=huodong", Ok());
    DescribeWarReport(w.p, w.R,
                      R"({"junqingType":8,"block":{"type":"defend","enemyOfficerName":"张角","result":"W","canChoujiang":true,)"
                      R"("shujuID":"s 1","reportID":"r&2"}})",
                      QStringLiteral("战斗"));
    EXPECT_EQ(w.log(), QStringList{"战斗，防守，张角 胜"});
    // The claim takes both ids from the report and encodes them: the blank in s 1 becomes %20 and
    // the & in r&2 becomes %26. A second huodong request follows it.
    EXPECT_EQ(w.bodies(), (QStringList{"serverType=huodong&shujuID=s%201&eventID=3&junqingID=r%262",
                                       "serverType=huodong&eventID=5&clientType=updata"}));
}

TEST(WarReports, AnUnknownKindIsShownWholeOrLoggedWithoutAWindow)
{
    GameWorld w;
    const QString report = QStringLiteral("{\"junqingType\":42,\"block\":{\"text\":\"<b>../x</b>\",\"note\":\"a\r\nb\"}}");
    DescribeWarReport(w.p, w.R, report, QString());
    EXPECT_TRUE(w.log().isEmpty());
    // The report goes out unchanged, markup and line break included, and nothing is logged while
    // the host can show a notice.
    EXPECT_EQ(w.tp.host.notices, QStringList{QStringLiteral("其他军情|") + report});
    EXPECT_TRUE(w.tp.host.reportPaths.isEmpty());

    w.tp.host.noticeWindow = false;   // headless play: one log line
    DescribeWarReport(w.p, w.R, report, QString());
    // The carriage return and the line feed each become a blank, so a\r\nb turns into a, two
    // blanks and b, and the report stays one log entry.
    EXPECT_EQ(w.log(), QStringList{QStringLiteral("其他军情：") + QString(report).replace(QStringLiteral("\r\n"), QStringLiteral("  "))});
}

TEST(WarReports, RewardsText)
{
    Js js;
    js.SetVar(Js::DefaultPrefix);
    js.SetJs(QStringLiteral(R"({"block":{"reward":[{"type":2,"amount":7},{"type":9,"amount":1},{"type":1,"amount":3}]}})"));
    // Types 2 and 1 have names, 粮 and 铁; type 9 has none, so its amount stands alone as 1.
    EXPECT_EQ(DescribeWarRewards(js), QStringLiteral("粮7，1，铁3，"));
    js.SetJs(QStringLiteral(R"({"block":{"reward":[]}})"));
    EXPECT_EQ(DescribeWarRewards(js), QString());
}

// ---- against the simulated world ---------------------------------------------------------------

// The city's friends named 孙仲谋: the stranger whose friend request a lone new player finds.
QStringList FriendNames(sim::World& world, sim::Player& player)
{
    QStringList names;
    // A friend entered twice would give two names, so comparing with a single name also rules out
    // duplicates.
    for (const sim::Neighbour& n : world.economy().city(world, player).neighbours)
        if (n.relation == 1 && n.name == QStringLiteral("孙仲谋"))
            names << n.name;
    return names;
}

TEST(SimNotices, ANewPlayersNotificationsAreDealtWithOnce)
{
    GameWorld w;
    // Taken before the check, because the lottery claimed along the way adds to the food.
    const qint64 foodBefore = w.world([](sim::World&, sim::Player& p) { return p.food; });
    CheckNotifications(w.p, w.R);
    const QStringList log = w.log();
    EXPECT_TRUE(log.contains(QStringLiteral("孙仲谋 请求加你为好友--同意")));   // accepted, and says so
    EXPECT_TRUE(log.contains(QStringLiteral("系统：欢迎来到三国时代")));
    EXPECT_TRUE(log.contains(QStringLiteral("掠夺战报，防守，掠夺 董仲颖[华雄]，木100，铜50，")));
    EXPECT_TRUE(log.contains(QStringLiteral("战斗战报，进攻，张角 胜")));
    EXPECT_TRUE(log.contains(QStringLiteral("敌军来袭， 我 被 黄巾军 攻击，到达：00:30:00")));
    w.world([foodBefore](sim::World& world, sim::Player& p) {
        const sim::PlayerAffairs& a = world.affairs().of(world, p);
        EXPECT_EQ(FriendNames(world, p), QStringList{"孙仲谋"});
        EXPECT_EQ(p.food, foodBefore + 500);   // the battle report's lottery
        ASSERT_EQ(a.hotspots.size(), 1u);       // the plain message stays
        EXPECT_TRUE(a.warReportsPending());     // and the relief report with its bonus
    });
    ASSERT_EQ(w.tp.host.notices.size(), 1);    // a kind the program does not describe: shown whole
    EXPECT_TRUE(w.tp.host.notices[0].startsWith(QStringLiteral("其他军情|{"))) << w.tp.host.notices[0].toStdString();

    // What stays listed is not told again, nor the report opened again.
    w.clearRecords();
    CheckNotifications(w.p, w.R);
    EXPECT_TRUE(w.log().isEmpty()) << w.log().join(u'\n').toStdString();
    EXPECT_EQ(w.tp.host.notices.size(), 1);
    // Looks for eventID=3, which opens a report; listing the reports again would not fail here.
    EXPECT_TRUE(w.bodiesWith("junqing&eventID=3").isEmpty());
}

TEST(SimNotices, AcceptingFriendRequestsMakesFriends)
{
    GameWorld w;
    EXPECT_TRUE(AcceptHotspots(w.p, w.R));
    EXPECT_TRUE(w.log().contains(QStringLiteral("孙仲谋 请求加你为好友--同意")));
    EXPECT_EQ(w.world(FriendNames), QStringList{"孙仲谋"});
    w.clearRecords();
    // The accepted request is gone from the list, so a second pass accepts nothing and reports
    // false.
    EXPECT_FALSE(AcceptHotspots(w.p, w.R));
}

}  // namespace
