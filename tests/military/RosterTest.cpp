// The roster read on the wire: fields, loyalty gifts, return times and dispatch cities.
#include "support/GameWorld.h"

#include "ground/Dates.h"
#include "military/Roster.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Feeds scripted roster answers to GetWjList and checks what it leaves in the role's record and
// what it sets off. A test describes generals as Gen values, RosterAnswer turns them into the
// game's JSON, and the world hands that out for the roster request, so the answer has to be
// scripted before the call. The tests then compare the stored generals, the requests sent, the
// log, and the due times of other roles whose tribute queues a refresh may wake. The last ones
// cover refused, unsent and miscounted rosters.
struct Gen {
    QString id;
    QString status = QStringLiteral("空闲");
    int loyalty = 90;
    QString treasures;        // the "zengsong" list's members, as JSON objects
    // Goes into the JSON without quotes, so null stands for no timer and an object such as
    // {"leftTime":60000} for one of a minute.
    QString fightState = QStringLiteral("null");
};

// Without a paiqian argument the key is left out of the answer; an empty string gives an empty
// list instead.
QByteArray RosterAnswer(const std::vector<Gen>& generals, const std::optional<QString>& paiqian = std::nullopt)
{
    QStringList wj;
    // Each arg() call fills the lowest markers still open: id and status take %1 and %2 together,
    // the loyalty %3, then treasures and fightState %4 and %5. Reordering the calls would put
    // values into the wrong fields.
    for (const Gen& g : generals)
        wj << QStringLiteral(R"({"id":"%1","name":"将%1","state":"","status":"%2","level":12,"nowPeibing":40,)"
                             R"("maxPeibing":300,"fightValue":5000,"loyalty":%3,"zengsong":[%4],"arm":"弓兵将",)"
                             R"("qualification":"传说","offStar":"3","fightState":%5})")
                  .arg(g.id, g.status).arg(g.loyalty).arg(g.treasures, g.fightState);
    // The generals go in last, so a percent sign in their text cannot be taken for a marker here.
    QString block = QStringLiteral(R"("nowCount":%1,"maxCount":8,"wj":[%2])").arg(generals.size()).arg(wj.join(u','));
    if (paiqian)
        block += QStringLiteral(R"(,"paiqian":[%1])").arg(*paiqian);
    return Ok(QStringLiteral(R"("block":{%1})").arg(block).toUtf8());
}

// The gains rise with the order, 5, 10 and 20, so the last treasure, a3, is also the one that adds
// most.
const QString ThreeTreasures = QStringLiteral(R"({"articleID":"a1","name":"玉佩","add":5},)"
                                              R"({"articleID":"a2","name":"兵书","add":10},)"
                                              R"({"articleID":"a3","name":"和氏璧","add":20})");

TEST(Roster, ReadsEveryFieldOfEveryGeneral)
{
    GameWorld w;
    w.script("serverType=junshi&eventID=1", RosterAnswer({{"7"}, {"8", "出征", 60, {}, R"({"leftTime":60000})"}}));
    GetWjList(w.p, w.R);

    ASSERT_EQ(w.role.generalCount, 2);
    EXPECT_EQ(w.role.generalCapacity, 8);
    const GeneralRecord& g = w.role.generals[0];
    EXPECT_EQ(g.name, QStringLiteral("将7"));
    EXPECT_EQ(g.id, QStringLiteral("7"));
    EXPECT_EQ(g.status, QStringLiteral("空闲"));
    EXPECT_EQ(g.level, 12);
    EXPECT_EQ(g.assignedSoldiers, 40);
    EXPECT_EQ(g.troopCapacity, 300);
    EXPECT_EQ(g.fightValue, 5000);
    EXPECT_EQ(g.arm, QStringLiteral("弓兵将"));
    EXPECT_EQ(g.qualityRank, 8);
    EXPECT_EQ(g.returnTime, 0);
    // The stored time is two seconds beyond the timer: 60000 milliseconds become 62 seconds.
    EXPECT_NEAR(w.role.generals[1].returnTime, w.p.clock->now() + 62 * OneSecond, OneSecond);
    EXPECT_EQ(w.bodies(), QStringList{"serverType=junshi&eventID=1"});
    EXPECT_TRUE(w.role.dispatchCities.isEmpty());
}

TEST(Roster, TopsUpLoyaltyWithTheLastOfferedTreasure)
{
    struct Case {
        // A gift is due only below the threshold: 75 under 80 is topped up, 80 is not, and with a
        // threshold of 0 even a loyalty of 0 gets nothing.
        qint16 threshold;
        int loyalty;
        QString treasures;
        QByteArray giftAnswer;
        QStringList gifts;
        // The accepted gift's text brings no new loyalty, so 95 is the old 75 plus the treasure's
        // 20. A refused gift must leave 75 in the record.
        int loyaltyAfter;
        QString logLine;
    } cases[] = {
        {80, 75, ThreeTreasures, Ok(R"("message":"赠送成功")"),
         {"serverType=junshi&junshiID=0&eventID=13&officerID=7&articleID=a3"}, 95,
         "自动赠送宝物[武将：将7，忠诚度：75，赠送宝物：和氏璧，增加忠诚度：20]：赠送成功"},
        {80, 75, {}, {}, {}, 75, "自动赠送宝物[武将：将7，忠诚度：75]，未发现宝物，无法赠送"},
        {80, 75, ThreeTreasures, Refused("宝物不足"),
         {"serverType=junshi&junshiID=0&eventID=13&officerID=7&articleID=a3"}, 75,
         "自动赠送宝物[武将：将7，忠诚度：75，赠送宝物：和氏璧，增加忠诚度：20]：宝物不足"},
        {80, 80, ThreeTreasures, {}, {}, 80, {}},
        {0, 0, ThreeTreasures, {}, {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLine.toStdString());
        GameWorld w;
        w.role.AutoLoyalty = c.threshold;
        w.script("serverType=junshi&eventID=1", RosterAnswer({{"7", "空闲", c.loyalty, c.treasures}}));
        if (!c.giftAnswer.isEmpty())
            w.script("eventID=13", c.giftAnswer);
        GetWjList(w.p, w.R);
        EXPECT_EQ(w.bodiesWith("eventID=13"), c.gifts);
        EXPECT_EQ(w.role.generals[0].loyalty, c.loyaltyAfter);
        EXPECT_EQ(w.log(), c.logLine.isEmpty() ? QStringList() : QStringList{c.logLine});
    }
}

TEST(Roster, BusyGeneralsWithoutTimerGetTheCallersTimeOrFiveMinutes)
{
    GameWorld w;
    w.script("serverType=junshi&eventID=1", RosterAnswer({{"7", "出征"}, {"17", "出征"}}));
    const double now = w.p.clock->now();

    GetWjList(w.p, w.R);
    EXPECT_NEAR(w.role.generals[0].returnTime, now + 5 * OneMinute, OneSecond);
    EXPECT_NEAR(w.role.generals[1].returnTime, now + 5 * OneMinute, OneSecond);

    // Once the caller passes a time, the five-minute fallback no longer applies: the listed
    // general gets exactly that time and a busy one outside the list gets 0.
    const double escortBack = now + 0.2;
    GetWjList(w.p, w.R, escortBack, QStringLiteral("7"));
    EXPECT_EQ(w.role.generals[0].returnTime, escortBack);
    EXPECT_EQ(w.role.generals[1].returnTime, 0);   // "17" is not "7"
}

TEST(Roster, DispatchCitiesWakeTheSmallAccountsTributeQueues)
{
    struct Case {
        std::optional<QString> paiqian;   // none: the answer has no list
        QString cities;
        bool woken;
    } cases[] = {
        {std::nullopt, "", false},
        {QString(), "", false},
        {R"({"cityID":"311"},{"cityID":"42"})", ",311,42", true},
        {R"({"cityID":"3421"})", ",3421", false},   // "42" is not a part of "3421"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cities.toStdString());
        GameWorld w;
        w.p.RoleCount = 2;
        RoleRecord& small = w.p.role(2);
        // The small account has to share the main role's server, or its queue would stay asleep
        // whatever the list says.
        small.GameServer = w.role.GameServer;
        const double later = w.p.clock->now() + 1;
        small.ExpeditionDue = later;
        small.ChuZhengCount = 1;
        small.ChuZhengList = {QueueEntry{QStringLiteral(",,,14,,,42,,,,,,,,,,,,,"), 0, 0, 0, later}};
        w.script("serverType=junshi&eventID=1", RosterAnswer({{"7"}}, c.paiqian));

        GetWjList(w.p, w.R);
        EXPECT_EQ(w.role.dispatchCities, c.cities);
        EXPECT_EQ(small.ExpeditionDue, c.woken ? w.p.clock->now() : later);
        EXPECT_EQ(small.ChuZhengList[0].nextRun, c.woken ? w.p.clock->now() : later);
    }
}

// Only role 1's dispatch list calls its small accounts, and only those on its server: a small
// account's own refresh, or one of another server, would be woken at every refresh to wait
// another day.
TEST(Roster, OnlyTheMainRolesRefreshWakesTributeQueuesOnItsServer)
{
    GameWorld w;
    w.p.RoleCount = 3;
    const double later = w.p.clock->now() + 1;
    for (int n : {2, 3}) {
        RoleRecord& small = w.p.role(n);
        small.GameServer = n == 2 ? w.role.GameServer : QStringLiteral("另一区");
        small.ExpeditionDue = later;
        small.ChuZhengCount = 1;
        small.ChuZhengList = {QueueEntry{QStringLiteral(",,,14,,,42,,,,,,,,,,,,,"), 0, 0, 0, later}};
    }
    w.script("serverType=junshi&eventID=1", RosterAnswer({{"7"}}, QStringLiteral(R"({"cityID":"42"})")));

    GetWjList(w.p, 2);   // the small account's own refresh lists the city it sends tribute to
    // Checked before role 1's refresh, because that one moves the same field to now.
    EXPECT_EQ(w.p.role(2).ExpeditionDue, later);

    GetWjList(w.p, w.R);
    EXPECT_EQ(w.p.role(2).ExpeditionDue, w.p.clock->now());
    EXPECT_EQ(w.p.role(3).ExpeditionDue, later);
    EXPECT_EQ(w.p.role(3).ChuZhengList[0].nextRun, later);
}

TEST(Roster, StaysAsItWasWithoutALoginOrARoster)
{
    GameWorld w;
    w.role.generals = {GeneralRecord{QStringLiteral("旧将")}};
    w.role.generalCount = 1;
    w.script("serverType=junshi&eventID=1", Refused("请先登录"));
    GetWjList(w.p, w.R);
    EXPECT_EQ(w.role.generalCount, 1);

    // With no gateway address the second call must send nothing, so the count of requests below
    // stays at the one that was refused.
    w.p.GatewayUrl.clear();
    GetWjList(w.p, w.R);
    EXPECT_EQ(w.role.generals[0].name, QStringLiteral("旧将"));
    EXPECT_EQ(w.bodies().size(), 1);
}

// A count above the listed generals reads what is listed instead of failing.
TEST(Roster, CountsOnlyTheGeneralsListed)
{
    GameWorld w;
    QByteArray answer = RosterAnswer({{"7"}});
    // The searched text must match what RosterAnswer writes to the letter; otherwise nothing is
    // replaced and the test would run on an ordinary answer with a correct count.
    answer.replace("\"nowCount\":1", "\"nowCount\":3");
    w.script("serverType=junshi&eventID=1", answer);
    GetWjList(w.p, w.R);
    EXPECT_EQ(w.role.generalCount, 1);
    EXPECT_EQ(w.role.generals.size(), 1u);
}

}  // namespace
