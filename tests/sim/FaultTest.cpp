// Misbehaviour by rule, in-process and through the admin endpoint.
#include "SimClient.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <thread>

using namespace simtest;

namespace {

const QString kStatus = "serverType=player&eventID=1";

struct FaultFixture : ::testing::Test {
    RunningSim sim;
    SimClient client{sim.server};
    QString id;

    void SetUp() override
    {
        id = sim.server.withWorld([](sim::World& w) { return w.player("zhao", "s1")->id; });
        // the game answers a player only within the session its entry opened
        client.post(client.url("s1") + "/http.do", SimClient::EntryBody(client.officialStartPage("zhao", "demo-zhao", "1区")));
        std::lock_guard lock(sim.logMutex);
        sim.logLines.clear();
    }
    Answer status() { return client.post(client.url("s1") + "/http.do", kStatus + "&playerID=" + id); }
    void add(sim::FaultKind kind, const QString& match, std::optional<int> count = std::nullopt)
    {
        sim::FaultRule rule;
        rule.kind = kind;
        rule.match = match;
        rule.count = count;
        sim.server.faults().add(rule);
    }
};

TEST_F(FaultFixture, EachKindAnswersAsItsName)
{
    const struct {
        sim::FaultKind kind;
        int status;
        const char* bodyHas;
    } cases[] = {
        {sim::FaultKind::EmptyBody, 200, nullptr},
        {sim::FaultKind::HtmlError, 500, "<html>"},
        {sim::FaultKind::GameTimeout, 200, ",\"error\":\"timeout\","},
        {sim::FaultKind::Refusal, 200, "\"error\":1"},
        {sim::FaultKind::BadJson, 200, "\"block\":[{\"value\":\"x\"},}"},
        {sim::FaultKind::HugeCount, 200, "{\"error\":0,\"block\":{\"length\":2000000000}}"},
        {sim::FaultKind::LongText, 200, "\"block\":\"xxxxxxxx"},
        {sim::FaultKind::SlowAnswer, 200, "\"error\":0"},   // the real answer, late
    };
    for (const auto& c : cases) {
        sim.server.faults().clear();
        sim::FaultRule rule;
        rule.kind = c.kind;
        rule.holdMs = 10;
        sim.server.faults().add(rule);
        const Answer answer = status();
        EXPECT_EQ(answer.status, c.status);
        EXPECT_FALSE(answer.date.isEmpty());
        if (c.bodyHas) EXPECT_TRUE(answer.body.contains(c.bodyHas)) << answer.body.toStdString();
        else EXPECT_TRUE(answer.body.isEmpty());
    }
}

TEST_F(FaultFixture, RulesHitTheirKindOnlyAndStopAfterTheirCount)
{
    add(sim::FaultKind::EmptyBody, "serverType=player", 2);
    add(sim::FaultKind::Refusal, "serverType=play");   // not a whole kind: never matches
    EXPECT_TRUE(status().body.isEmpty());
    // another kind passes untouched
    EXPECT_TRUE(client.post(client.url("s1") + "/http.do", "serverType=build&eventID=1&playerID=" + id)
                    .body.contains("\"error\":0"));
    EXPECT_TRUE(status().body.isEmpty());
    EXPECT_TRUE(status().body.contains("\"error\":0"));
}

TEST_F(FaultFixture, SkipLetsTheFirstRequestsThroughAndPathPrefixesMatchPortals)
{
    sim::FaultRule rule;
    rule.kind = sim::FaultKind::HtmlError;
    rule.match = "/official/";
    rule.skip = 1;
    sim.server.faults().add(rule);
    const QString login = client.url("official") + "/game_gateway/webgame_sanguo/login2.jsp?channel=null";
    EXPECT_EQ(client.get(login).status, 200);
    EXPECT_EQ(client.get(login).status, 500);
    EXPECT_TRUE(status().body.contains("\"error\":0"));
}

TEST(Faults, MatchesByKindEventPathOrEveryGatewayRequest)
{
    const struct {
        const char* match;
        const char* kind;
        bool hits;
    } cases[] = {
        {"*", "/official/login", true},
        {"serverType=*", "serverType=farm&eventID=13", true},
        {"serverType=*", "/s1/sanguo/index.jsp", false},   // a game page, not the gateway
        {"serverType=farm", "serverType=farm&eventID=13", true},
        {"serverType=farm", "serverType=farmX&eventID=1", false},
        {"serverType=farm&eventID=1", "serverType=farm&eventID=13", false},
        {"/official/", "/official/login", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sim::FaultMatches(QString::fromLatin1(c.match), QString::fromLatin1(c.kind)), c.hits) << c.match << " " << c.kind;
}

TEST(Faults, RateIsSeededAndRoughlyKept)
{
    auto firings = [](quint64 seed) {
        sim::Faults faults(seed);
        sim::FaultRule rule;
        rule.rate = 0.25;
        faults.add(rule);
        std::vector<bool> fired;
        for (int i = 0; i < 400; ++i) fired.push_back(faults.pick("serverType=farm&eventID=1").has_value());
        return fired;
    };
    const std::vector<bool> a = firings(3);
    EXPECT_EQ(a, firings(3));
    EXPECT_NE(a, firings(4));
    const auto hits = std::count(a.begin(), a.end(), true);
    EXPECT_GT(hits, 60);
    EXPECT_LT(hits, 140);
}

TEST_F(FaultFixture, NoAnswerHoldsPastTheClientTimeOutYetStopIsPrompt)
{
    sim::FaultRule rule;
    rule.kind = sim::FaultKind::NoAnswer;
    rule.holdMs = 60'000;
    sim.server.faults().add(rule);
    client.http.set_read_timeout(0, 300'000);
    EXPECT_EQ(status().status, 0);   // nothing came back

    // a second client is still held while the server stops
    std::thread held([&] {
        SimClient other(sim.server);
        other.http.set_read_timeout(30, 0);
        other.post(other.url("s1") + "/http.do", kStatus);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto before = std::chrono::steady_clock::now();
    sim.server.stop();
    const auto took = std::chrono::steady_clock::now() - before;
    held.join();
    EXPECT_LT(took, std::chrono::seconds(5));
    EXPECT_TRUE(sim.log().filter("no answer").size() >= 1);
}

TEST_F(FaultFixture, AdminEndpointAddsListsAndClearsRulesAndShiftsTheClock)
{
    const QString admin = client.baseUrl + "/_admin/";
    auto postJson = [&](const QString& what, const QString& json) {
        return client.http.Post(("/_admin/" + what).toStdString(), json.toStdString(), "application/json");
    };
    auto added = postJson("fault", R"({"kind":"gameTimeout","match":"serverType=player&eventID=1","count":1})");
    ASSERT_TRUE(added);
    EXPECT_EQ(added->status, 200);
    EXPECT_TRUE(status().body.contains(",\"error\":\"timeout\","));
    EXPECT_TRUE(status().body.contains("\"error\":0"));

    const QJsonArray rules = QJsonDocument::fromJson(client.get(admin + "faults").body.toUtf8()).array();
    ASSERT_EQ(rules.size(), 1);
    EXPECT_EQ(rules[0].toObject().value("fired").toInt(), 1);
    EXPECT_EQ(rules[0].toObject().value("seen").toInt(), 2);

    EXPECT_EQ(postJson("fault", R"({"kind":"sometimes"})")->status, 400);
    EXPECT_EQ(postJson("fault", R"({"kind":"refusal","rate":2})")->status, 400);
    EXPECT_EQ(postJson("fault", "not json")->status, 400);
    EXPECT_EQ(client.http.Delete("/_admin/faults")->status, 200);
    EXPECT_EQ(QJsonDocument::fromJson(client.get(admin + "faults").body.toUtf8()).array().size(), 0);

    const QDateTime before = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(postJson("clock", R"({"shiftSeconds":86400})")->status, 200);
    const QString date = status().date;
    const QDateTime shifted = QLocale::c().toDateTime(date.mid(5, 20), "dd MMM yyyy HH:mm:ss");
    EXPECT_NEAR(double(before.secsTo(QDateTime(shifted.date(), shifted.time(), Qt::UTC))), 86400.0, 60.0);
    EXPECT_EQ(postJson("clock", R"({"set":"yesterday"})")->status, 400);
}

TEST_F(FaultFixture, EveryRequestIsLoggedOnceWithoutItsSecrets)
{
    client.officialStartPage("zhao", "demo-zhao", "1区");
    const QStringList log = sim.log();
    ASSERT_EQ(log.size(), 4);   // login page, login form, entered page, start page
    EXPECT_TRUE(log[1].contains("password=***"));
    EXPECT_TRUE(log.filter("demo-zhao").isEmpty());
    EXPECT_TRUE(log[3].contains("/s1/sanguo/index.jsp?userName=zhao&pwd=***"));
    EXPECT_TRUE(log[3].endsWith("-> 200"));
}

}  // namespace
