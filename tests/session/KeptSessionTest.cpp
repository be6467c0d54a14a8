// Sessions kept per role, on the wire: two accounts on a game played by the recording server,
// each entering through its stored game link.
#include "FakeGame.h"

#include "ground/Clock.h"
#include "ground/Dates.h"
#include "ground/GameError.h"
#include "net/WinInetHttp.h"
#include "play/Scheduler.h"
#include "program/ActivityLog.h"
#include "program/Settings.h"
#include "session/PlayerStatus.h"
#include "session/SessionKeeper.h"

#include <gtest/gtest.h>

namespace {

const QByteArray SessionOver = R"({"state":"relogin","error":"timeout","message":"登录已超时，请重新登录"})";
const QString EndedLine = QStringLiteral("游戏会话已结束，重新登录");

class KeptSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetUpStoredUrlRole(tp, game, 1);
        // Role 2 is another account, on server s2 of the same game.
        SetUpStoredUrlRole(tp, game, 2);
        tp.p.role(2).GameUrl = game.server.url(QStringLiteral("/s2/sanguo/index.jsp?userName=acc2&pwd=sessionpw8"));
        game.server.on("/s2/sanguo/index.jsp", Reply::Text(StartPageHtml(QStringLiteral("acc2"), QStringLiteral("2区#")))
                                                   .header("Set-Cookie", "JSESSIONID=CD34; Path=/"));
        game.server.on("/s2/http.do", Reply::Text(R"({"error":0,"playerID":"20002","playerName":"关羽","step":5})"), -1,
                       "serverType=build&eventID=1");
        for (const char* gateway : {"/s1/http.do", "/s2/http.do"})
            game.server.on(gateway, Reply::Text(R"({"error":0,"block":{"curExecution":20,"nation":"蜀","shengwang":310}})"),
                           -1, "serverType=player&eventID=1");
    }
    // What reached the game since the last look: "GET path", or "POST path body", with the
    // cookie sent.
    QStringList wire()
    {
        QStringList lines;
        for (const RecordedRequest& r : game.server.requests()) {
            QString line = QString::fromLatin1(r.method + ' ' + r.path());
            if (r.method == "POST")
                line += u' ' + QString::fromUtf8(r.body).section(u'&', 0, 1);
            if (!r.header("Cookie").isNull())
                line += QStringLiteral(" [") + QString::fromLatin1(r.header("Cookie")) + u']';
            lines << line;
        }
        game.server.clearRequests();
        return lines;
    }
    void advanceMinutes(int minutes) { tp.clock.advanceMs(qint64(minutes) * 60 * 1000); }
    int logins() const { return tp.host.logLines.filter(QStringLiteral("登录成功")).size(); }

    TestProgram tp;
    FakeGame game;
};

const QStringList LoginOfRoleOne = {"GET /s1/sanguo/index.jsp", "POST /s1/http.do serverType=build&eventID=1 [JSESSIONID=AB12]",
                                    "POST /s1/http.do serverType=player&eventID=1 [JSESSIONID=AB12]"};
const QStringList LoginOfRoleTwo = {"GET /s2/sanguo/index.jsp", "POST /s2/http.do serverType=build&eventID=1 [JSESSIONID=CD34]",
                                    "POST /s2/http.do serverType=player&eventID=1 [JSESSIONID=CD34]"};
const QString StatusOfRoleOne = QStringLiteral("POST /s1/http.do serverType=player&eventID=1 [JSESSIONID=AB12]");
const QString StatusOfRoleTwo = QStringLiteral("POST /s2/http.do serverType=player&eventID=1 [JSESSIONID=CD34]");

// Roles 1, 2, 1, 2, each asked for its status once served again. Kept, a role comes back
// without a login and with its own cookie; with KeepSessions 0 every switch logs in afresh.
TEST_F(KeptSessionTest, ComingBackToARoleSendsNoLoginUnlessSessionsAreShared)
{
    for (const bool keep : {true, false}) {
        tp.p.Sessions.forgetAll();
        tp.p.GatewayUrl.clear();
        tp.p.Sessions.policy.keep = keep;
        EnsureLogin(tp.p, 1);
        EnsureLogin(tp.p, 2);
        const auto first = tp.p.Http;
        EXPECT_EQ(wire(), LoginOfRoleOne + LoginOfRoleTwo);
        for (const quint8 role : {1, 2}) {
            EnsureLogin(tp.p, role);
            RefreshPlayerStatus(tp.p, role);
        }
        const QStringList back = {StatusOfRoleOne, StatusOfRoleTwo};
        EXPECT_EQ(wire(), keep ? back : LoginOfRoleOne + QStringList{StatusOfRoleOne} + LoginOfRoleTwo + QStringList{StatusOfRoleTwo}) << keep;
        EXPECT_EQ(tp.p.Http == first, keep);
        EXPECT_EQ(tp.p.Sessions.keptCount(), keep ? 2u : 0u);
    }
}

// A login while no role is live (the account dialog's) gets a client of its own: the kept
// session still live on the shared client keeps its proxy, and so does its next request.
TEST_F(KeptSessionTest, ALoginWithoutALiveRoleLeavesTheKeptClientsProxyAlone)
{
    EnsureLogin(tp.p, 1);
    tp.p.role(2).ProxyUrl = QStringLiteral("http://127.0.0.1:9");   // nobody listens there
    tp.p.CurrentRole = 0;
    try {
        EnsureLogin(tp.p, 2, true);
    } catch (const GameError&) {
    }
    const KeptSession* one = tp.p.Sessions.find(1);
    ASSERT_NE(one, nullptr);
    EXPECT_FALSE(one->http->Proxy().isSet());
    wire();
    EnsureLogin(tp.p, 1);
    RefreshPlayerStatus(tp.p, 1);
    EXPECT_EQ(wire(), QStringList{StatusOfRoleOne});
}

// The game ended role 1's kept session while role 2 was served: its own time-out answer to
// the first request. The scheduler's step logs the role in once and runs again; the turn goes
// on as if nothing had happened.
TEST_F(KeptSessionTest, ASessionTheGameEndedCostsOneLoginAndTheStepRunsAgain)
{
    EnsureLogin(tp.p, 1);
    EnsureLogin(tp.p, 2);
    wire();
    game.server.on("/s1/http.do", Reply::Text(SessionOver), 1, "serverType=player&eventID=1");
    const std::vector<TaskRow> rows = {{5, 0, [](Program& p, quint8 r) {
                                            RefreshPlayerStatus(p, r);
                                            p.role(r).FarmDue = p.clock->now() + OneMinute;
                                            return TaskOutcome::Continue;
                                        }}};
    RoleRecord& r = tp.p.role(1);
    r.TaskList = QStringLiteral("1");
    r.ServerDayStart = tp.clock.now();
    r.QuizStart = tp.clock.now() + 0.5;
    tp.p.RoleTicked[1] = true;
    tp.p.Running = true;
    tp.p.CycleRole = 1;
    tp.host.logLines.clear();
    SchedulerTick(tp.p, rows);

    EXPECT_EQ(wire(), QStringList{StatusOfRoleOne} + LoginOfRoleOne + QStringList{StatusOfRoleOne});
    EXPECT_EQ(tp.host.logLines.filter(EndedLine).size(), 1);
    EXPECT_TRUE(tp.host.logLines.filter(QStringLiteral("网络超时")).isEmpty());
    EXPECT_EQ(r.turns.failedTurns, 0);
    EXPECT_NEAR(r.FarmDue, tp.clock.now() + OneMinute, OneSecond);   // the step ran to its end
    EXPECT_TRUE(r.turns.loggedIn);
}

// Found by the refreshes of a switch (ten minutes old), the end costs one login inside
// EnsureLogin. Once the session has answered, an ended one is the network failure it always
// was: the step fails, and the next visit logs in once.
TEST_F(KeptSessionTest, AnEndedSessionIsFoundAtItsFirstAnswerWhereverThatIs)
{
    EnsureLogin(tp.p, 1);
    EnsureLogin(tp.p, 2);
    wire();
    advanceMinutes(11);
    game.server.on("/s1/http.do", Reply::Text(SessionOver), 1, "serverType=player&eventID=1");
    EnsureLogin(tp.p, 1);
    EXPECT_EQ(wire(), QStringList{StatusOfRoleOne} + LoginOfRoleOne);
    EXPECT_EQ(tp.host.logLines.filter(EndedLine).size(), 1);

    RefreshPlayerStatus(tp.p, 1);
    game.server.on("/s1/http.do", Reply::Text(SessionOver), 1, "serverType=player&eventID=1");
    try {
        RefreshPlayerStatus(tp.p, 1);
        ADD_FAILURE() << "the ended session was answered";
    } catch (const SessionEnded&) {
        ADD_FAILURE() << "a session that has answered ended as a network failure";
    } catch (const GameError& e) {
        EXPECT_EQ(e.code, ErrNetwork);
    }
    EXPECT_EQ(tp.host.logLines.filter(QStringLiteral("网络超时")).size(), 1);
    wire();
    EnsureLogin(tp.p, 1);
    EXPECT_EQ(wire(), LoginOfRoleOne);
}

// When a switch logs in, sends nothing, or repeats the refreshes of a login.
TEST_F(KeptSessionTest, SessionsEndWhenIdleOldOrNoLongerTheRolesAndRefreshWhenStale)
{
    int refreshes = 0;
    tp.p.PostLoginRefreshes.push_back([&](Program&, quint8) { ++refreshes; });
    const struct {
        const char* name;
        std::function<void()> meanwhile;   // while role 2 is served
        bool skipRefresh;
        QStringList expected;
        int refreshes;
    } cases[] = {
        {"just served", [] {}, false, {}, 0},
        {"refreshes ten minutes old", [&] { advanceMinutes(11); }, false, {StatusOfRoleOne}, 1},
        {"the status alone when refreshes are skipped", [&] { advanceMinutes(11); }, true, {StatusOfRoleOne}, 0},
        {"idle beyond the limit", [&] { advanceMinutes(SessionPolicy::DefaultIdleMinutes + 1); }, false, LoginOfRoleOne, 1},
        {"older than the limit though in use",
         [&] {
             for (int quarter = 1; quarter < 4 * SessionPolicy::DefaultMaxHours; ++quarter) {
                 advanceMinutes(15);
                 EnsureLogin(tp.p, 1);
                 RefreshPlayerStatus(tp.p, 1);
             }
             advanceMinutes(16);
             EnsureLogin(tp.p, 2);
             wire();
             refreshes = 0;
         },
         false, LoginOfRoleOne, 1},
        {"another account", [&] { tp.p.role(1).GameUser = QStringLiteral("user9"); }, false, LoginOfRoleOne, 1},
        {"the same account entered by another role", [&] {
             SetUpStoredUrlRole(tp, game, 3);
             EnsureLogin(tp.p, 3);
             wire();
             refreshes = 0;
         },
         false, LoginOfRoleOne, 1},
    };
    for (const auto& c : cases) {
        tp.p.Sessions.forgetAll();
        tp.p.GatewayUrl.clear();
        tp.p.role(1).GameUser = QStringLiteral("user1");
        EnsureLogin(tp.p, 1);
        EnsureLogin(tp.p, 2);
        wire();
        refreshes = 0;
        c.meanwhile();
        qint16 nation = DefaultNation;
        EnsureLogin(tp.p, 1, c.skipRefresh, nation);
        EXPECT_EQ(wire(), c.expected) << c.name;
        EXPECT_EQ(refreshes, c.refreshes) << c.name;
    }
}

// A removed role takes its session along; the roles after it keep theirs under their new number.
TEST_F(KeptSessionTest, RemovingARoleMovesTheKeptSessionsWithTheRoles)
{
    EnsureLogin(tp.p, 1);
    EnsureLogin(tp.p, 2);
    EnsureLogin(tp.p, 1);
    wire();
    ASSERT_TRUE(RemoveRole(tp.p, 1, nullptr));
    EnsureLogin(tp.p, 1);
    RefreshPlayerStatus(tp.p, 1);
    EXPECT_EQ(wire(), QStringList{StatusOfRoleTwo});
    EXPECT_EQ(tp.p.Sessions.keptCount(), 1u);
}

// The settings of [UserInfo], as start-up reads them.
TEST(SessionPolicySettings, AreReadWithTheirDefaults)
{
    TestProgram tp;
    LoadSessionPolicy(tp.p);
    EXPECT_TRUE(tp.p.Sessions.policy.keep);
    EXPECT_NEAR(tp.p.Sessions.policy.idleLimit, 25 * OneMinute, 1e-9);
    EXPECT_NEAR(tp.p.Sessions.policy.maxAge, 0.5, 1e-9);
    WriteIniValue(tp.p, UserInfoSection, KeepSessionsKey, QStringLiteral("0"));
    WriteIniValue(tp.p, UserInfoSection, SessionIdleMinutesKey, QStringLiteral("10"));
    WriteIniValue(tp.p, UserInfoSection, SessionMaxHoursKey, QStringLiteral("0"));   // at least one hour
    LoadSessionPolicy(tp.p);
    EXPECT_FALSE(tp.p.Sessions.policy.keep);
    EXPECT_NEAR(tp.p.Sessions.policy.idleLimit, 10 * OneMinute, 1e-9);
    EXPECT_NEAR(tp.p.Sessions.policy.maxAge, 60 * OneMinute, 1e-9);
}

}  // namespace
