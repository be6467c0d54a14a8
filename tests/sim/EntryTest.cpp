// Entry, character creation with the tutorial, player status, quiz state and the Date header.
#include "SimClient.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QUrl>

using namespace simtest;

namespace {

QJsonObject Json(const Answer& answer)
{
    return QJsonDocument::fromJson(answer.body.toUtf8()).object();
}

// A demo account entered on a server, as the client stands after the portal walk.
struct Entered {
    Entered(RunningSim& sim, const QString& user, const QString& password, const QString& server)
        : client(sim.server)
    {
        start = client.officialStartPage(user, password, server, &gateway);
        entry = client.post(gateway, SimClient::EntryBody(start));
    }
    Answer send(const QString& query) { return client.post(gateway, query); }

    SimClient client;
    QString gateway;
    QString start;
    Answer entry;
};

QString CreateBody(const QString& start, const QString& name, int country)
{
    return QStringLiteral("serverType=createRole&userName=%1&playerName=%2&sex=0&aid=0&recommend=2&country=%3"
                          "&channel=%4&type=1&d=%5&uuid=%6&entertype=3&device=&networkFashion=&area=&model="
                          "&manufacturer=&pDeivce=&imei=&imsi=&p=&v=3.0.0&androidid=&iphoneId=&macAddress=&playerID=0")
        .arg(PageVar(start, "userName"), QString::fromLatin1(QUrl::toPercentEncoding(name)))
        .arg(country)
        .arg(PageVar(start, "channel"), PageVar(start, "d"), PageVar(start, "uuid"));
}

TEST(Entry, NewAccountCreatesItsCharacterAndPlaysTheTutorial)
{
    RunningSim sim;
    Entered sun(sim, "sun", "demo-sun", "1区");
    ASSERT_EQ(Json(sun.entry).value("playerID").toString(), "0");

    const Answer created = sun.send(CreateBody(sun.start, "孙策安", 1));
    ASSERT_TRUE(created.body.contains("\"error\":0"));
    ASSERT_TRUE(created.body.contains("\"playerID\":\""));

    const Answer again = sun.send(SimClient::EntryBody(sun.start));
    const QString id = Json(again).value("playerID").toString();
    EXPECT_EQ(id, Json(created).value("playerID").toString());
    EXPECT_EQ(Json(again).value("step").toInt(-9), 0);   // a new player: the client plays the tutorial

    EXPECT_EQ(sun.client.get(sun.gateway + "?playerID=" + id + "&serverType=message&step=2").status, 200);
    EXPECT_TRUE(sun.send("serverType=message&step=-1&newPlayer=1&playerID=" + id).body.contains("\"error\":0"));
    const Answer city = sun.send("serverType=build&eventID=1&playerID=" + id);
    EXPECT_EQ(Json(city).value("playerName").toString(), "孙策安");
    EXPECT_EQ(Json(sun.send(SimClient::EntryBody(sun.start))).value("step").toInt(), -1);

    const QJsonObject status = Json(sun.send("serverType=player&eventID=1&playerID=" + id)).value("block").toObject();
    EXPECT_EQ(status.value("nation").toString(), "魏");
    EXPECT_EQ(status.value("curExecution").toInt(), 100);
    EXPECT_EQ(status.value("shengwang").toInt(), 0);
}

TEST(Entry, CreationIsRefusedForTakenNamesBadNationsAndStrangers)
{
    RunningSim sim;
    Entered sun(sim, "sun", "demo-sun", "1区");
    const struct {
        const char* name;
        int country;
    } refused[] = {{"赵安", 1} /* zhao's character on 1区 */, {"孙明", 0}, {"孙明", 4}, {"", 1}, {"a'b", 1}};
    for (const auto& r : refused)
        EXPECT_FALSE(sun.send(CreateBody(sun.start, r.name, r.country)).body.contains("\"error\":0")) << r.name;

    // without a preceding entry nobody may create a character for an account
    SimClient stranger(sim.server);
    const QString forZhou = QString(CreateBody(sun.start, "周全", 2)).replace("userName=sun", "userName=qihoo_zhou");
    EXPECT_FALSE(stranger.post(sun.gateway, forZhou).body.contains("\"error\":0"));

    ASSERT_TRUE(sun.send(CreateBody(sun.start, "孙明", 3)).body.contains("\"error\":0"));
    EXPECT_FALSE(sun.send(CreateBody(sun.start, "孙亮", 3)).body.contains("\"error\":0"));   // one per server
}

TEST(Entry, GatewayRefusesBadSessionsAndUnknownPlayers)
{
    RunningSim sim;
    Entered zhao(sim, "zhao", "demo-zhao", "1区");
    const QString forged = QString(SimClient::EntryBody(zhao.start)).replace(PageVar(zhao.start, "pwd"), "00");
    EXPECT_FALSE(zhao.send(forged).body.contains("playerID"));
    EXPECT_FALSE(zhao.send("serverType=player&eventID=1&playerID=424242").body.contains("\"error\":0"));
    const QString id = Json(zhao.entry).value("playerID").toString();
    EXPECT_FALSE(zhao.send("serverType=nosuch&eventID=1&playerID=" + id).body.contains("\"error\":0"));
    // the player lives on 1区 only: each server numbers its own players, so the same id names
    // 2区's first player there (who has not entered: no session answers), and no player of 3区
    const QString other = zhao.client.post(zhao.client.url("s2") + "/http.do", "serverType=player&eventID=1&playerID=" + id).body;
    EXPECT_TRUE(other.contains(",\"error\":\"timeout\","));
    EXPECT_FALSE(other.contains(QStringLiteral("赵安")));
    EXPECT_FALSE(zhao.client.post(zhao.client.url("s3") + "/http.do", "serverType=player&eventID=1&playerID=424242")
                     .body.contains("\"error\":0"));
}

// The client's reading of the Date header: 20 characters from the sixth, plus 8 hours.
QDateTime ServerTimeFromDate(const QString& date)
{
    return QLocale::c().toDateTime(date.mid(5, 20), "dd MMM yyyy HH:mm:ss").addSecs(8 * 3600);
}

TEST(Entry, QuizStateWaitsForNoonServerTimeOnTheWorldClock)
{
    RunningSim sim;
    Entered zhao(sim, "zhao", "demo-zhao", "1区");
    const QString quiz = "serverType=questionsanswers&eventID=1&playerID=" + Json(zhao.entry).value("playerID").toString();

    sim.server.withWorld([](sim::World& w) { w.clock().set(QDateTime::fromString("2026-03-01T02:00:00Z", Qt::ISODate)); });
    const Answer morning = zhao.send(quiz);
    EXPECT_TRUE(morning.date.endsWith(" GMT"));
    const QDateTime serverNow = ServerTimeFromDate(morning.date);
    EXPECT_EQ(serverNow.date(), QDate(2026, 3, 1));
    EXPECT_NEAR(serverNow.time().msecsSinceStartOfDay(), QTime(10, 0).msecsSinceStartOfDay(), 60'000);
    const QJsonObject waiting = Json(morning).value("InterrogatorResponsor").toObject();
    EXPECT_EQ(waiting.value("status").toInt(), 2);
    EXPECT_NEAR(waiting.value("readyLeavingsDuration").toDouble(), 2 * 3600 * 1000, 60'000);
    EXPECT_EQ(Json(morning).value("question").toObject().value("currentQuestionId").toInt(-1), 0);
    EXPECT_EQ(Json(morning).value("playerquestion").toObject().value("currentScore").toInt(-1), 0);

    sim.server.withWorld([](sim::World& w) { w.clock().shift(3 * 3600); });
    const Answer afternoon = zhao.send(quiz);
    EXPECT_EQ(Json(afternoon).value("InterrogatorResponsor").toObject().value("status").toInt(), 0);
    EXPECT_FALSE(afternoon.body.contains("\"isQuenlow\":0"));   // nothing left to claim
}

}  // namespace
