/*
 * Sends game requests through SendGameRequest to a loopback server, and judges answer texts with
 * CheckGameResult. The request tests script the server's replies first, send as live role 3, then
 * compare the returned text or exception with what the server recorded, the log lines and the
 * gateway. A network failure empties GatewayUrl, so a test that sends again must set it first. The
 * judging tests pass answers in as plain strings and look at the result, the next run and the log.
 * Finding the gateway in a game address is tested without either.
 */
#include "ground/Dates.h"
#include "ground/GameError.h"
#include "net/WinInetHttp.h"
#include "session/GameRequests.h"
#include "support/RecordingServer.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

namespace {
class GameRequestTest : public ::testing::Test {
protected:
    GameRequestTest()
    {
        tp.p.CurrentRole = 3;
        tp.p.role(3).EntryPlayerId = QStringLiteral("777");
        tp.p.role(3).GamePlayerName = QStringLiteral("张三");
        tp.p.role(3).GameServer = QStringLiteral("S12");
        tp.p.GatewayUrl = server.url(QStringLiteral("/http.do"));
    }

    // Runs a request that must fail with the network error.
    void expectNetworkFailure(const QString& query)
    {
        // ADD_FAILURE records the failure without throwing, so a request that unexpectedly
        // succeeds still reaches the checks below.
        try {
            SendGameRequest(tp.p, query);
            ADD_FAILURE() << "no error";
        } catch (const GameError& e) {
            EXPECT_EQ(e.code, ErrNetwork);
        }
        EXPECT_TRUE(tp.p.GatewayUrl.isEmpty());
        // The assertion keeps last() from running on an empty list. It returns from this helper
        // only, and the calling test goes on.
        ASSERT_FALSE(tp.host.logLines.isEmpty());
        EXPECT_TRUE(tp.host.logLines.last().endsWith(QStringLiteral("  网络超时")));
    }
    // Program time runs 50 times faster than the loopback server: time-outs cost little.
    void fastTime() { tp.host.onPump = [this] { tp.clock.advanceMs(49); }; }

    TestProgram tp;
    RecordingServer server;
};

TEST(Gateway, IsTheGameUrlUpToSanguoInItsPath)
{
    // Only the path counts. In "//sanguo.example.com" the text "/sanguo" already starts at the
    // second slash of the scheme, and it may also stand in the query; neither may match. What
    // precedes it in the path is kept, so /game/sanguo/index.jsp gives /game/http.do. Without a
    // match the gateway is empty.
    const std::pair<const char*, const char*> cases[] = {
        {"http://s12.game.test:8080/sanguo/index.jsp?k=1/sanguo", "http://s12.game.test:8080/http.do"},
        {"http://sanguo.example.com/sanguo/index.jsp?x=1", "http://sanguo.example.com/http.do"},
        {"https://sanguo.example.com:81/game/sanguo/index.jsp", "https://sanguo.example.com:81/game/http.do"},
        {"http://s12.game.test/index.jsp", ""},
        {"http://sanguo.example.com/index.jsp?next=/sanguo/x", ""},
        {"http://sanguo.example.com?next=/sanguo/x", ""},
        {"http://sanguo.example.com", ""},
    };
    for (const auto& [url, gateway] : cases)
        EXPECT_EQ(GatewayFromGameUrl(QString::fromLatin1(url)), QString::fromLatin1(gateway)) << url;
}

TEST_F(GameRequestTest, PostsTheQueryWithThePlayerIdOfTheLiveRole)
{
    server.on("/http.do", Reply::Text("{\"error\":0}"));
    EXPECT_EQ(SendGameRequest(tp.p, QStringLiteral("serverType=farm&eventID=1&name=张")), QStringLiteral("{\"error\":0}"));
    const RecordedRequest r = server.last();
    EXPECT_EQ(r.method, "POST");
    // The separators stay as they are while 张 becomes its three UTF-8 bytes, E5 BC A0. The player
    // id 777 comes from role 3, the CurrentRole, and is appended last.
    EXPECT_EQ(r.body, "serverType=farm&eventID=1&name=%E5%BC%A0&playerID=777");
    EXPECT_EQ(r.header("CONTENT-TYPE"), "application/x-www-form-urlencoded");
    EXPECT_TRUE(tp.host.logLines.isEmpty());
}

TEST_F(GameRequestTest, WithoutGatewayNothingIsSent)
{
    // An empty gateway ends in the same error and log line as a real time-out, although no
    // connection is tried.
    tp.p.GatewayUrl.clear();
    expectNetworkFailure(QStringLiteral("serverType=farm&eventID=1"));
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(GameRequestTest, AStopSendsNothingMoreAndIsNoNetworkFailure)
{
    fastTime();
    server.on("/http.do", Reply::Never());
    tp.p.StopRequested = true;
    EXPECT_THROW(SendGameRequest(tp.p, QStringLiteral("q=1")), PlayStopped);
    EXPECT_EQ(server.requestCount(), 0);

    // A stop while the first attempt waits: its time-out is not tried again.
    tp.p.StopRequested = false;
    // This replaces the hook set by fastTime, so it has to advance the clock itself. The flag is
    // raised only while the program pumps, which lets the request leave first.
    tp.host.onPump = [this] {
        tp.clock.advanceMs(49);
        tp.p.StopRequested = true;
    };
    EXPECT_THROW(SendGameRequest(tp.p, QStringLiteral("q=1")), PlayStopped);
    // The first call sent nothing, so this one request belongs to the second call; a retry would
    // make it 2.
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_TRUE(tp.host.logLines.isEmpty());
    // Unlike a network failure, a stop keeps the gateway and writes no log line.
    EXPECT_FALSE(tp.p.GatewayUrl.isEmpty());
}

TEST_F(GameRequestTest, ATimeOutIsRetriedOnce)
{
    fastTime();
    server.on("/http.do", Reply::Text("{\"error\":0}"));
    // Limited to one use, this reply goes before the lasting one registered above: the first
    // attempt hangs and the second gets the text.
    server.on("/http.do", Reply::Never(), 1);
    EXPECT_EQ(SendGameRequest(tp.p, QStringLiteral("q=1")), QStringLiteral("{\"error\":0}"));
    EXPECT_EQ(server.requestCount(), 2);
    // The retry sends the complete body again, with the player id appended once and not twice.
    EXPECT_EQ(server.requests()[1].body, "q=1&playerID=777");
    EXPECT_FALSE(tp.p.GatewayUrl.isEmpty());
}

TEST_F(GameRequestTest, TwoTimeOutsAreANetworkFailure)
{
    fastTime();
    server.on("/http.do", Reply::Never());
    expectNetworkFailure(QStringLiteral("q=1"));
    EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(GameRequestTest, OtherFailuresAreNotRetried)
{
    // A broken connection (transport failure) and the server's own time-out answer (an
    // empty answer without a time-out) both fail at once.
    server.on("/http.do", Reply::Drop(), 1);
    expectNetworkFailure(QStringLiteral("q=1"));
    EXPECT_EQ(server.requestCount(), 1);

    // The failure above emptied the gateway. Without a new one the next call would send nothing
    // and the count would stay at 1.
    tp.p.GatewayUrl = server.url(QStringLiteral("/http.do"));
    server.on("/http.do", Reply::Text("{\"a\":1,\"error\":\"timeout\",\"b\":1}"));
    expectNetworkFailure(QStringLiteral("q=1"));
    // The count runs on from the first half: one dropped request plus one answered with the
    // time-out text, neither repeated.
    EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(GameRequestTest, AnAnswerLargerThanAnyGameAnswerIsANetworkFailure)
{
    // The JSON around the filler adds 12 bytes, 10 before and 2 after, so the answer is just over
    // the limit.
    server.on("/http.do", Reply::Text("{\"block\":\"" + QByteArray(WinInetHttp::MaxResponseBytes, 'x') + "\"}"));
    expectNetworkFailure(QStringLiteral("q=1"));
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(tp.p.Http->IsTimeOut, 2);
}

class CheckGameResultTest : public GameRequestTest {
protected:
    bool check(const QString& answer, double& nextRun, const QString& label, bool alwaysLog)
    {
        // nextRun is passed by reference: the tests set it beforehand and read back what the
        // judging made of it.
        return CheckGameResult(tp.p, 3, answer, nextRun, label, alwaysLog);
    }
    // In days: 0.0069444 * 1440 is 9.9999 minutes. The comparison below allows only rounding
    // noise, so writing 1.0 / 144 here would fail it.
    const double tenMinutes = 0.0069444;
};

TEST_F(CheckGameResultTest, ErrorZeroIsSuccessAndIsLoggedWithTheLabel)
{
    double nextRun = 0;
    EXPECT_TRUE(check(QStringLiteral("{\"error\":0}"), nextRun, QStringLiteral("在线奖励"), false));
    EXPECT_EQ(nextRun, 0);
    ASSERT_EQ(tp.host.logLines.size(), 1);
    // The line is written although alwaysLog is false, and it ends at the colon because the answer
    // holds no message.
    EXPECT_EQ(tp.host.logLines[0], FormatTimeOfDay(tp.clock.now()) + QStringLiteral(" 3 [张三] 在线奖励："));
}

TEST_F(CheckGameResultTest, RefusalPostponesAnUnsetNextRunAndLogsOnlyWhenAsked)
{
    const QString answer = QStringLiteral("{\"error\":1,\"message\":\"体力不足\"}");
    double nextRun = 0;
    EXPECT_FALSE(check(answer, nextRun, QStringLiteral("医馆"), false));
    // Zero means unset, so the refusal moves the next run to ten minutes from now.
    EXPECT_DOUBLE_EQ(nextRun, tp.clock.now() + tenMinutes);
    EXPECT_TRUE(tp.host.logLines.isEmpty());

    nextRun = 0;
    EXPECT_FALSE(check(answer, nextRun, QStringLiteral("医馆"), true));
    ASSERT_EQ(tp.host.logLines.size(), 1);
    EXPECT_TRUE(tp.host.logLines[0].endsWith(QStringLiteral(" 3 [张三] 医馆：体力不足")));

    const double set = 46001.25;
    nextRun = set;
    check(answer, nextRun, QString(), false);
    EXPECT_EQ(nextRun, set);   // a next run already set is left alone
}

TEST_F(CheckGameResultTest, SuccessTextWinsOverTheErrorCodeAndMessagesAreJoined)
{
    double nextRun = 0;
    const QString answer = QStringLiteral(
        R"({"error":1,"block":[[{"value":"领取成功"}]],"scrollMsg":"A","confirmMsg":"B","message":"C"})");
    // The code 1 alone would be a refusal; the text 领取成功 in the block turns it into a success, and
    // nextRun is not postponed.
    EXPECT_TRUE(check(answer, nextRun, QStringLiteral("在线奖励"), false));
    // The block's value and the three messages are joined without separators, giving 领取成功ABC.
    EXPECT_EQ(tp.p.LastMessage, QStringLiteral("【S12】 3.张三      在线奖励：领取成功ABC"));
    EXPECT_EQ(nextRun, 0);
}

TEST_F(CheckGameResultTest, TimeOutOrEmptyAnswerMeansTryAgainNextVisit)
{
    for (const QString& answer : {QString(), QStringLiteral("{\"a\":1,\"error\":\"timeout\",\"b\":2}")}) {
        double nextRun = 46001.25;
        EXPECT_FALSE(check(answer, nextRun, QStringLiteral("x"), true));
        // A refusal leaves a next run that is already set alone, but here 46001.25 is reset to 0.
        EXPECT_EQ(nextRun, 0);
    }
    // Checked after the loop, so it covers both answers, even though alwaysLog was true.
    EXPECT_TRUE(tp.host.logLines.isEmpty());
}

TEST_F(CheckGameResultTest, AnswerWithoutMessageIsLoggedWhole)
{
    double nextRun = 0;
    const QString page = QStringLiteral("<html>busy</html>");
    EXPECT_FALSE(check(page, nextRun, QString(), true));
    ASSERT_EQ(tp.host.logLines.size(), 1);
    // With an empty label the colon is missing too, and the text follows the name directly.
    EXPECT_TRUE(tp.host.logLines[0].endsWith(QStringLiteral("[张三] <html>busy</html>")));
}

TEST_F(CheckGameResultTest, UnreadableMessageReachesTheCaller)
{
    double nextRun = 0;
    // The exception must pass through the judging instead of becoming a false result or a log
    // line.
    EXPECT_THROW(check(QStringLiteral(R"({"error":1,"x":{"value":"y"}})"), nextRun, QString(), true), ScriptError);
}

TEST_F(CheckGameResultTest, JudgingLeavesTheOtherSlotsAlone)
{
    tp.p.JsSlots[0].SetJs(QStringLiteral("{\"keep\":1}"));
    double nextRun = 0;
    check(QStringLiteral("{\"error\":0,\"keep\":2}"), nextRun, QString(), false);
    EXPECT_EQ(tp.p.JsSlots[0].GetJs(QStringLiteral("keep")), QJsonValue(1));
    // The judged answer stays readable in slot 2 afterwards, while slot 0 keeps its own value for
    // the same key.
    EXPECT_EQ(tp.p.JsSlots[2].GetJs(QStringLiteral("keep")), QJsonValue(2));
}
}
