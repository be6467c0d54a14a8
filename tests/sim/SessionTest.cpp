// The game sessions the servers hand out at entry, and how they end.
#include "SimClient.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace simtest;

namespace {

// Runs a whole server and asks it over HTTP as the account zhao, so that sessions begin and end as
// they do for a client.
struct SessionFixture : ::testing::Test {
    RunningSim sim;
    // Built from sim.server, so it has to stay declared after sim.
    SimClient client{sim.server};

    QString idOf(const char* server)
    {
        // The player is used without a check, so zhao must already have one on that server.
        return sim.server.withWorld([&](sim::World& w) { return w.player("zhao", server)->id; });
    }
    // Enters the server through the official portal, as the game client does.
    void enter(const char* server, const char* serverName)
    {
        const QString start = client.officialStartPage("zhao", "demo-zhao", serverName);
        // A failed assertion leaves only this helper. The test goes on and then fails at its next
        // status check.
        ASSERT_FALSE(start.isEmpty());
        client.post(client.url(server) + "/http.do", SimClient::EntryBody(start));
    }
    QString status(const char* server)
    {
        return client.post(client.url(server) + "/http.do", "serverType=player&eventID=1&playerID=" + idOf(server)).body;
    }
    void shiftMinutes(int minutes)
    {
        // The clock shifts by seconds: 29 minutes are 1740.
        sim.server.withWorld([&](sim::World& w) { w.clock().shift(qint64(minutes) * 60); });
    }
};

// The commas belong to the match, so the error has to stand between other fields of the answer.
const char* kOver = ",\"error\":\"timeout\",";   // what a client reads as a lost session

TEST_F(SessionFixture, APlayerIsAnsweredOnlyWhileTheSessionOfItsEntryLives)
{
    EXPECT_TRUE(status("s1").contains(kOver)) << "no entry yet";
    enter("s1", "1区");
    EXPECT_TRUE(status("s1").contains("\"error\":0"));
    shiftMinutes(29);
    EXPECT_TRUE(status("s1").contains("\"error\":0"));   // each request keeps it alive
    // 58 minutes after the entry, this works only because the request at 29 minutes started the
    // half hour anew.
    shiftMinutes(29);
    EXPECT_TRUE(status("s1").contains("\"error\":0"));
    shiftMinutes(31);
    EXPECT_TRUE(status("s1").contains(kOver)) << "unused for longer than half an hour";
    // A refused request must not revive the session.
    EXPECT_TRUE(status("s1").contains(kOver));
    enter("s1", "1区");
    EXPECT_TRUE(status("s1").contains("\"error\":0"));
}

TEST_F(SessionFixture, EnteringElsewhereEndsTheAccountsSession)
{
    // The demo account needs a player on s2 before idOf can look it up there.
    sim.server.withWorld([](sim::World& w) { w.createPlayer("zhao", "s2", "赵二", 2).step = -1; });
    enter("s1", "1区");
    enter("s2", "2区");
    EXPECT_TRUE(status("s1").contains(kOver));
    EXPECT_TRUE(status("s2").contains("\"error\":0"));

    // its owner opens the account in a browser
    auto post = [&](const QString& json) {
        auto answer = client.http.Post("/_admin/sessions", json.toStdString(), "application/json");
        // A request that got no answer at all gives 0, which none of the checks expects.
        return answer ? answer->status : 0;
    };
    EXPECT_EQ(post(R"({"end":"zhao"})"), 200);
    EXPECT_TRUE(status("s2").contains(kOver));
    EXPECT_EQ(post(R"({"end":"zhao"})"), 400);   // none left to end
    EXPECT_EQ(post(R"({"idleMinutes":0})"), 400);
    EXPECT_EQ(post(R"({"idleMinutes":240})"), 200);
    const QJsonObject state = QJsonDocument::fromJson(client.get(client.baseUrl + "/_admin/sessions").body.toUtf8()).object();
    EXPECT_EQ(state.value("idleMinutes").toInt(), 240);
    EXPECT_TRUE(state.value("sessions").toArray().isEmpty());
}

// Checked on the raw text, because a JSON parser would skip these line breaks.
TEST_F(SessionFixture, AnswersComeAsTheGamesWebServerWritesThem)
{
    enter("s1", "1区");
    const QString answer = status("s1");
    EXPECT_TRUE(answer.startsWith("\r\n{")) << answer.toStdString();
    EXPECT_TRUE(answer.endsWith("}\r\n")) << answer.toStdString();
}

}  // namespace
