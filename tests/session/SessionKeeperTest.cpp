#include "FakeGame.h"

#include "ground/GameError.h"
#include "net/WinInetHttp.h"
#include "program/Settings.h"
#include "session/GameEntry.h"
#include "session/PlayerStatus.h"
#include "session/SessionKeeper.h"

#include <gtest/gtest.h>

namespace {

// A login logs this for each failed attempt that got an answer, so counting it gives the number of
// attempts. A transport failure logs none.
const QString RetryLine = QStringLiteral("登陆失败，正在重新登录！");

class SessionKeeperTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetUpStoredUrlRole(tp, game, 1);
        SetUpStoredUrlRole(tp, game, 2);
        game.gateway("serverType=player&eventID=1",
                     R"({"error":0,"block":{"curExecution":20,"nation":"蜀","shengwang":310}})");
    }
    // Role `role` may only use its stored URL, and that one leads to an expired session.
    void breakStoredUrl(int role)
    {
        // With this channel the login cannot fall back to a portal, so the requests a test counts
        // are those to the stored URL alone.
        tp.p.role(role).GameCop = UrlOnlyChannel;
        tp.p.role(role).GameUrl = game.server.url(QStringLiteral("/expired/sanguo/index.jsp"));
        game.server.on("/expired/sanguo/index.jsp", Reply::Text("<html>登录已过期，请重新登录！</html>"));
    }
    // Turns the thrown GameError into its code for comparison; 0 means the login went through. Any
    // other exception passes on and fails the test.
    int loginError(quint8 role)
    {
        try {
            EnsureLogin(tp.p, role);
        } catch (const GameError& e) {
            return e.code;
        }
        return 0;
    }
    int retryLines() const { return tp.host.logLines.filter(RetryLine).size(); }

    TestProgram tp;
    FakeGame game;
};

TEST_F(SessionKeeperTest, LoginRefreshesThePlayerStatus)
{
    EnsureLogin(tp.p, 1);
    const RoleRecord& r = tp.p.role(1);
    EXPECT_EQ(tp.p.CurrentRole, 1);
    EXPECT_EQ(r.execution, 20);
    EXPECT_EQ(r.GamePlayerNation, QStringLiteral("蜀"));
    // Derived from the nation text: 蜀 gives 2.
    EXPECT_EQ(r.nationNumber, 2);
    EXPECT_EQ(r.prestige, 310);
    EXPECT_EQ(ReadIniValue(tp.p, RoleSection(1), QStringLiteral("GamePlayerNation"), QString()), QStringLiteral("蜀"));
    // The player ID is appended to the text scripted in SetUp, so the scripted text needs to match
    // only a part of the body. Using last() also shows that the status request ends the login.
    EXPECT_EQ(game.gatewayBodies().last(), QStringLiteral("serverType=player&eventID=1&playerID=10001"));
}

TEST_F(SessionKeeperTest, AStopDuringALoginEndsItWithoutCountingAFailure)
{
    // The stop arrives while the start page is being fetched: nothing further is sent.
    tp.p.Running = true;
    // The hook runs while the login waits for an answer. Testing the request count holds the stop
    // back until the server has seen the first request, so it falls inside the login and not
    // before it.
    tp.host.onPump = [this] {
        if (game.server.requestCount() > 0)
            tp.p.StopRequested = true;
    };
    EXPECT_THROW(EnsureLogin(tp.p, 1), PlayStopped);
    EXPECT_EQ(game.server.requestCount(), 1);
    EXPECT_EQ(tp.p.LoginFailures, 0);
    EXPECT_EQ(retryLines(), 0);
    EXPECT_TRUE(tp.p.GatewayUrl.isEmpty());
}

TEST_F(SessionKeeperTest, UrlOnlyRoleRetriesWhileRunningAndNeverReachesAPortal)
{
    breakStoredUrl(1);
    tp.p.Running = true;
    EXPECT_EQ(loginError(1), ErrLogin);
    // One line and one request for each attempt, until the program's failure count reaches the
    // limit.
    EXPECT_EQ(retryLines(), LoginAttemptLimit);
    EXPECT_EQ(game.server.requestCount(), LoginAttemptLimit);   // the stored URL only
    EXPECT_TRUE(tp.p.GatewayUrl.isEmpty());
}

TEST_F(SessionKeeperTest, FailureCountIsProgramWide)
{
    breakStoredUrl(2);
    tp.p.Running = true;
    // Two short of the limit: two more failures reach it, so the login logs two retry lines
    // instead of LoginAttemptLimit.
    tp.p.LoginFailures = LoginAttemptLimit - 2;   // left by another role
    EXPECT_EQ(loginError(2), ErrLogin);
    EXPECT_EQ(retryLines(), 2);

    // A success resets it.
    tp.p.LoginFailures = 3;
    // Role 1 still has the working URL from SetUp; only role 2 was broken.
    EnsureLogin(tp.p, 1);
    EXPECT_EQ(tp.p.LoginFailures, 0);
}

TEST_F(SessionKeeperTest, StoppedPlayMakesOneAttemptThenTheStatusRequestFails)
{
    breakStoredUrl(1);
    // Running is not set here, so the failed attempt is not repeated. The login then goes on to
    // the status request, whose failure gives ErrNetwork and not ErrLogin.
    EXPECT_EQ(loginError(1), ErrNetwork);
    EXPECT_EQ(retryLines(), 1);
    EXPECT_EQ(tp.host.logLines.filter(QStringLiteral("网络超时")).size(), 1);
}

TEST_F(SessionKeeperTest, TransportFailureEndsTheLoginAtOnce)
{
    // Nothing listens on this port, so the connection itself fails. The expired page is different:
    // it is an answer, and the login may try again after it.
    tp.p.role(1).GameUrl = QStringLiteral("http://127.0.0.1:%1/s1/sanguo/index.jsp").arg(RecordingServer::UnusedPort());
    tp.p.Running = true;
    EXPECT_EQ(loginError(1), ErrLogin);
    EXPECT_EQ(retryLines(), 0);
    EXPECT_EQ(game.server.requestCount(), 0);   // no portal after a transport failure
}

TEST_F(SessionKeeperTest, ActionPointsAreToppedUpBelowTheThreshold)
{
    QStringList used;
    bool itemFound = true;
    // Records each call as "role:items". A false result says that no item was used, and then the
    // status is not read a second time.
    tp.p.UseItemForExecution = [&](Program&, quint8 role, const QString& items) {
        used << QString::number(role) + u':' + items;
        return itemFound;
    };
    game.gateway("serverType=player&eventID=1",
                 R"({"error":0,"block":{"curExecution":80,"nation":"蜀","shengwang":310}})");
    // The last argument limits this answer to one request, after which the one above applies. The
    // login therefore reads 20, which is below the threshold of 50, has an item used, and reads
    // the status again to get 80.
    game.gateway("serverType=player&eventID=1",
                 R"({"error":0,"block":{"curExecution":20,"nation":"蜀","shengwang":310}})", 1);
    RoleRecord& r = tp.p.role(1);
    r.AutoExecution = QStringLiteral("50;回生丹,小回生丹");
    EnsureLogin(tp.p, 1);
    EXPECT_EQ(used, QStringList{QStringLiteral("1:回生丹,小回生丹")});
    EXPECT_EQ(r.execution, 80);
    EXPECT_EQ(game.gatewayBodies().filter(QStringLiteral("serverType=player")).size(), 2);

    // Above the threshold, or without an item to use, the status is read once.
    for (const QString& setting : {QStringLiteral("10;回生丹"), QStringLiteral("90;回生丹"), QStringLiteral("90")}) {
        game.server.clearRequests();
        used.clear();
        itemFound = false;
        r.AutoExecution = setting;
        RefreshPlayerStatus(tp.p, 1);
        EXPECT_EQ(game.gatewayBodies().size(), 1) << setting.toStdString();
        // The status now gives 80 points. A threshold of 10 is already met, so no item is asked
        // for. With "90;回生丹" one is asked for, but itemFound is false and no second read follows.
        // A bare "90" is below its threshold too, but names no item to use.
        EXPECT_EQ(used.size(), setting == u"90;回生丹" ? 1 : 0) << setting.toStdString();
    }
}

TEST_F(SessionKeeperTest, StatusNumbersBeyondTheirFieldsAreClamped)
{
    game.gateway("serverType=player&eventID=1", R"({"error":0,"block":{"curExecution":1e9,"nation":"蜀","shengwang":-1e308}})");
    EnsureLogin(tp.p, 1);
    // 1e9 does not fit the 16-bit range and stops at its maximum. The prestige of -1e308 stops one
    // above the lowest 32-bit value.
    EXPECT_EQ(tp.p.role(1).execution, 32767);
    EXPECT_EQ(tp.p.role(1).prestige, -2147483647);
}

TEST(ExecutionThreshold, ReadsTheLeadingNumber)
{
    // Leading blanks are skipped and reading stops at the first character that cannot continue the
    // number, so "30,5" gives 30. Text without a leading number gives 0.
    const std::pair<const char*, double> cases[] = {
        {"50;回生丹,小回生丹", 50}, {"", 0}, {"回生丹", 0}, {" 7.5x;a", 7.5}, {"30,5;x", 30},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ExecutionThreshold(QString::fromUtf8(text)), value) << text;
}

TEST_F(SessionKeeperTest, QuizClockWithoutAServerDateStartsTheDayNow)
{
    EnsureLogin(tp.p, 1);
    game.gateway("serverType=questionsanswers", R"({"error":0})");
    const double now = tp.p.clock->now();
    RefreshQuizClock(tp.p, 1);
    // Dates are counted in days, so 1.0 / 86400 allows one second for the time that passes between
    // reading `now` and the refresh.
    EXPECT_NEAR(tp.p.role(1).ServerDayStart, now, 1.0 / 86400);
    // The quiz starts half a day after the start of the server's day, here twelve hours from now.
    EXPECT_NEAR(tp.p.role(1).QuizStart, now + 0.5, 1.0 / 86400);
}

}  // namespace
