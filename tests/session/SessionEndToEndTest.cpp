// Logins against the simulated world, as the scheduler drives them.
#include "SimSession.h"

#include "ground/GameError.h"
#include "net/WinInetHttp.h"
#include "ops/PlayStatus.h"
#include "program/ActivityLog.h"
#include "program/Settings.h"
#include "session/GameEntry.h"
#include "session/PlayerStatus.h"
#include "session/SessionKeeper.h"

#include <gtest/gtest.h>

namespace {

const QString Official = QStringLiteral("官网三国时代");
const QString Qihoo = QStringLiteral("360三国时代");

class SessionEndToEnd : public ::testing::Test {
protected:
    // Returns the code of the GameError that ended the login, or 0 if it returned normally. Other
    // exceptions pass through and fail the test.
    int errorOf(quint8 role)
    {
        try {
            EnsureLogin(s.p, role);
        } catch (const GameError& e) {
            return e.code;
        }
        return 0;
    }
    // Reads the settings file and not the record in memory, so it shows what was really saved.
    QString stored(int role, const char* key) { return ReadIniValue(s.p, RoleSection(role), QString::fromLatin1(key), QString()); }

    SimSession s;
};

TEST_F(SessionEndToEnd, OfficialRoleLogsInThroughThePortalThenThroughItsStoredUrl)
{
    s.addRole(1, Official, QStringLiteral("zhao"), QStringLiteral("demo-zhao"), QStringLiteral("1区"));
    EnsureLogin(s.p, 1);

    const RoleRecord& r = s.p.role(1);
    EXPECT_EQ(s.p.GatewayUrl, s.server.url(QStringLiteral("s1")) + QStringLiteral("/http.do"));
    EXPECT_EQ(s.p.CurrentRole, 1);
    EXPECT_EQ(r.GamePlayerName, QStringLiteral("赵安"));
    EXPECT_EQ(r.GamePlayerNation, QStringLiteral("魏"));
    EXPECT_EQ(r.nationNumber, 1);
    EXPECT_TRUE(r.GameUrl.startsWith(s.server.url(QStringLiteral("s1")) + QStringLiteral("/sanguo/index.jsp?")));
    EXPECT_EQ(s.log(QStringLiteral("/official/game_gateway/http.do")).size(), 1);
    EXPECT_EQ(s.tp.host.roleListRefreshes, 1);

    // What a restart reads back: the game URL learned through the portal, sealed.
    s.tp.reload();
    EXPECT_EQ(s.p.role(1).GameUrl, r.GameUrl);
    EXPECT_EQ(stored(1, "GamePlayerName"), QStringLiteral("赵安"));
    EXPECT_EQ(stored(1, "GamePlayerNation"), QStringLiteral("魏"));
    EXPECT_FALSE(stored(1, "GameUrl").contains(QStringLiteral("index.jsp")));

    s.forgetSession();
    s.clearLog();
    EnsureLogin(s.p, 1);
    EXPECT_FALSE(s.p.GatewayUrl.isEmpty());
    EXPECT_TRUE(s.log(QStringLiteral("/official/")).isEmpty());
    EXPECT_EQ(s.log(QStringLiteral("GET /s1/sanguo/index.jsp")).size(), 1);
}

TEST_F(SessionEndToEnd, UrlOnlyRoleLearnsItsServerFromThePage)
{
    s.addRole(1, Official, QStringLiteral("zhao"), QStringLiteral("demo-zhao"), QStringLiteral("1区"));
    EnsureLogin(s.p, 1);
    const QString url = s.p.role(1).GameUrl;

    // This role has no user, password or server name, so the URL copied from role 1 is all it can
    // log in with.
    s.addRole(2, UrlOnlyChannel, QString(), QString(), QString());
    s.p.role(2).GameUrl = url;
    EnsureLogin(s.p, 2);
    // The server name is read off the game page and must reach both the record and the settings
    // file.
    EXPECT_EQ(s.p.role(2).GameServer, QStringLiteral("1区"));
    EXPECT_EQ(stored(2, "GameServer"), QStringLiteral("1区"));
}

TEST_F(SessionEndToEnd, QihooRoleLogsIn)
{
    s.addRole(1, Qihoo, QStringLiteral("li"), QStringLiteral("demo-li"), QStringLiteral("1区"));
    EnsureLogin(s.p, 1);
    EXPECT_EQ(s.p.GatewayUrl, s.server.url(QStringLiteral("s1")) + QStringLiteral("/http.do"));
    EXPECT_EQ(s.p.role(1).GamePlayerName, QStringLiteral("李智"));
    EXPECT_EQ(s.log(QStringLiteral("POST /360/oauth2/authorize")).size(), 1);
    EXPECT_EQ(s.log(QStringLiteral("POST /s1/login.do")).size(), 1);
}

TEST_F(SessionEndToEnd, NewAccountCreatesItsCharacter)
{
    sim::FaultRule refuse;
    refuse.kind = sim::FaultKind::Refusal;
    refuse.match = QStringLiteral("serverType=createRole");
    // The first two requests to create a character are refused as if the name were taken, so the
    // login has to draw a new name each time and succeeds with the third.
    refuse.count = 2;
    refuse.text = QStringLiteral("该角色名已被使用");
    s.server.faults().add(refuse);
    s.addRole(1, Official, QStringLiteral("sun"), QStringLiteral("demo-sun"), QStringLiteral("2区"));
    EnsureLogin(s.p, 1);

    EXPECT_FALSE(s.p.GatewayUrl.isEmpty());
    EXPECT_EQ(s.log(QStringLiteral("serverType=createRole")).size(), 3);   // two refused names, then one accepted
    const QString name = s.p.role(1).GamePlayerName;
    EXPECT_FALSE(name.isEmpty());
    EXPECT_EQ(stored(1, "GamePlayerName"), name);
    // The world is read inside the callback, and the player pointer isn't kept beyond it. A
    // missing player gives false instead of a crash, and comparing names proves that the role kept
    // the accepted name and not a refused one.
    const bool created = s.server.withWorld([&](sim::World& w) {
        const sim::Player* player = w.player(QStringLiteral("sun"), QStringLiteral("s2"));
        return player && player->name == name && player->nation == 1 && player->step == -1;
    });
    EXPECT_TRUE(created);   // in nation 1, tutorial skipped
}

TEST_F(SessionEndToEnd, StoredUrlOfAnotherServerIsErased)
{
    s.addRole(1, Official, QStringLiteral("qian"), QStringLiteral("demo-qian"), QStringLiteral("1区"));
    EnsureLogin(s.p, 1);   // qian's 1区 has no character yet: one is created there
    const QString firstServerUrl = s.p.role(1).GameUrl;

    s.addRole(2, Official, QStringLiteral("qian"), QStringLiteral("demo-qian"), QStringLiteral("2区"));
    s.p.role(2).GameUrl = firstServerUrl;
    WriteIniSecret(s.p, RoleSection(2), QStringLiteral("GameUrl"), firstServerUrl);
    s.clearLog();
    EnsureLogin(s.p, 2);

    // Erased, then replaced by the URL the portal leads to.
    EXPECT_EQ(s.p.GatewayUrl, s.server.url(QStringLiteral("s2")) + QStringLiteral("/http.do"));
    EXPECT_EQ(s.p.role(2).GamePlayerName, QStringLiteral("钱明"));
    EXPECT_TRUE(s.p.role(2).GameUrl.startsWith(s.server.url(QStringLiteral("s2")) + QStringLiteral("/")));
    EXPECT_EQ(ReadIniSecret(s.p, RoleSection(2), QStringLiteral("GameUrl")), s.p.role(2).GameUrl);
    EXPECT_EQ(s.log(QStringLiteral("/official/game_gateway/http.do")).size(), 1);
}

TEST_F(SessionEndToEnd, WrongPasswordFailsAtTheAttemptLimit)
{
    s.addRole(1, Official, QStringLiteral("zhao"), QStringLiteral("wrong-password"), QStringLiteral("1区"));
    s.p.Running = true;
    EXPECT_EQ(errorOf(1), ErrLogin);
    EXPECT_EQ(s.log(QStringLiteral("POST /official/game_gateway/http.do")).size(), LoginAttemptLimit);
    // Each attempt writes its own line, so the number of lines equals the number of posts above.
    EXPECT_EQ(s.tp.host.logLines.filter(QStringLiteral("登陆失败，正在重新登录！")).size(), LoginAttemptLimit);
    EXPECT_EQ(s.p.LoginFailures, LoginAttemptLimit);
    EXPECT_TRUE(s.p.GatewayUrl.isEmpty());
}

TEST_F(SessionEndToEnd, LiveRoleIsNotLoggedInAgain)
{
    s.addRole(1, Official, QStringLiteral("zhao"), QStringLiteral("demo-zhao"), QStringLiteral("1区"));
    EnsureLogin(s.p, 1);
    // Comparing the total count shows that a live role causes no request at all, not even one to
    // check the session.
    const int requests = s.log().size();
    EnsureLogin(s.p, 1);
    EXPECT_EQ(s.log().size(), requests);
}

TEST_F(SessionEndToEnd, EachRoleKeepsItsClientAndCookiesUnlessSessionsAreShared)
{
    s.addRole(1, Official, QStringLiteral("zhao"), QStringLiteral("demo-zhao"), QStringLiteral("1区"));
    s.addRole(2, Qihoo, QStringLiteral("li"), QStringLiteral("demo-li"), QStringLiteral("1区"));
    EnsureLogin(s.p, 1);
    const std::shared_ptr<WinInetHttp> first = s.p.Http;
    const QString firstCookie = first->Cookie();
    ASSERT_TRUE(firstCookie.startsWith(QStringLiteral("JSESSIONID=")));

    EnsureLogin(s.p, 2);
    EXPECT_NE(s.p.Http, first);
    EXPECT_EQ(s.p.CurrentRole, 2);
    EXPECT_FALSE(s.p.Http->Cookie().isEmpty());
    EXPECT_NE(s.p.Http->Cookie(), firstCookie);

    // Back to role 1: its own client again, with its cookies, and no request.
    const std::shared_ptr<WinInetHttp> second = s.p.Http;
    s.clearLog();
    EnsureLogin(s.p, 1);
    EXPECT_EQ(s.p.Http, first);
    EXPECT_EQ(s.p.Http->Cookie(), firstCookie);
    EXPECT_TRUE(s.log().isEmpty());

    // With one shared session, through its stored URL on a fresh client again.
    s.p.Sessions.policy.keep = false;
    s.forgetSession();
    EnsureLogin(s.p, 2);
    const std::shared_ptr<WinInetHttp> shared = s.p.Http;
    s.clearLog();
    EnsureLogin(s.p, 1);
    EXPECT_NE(s.p.Http, shared);
    EXPECT_EQ(s.log(QStringLiteral("GET /s1/sanguo/index.jsp")).size(), 1);
    EXPECT_EQ(s.p.role(1).EntryPlayerId.isEmpty(), false);
}

TEST_F(SessionEndToEnd, NoSecretReachesTheLog)
{
    s.addRole(1, Official, QStringLiteral("zhao"), QStringLiteral("demo-zhao"), QStringLiteral("1区"));
    s.addRole(2, Qihoo, QStringLiteral("li"), QStringLiteral("demo-li"), QStringLiteral("1区"));
    s.addRole(3, Official, QStringLiteral("qian"), QStringLiteral("bad-secret-qian"), QStringLiteral("2区"));
    EnsureLogin(s.p, 1);
    EnsureLogin(s.p, 2);
    EXPECT_EQ(errorOf(3), ErrNetwork);   // not running: one failed attempt, then the status request fails

    QStringList secrets = {QStringLiteral("demo-zhao"), QStringLiteral("demo-li"), QStringLiteral("bad-secret-qian")};
    s.server.withWorld([&](sim::World& w) {
        for (const sim::Account& a : w.accounts())
            if (!a.sessionPassword.isEmpty())
                secrets << a.sessionPassword;
    });
    // Nor the session keys the roles keep: not in the log, the status file or the settings.
    for (const quint8 role : {1, 2}) {
        const KeptSession* kept = s.p.Sessions.find(role);
        ASSERT_NE(kept, nullptr) << int(role);
        for (const QString& pair : kept->http->Cookie().split(QStringLiteral("; ")))
            secrets << pair.section(u'=', 1);
    }
    PrepareDataFolder(s.p);
    ASSERT_TRUE(WritePlayStatus(s.p));
    const QString daily = s.dailyLogText();
    ASSERT_FALSE(daily.isEmpty());
    const QString status = ReadFileText(PlayStatusPath(s.p));
    const QString settings = ReadFileText(s.p.settingsPath());
    for (const QString& secret : secrets) {
        ASSERT_GE(secret.size(), 6) << secret.toStdString();
        EXPECT_FALSE(s.p.LogText.contains(secret)) << secret.toStdString();
        EXPECT_FALSE(daily.contains(secret)) << secret.toStdString();
        EXPECT_FALSE(status.contains(secret)) << secret.toStdString();
        EXPECT_FALSE(settings.contains(secret)) << secret.toStdString();
    }
}

TEST_F(SessionEndToEnd, RoleListIsRebuiltOnlyWhenItsLineIsStale)
{
    s.addRole(1, Official, QStringLiteral("zhao"), QStringLiteral("demo-zhao"), QStringLiteral("1区"));
    // The line already shows the server, name and nation this login will find, so there is no
    // reason to rebuild the list.
    s.tp.host.roleLines[1] = QStringLiteral("1  【1区】  赵安(魏)");
    EnsureLogin(s.p, 1);
    EXPECT_EQ(s.tp.host.roleListRefreshes, 0);

    s.forgetSession();
    qint16 nation = DefaultNation;
    EnsureLogin(s.p, 1, true, nation);   // skip-refresh: no refreshes, no role list check
    // An empty line is stale, but the skip-refresh login that follows must still leave the list
    // alone. The line stays empty for the normal login at the end, which does rebuild it.
    s.tp.host.roleLines[1].clear();
    s.forgetSession();
    int refreshes = 0;
    // Adds the role's number and not 1, so with role 1 a sum of 1 means the refresh ran once and
    // for that role.
    s.p.PostLoginRefreshes.push_back([&](Program&, quint8 role) { refreshes += role; });
    EnsureLogin(s.p, 1, true, nation);
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(s.tp.host.roleListRefreshes, 0);
    s.forgetSession();
    EnsureLogin(s.p, 1);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(s.tp.host.roleListRefreshes, 1);
}

TEST_F(SessionEndToEnd, QuizClockFollowsTheServerDate)
{
    s.addRole(1, Official, QStringLiteral("zhao"), QStringLiteral("demo-zhao"), QStringLiteral("1区"));
    EnsureLogin(s.p, 1);
    // 03:00 UTC is 11:00 on the server: the day began 11 hours ago, the quiz starts in one hour.
    s.server.withWorld([](sim::World& w) {
        w.clock().set(QDateTime(QDate(2026, 12, 13), QTime(3, 0), Qt::UTC));
    });
    // Taken just before the refresh, as both results are relative to the local clock at that
    // moment; the two-second tolerance covers the time the request takes.
    const double before = s.p.clock->now();
    RefreshQuizClock(s.p, 1);
    const RoleRecord& r = s.p.role(1);
    const double second = 1.0 / 86400;
    // Times are in days, so an hour is 1/24 and a second 1/86400. At 11:00 on the server the day's
    // start lies 11/24, about 0.458, before now.
    EXPECT_NEAR(r.ServerDayStart, before - 11.0 / 24, 2 * second);
    EXPECT_NEAR(r.QuizStart, before + 1.0 / 24, 2 * second);
}

// The game ends a session that went unused, or whose account was entered elsewhere: the client
// reads the game's time-out answer, and the role's next visit logs it in again.
TEST_F(SessionEndToEnd, ASessionTheGameEndedIsLoggedInAgainAtTheNextVisit)
{
    s.addRole(1, Official, QStringLiteral("zhao"), QStringLiteral("demo-zhao"), QStringLiteral("1区"));
    const std::function<void()> endings[] = {
        [&] { s.server.withWorld([](sim::World& w) { w.clock().shift(31 * 60); }); },
        [&] { s.server.withWorld([](sim::World& w) { w.sessions().end(QStringLiteral("zhao")); }); },
    };
    for (const auto& end : endings) {
        EnsureLogin(s.p, 1);
        end();
        s.clearLog();
        try {
            RefreshPlayerStatus(s.p, 1);
            ADD_FAILURE() << "the ended session was answered";
        } catch (const GameError& e) {
            EXPECT_EQ(e.code, ErrNetwork);
        }
        EXPECT_TRUE(s.p.GatewayUrl.isEmpty());
        EnsureLogin(s.p, 1);
        EXPECT_EQ(s.log(QStringLiteral("GET /s1/sanguo/index.jsp")).size(), 1);   // through the stored link
        RefreshPlayerStatus(s.p, 1);
        EXPECT_EQ(s.p.role(1).GamePlayerName, QStringLiteral("赵安"));
    }
}

}  // namespace
