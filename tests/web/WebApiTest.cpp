// The web page's API on loopback: the token, the session cookie, CSRF and Origin, every
// action, the event stream, and no secret in any answer.
#include "WebClient.h"
#include "ground/Dates.h"
#include "program/Tasks.h"
#include "store/SecretBox.h"
#include "web/WebToken.h"

#include <QJsonArray>
#include <thread>

namespace {
using WebApi = WebTest;

TEST_F(WebApi, NothingButThePageWithoutTheToken)
{
    // Port 0 lets the system pick a free port; port() then reads the real one from the service's
    // URL.
    const WebService::Started s = web.serve(QStringLiteral("127.0.0.1:0"));
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    const WebClient anyone(port());
    const Answer page = anyone.get("/");
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.header("Content-Security-Policy").find("frame-ancestors 'none'"), std::string::npos);
    EXPECT_EQ(page.header("X-Content-Type-Options"), "nosniff");
    for (const char* path : {"/api/session", "/api/state", "/api/log", "/api/events"})
        EXPECT_EQ(anyone.get(path).status, 401) << path;
    // These posts carry the right Origin but neither cookie nor CSRF token. The answer is 401 and
    // not 403, so the missing session is what decides.
    for (const char* path : {"/api/play/start", "/api/play/stop", "/api/roles/1/untick", "/api/roles/1/tasks/0/run", "/api/logout"})
        EXPECT_EQ(anyone.post(path).status, 401) << path;
    // A refusal must also leave no trace: play was not touched and role 1 is still ticked, as the
    // fixture set it.
    EXPECT_EQ(starts + stops, 0);
    EXPECT_TRUE(t.p.RoleTicked[1]);
    // A stolen cookie of another program on this machine is no session here.
    WebClient guess(port());
    // The cookie's name is the right one for this port, so only its value can be the reason for
    // the refusal.
    guess.cookie = "quillmoor_" + std::to_string(port()) + "=" + RandomWebSecret().toStdString();
    EXPECT_EQ(guess.get("/api/state").status, 401);
}

TEST_F(WebApi, TheTokenGivesASessionCookieAndWrongTokensWaitLonger)
{
    const WebService::Started s = web.serve(QStringLiteral("127.0.0.1:0"));
    ASSERT_TRUE(s.ok);
    WebClient c(port());
    EXPECT_EQ(c.login(QStringLiteral("aaaa-bbbb")).status, 401);
    const Answer early = c.login(s.newToken);   // the right token, too soon after a wrong one
    EXPECT_EQ(early.status, 429);
    EXPECT_EQ(early.header("Retry-After"), "1");
    // Exactly one second is enough after the first wrong token, and the try refused with 429 has
    // not made the wait longer.
    nowMs += 1000;
    EXPECT_EQ(c.login(QStringLiteral("cccc")).status, 401);
    nowMs += 1000;
    // One of the two seconds has passed, so the header tells what is left and not the whole wait.
    EXPECT_EQ(c.login(s.newToken).header("Retry-After"), "1");   // the second wrong one: 2 seconds
    nowMs += 1000;
    // Typed as shown, in groups and in capitals: the same token.
    const Answer in = c.login(GroupedWebToken(s.newToken).toUpper());
    ASSERT_EQ(in.status, 200) << in.body;
    const std::string cookie = in.header("Set-Cookie");
    // Browsers do not keep cookies apart by port, so the port in the name stops two services on
    // one host from overwriting each other's session.
    EXPECT_EQ(cookie.find("quillmoor_" + std::to_string(port()) + "="), 0u) << cookie;
    for (const char* attribute : {"; HttpOnly", "; SameSite=Strict", "; Path=/"})
        EXPECT_NE(cookie.find(attribute), std::string::npos) << cookie;
    EXPECT_EQ(cookie.find("Secure"), std::string::npos);   // plain http on this machine
    // The session answer repeats the CSRF token of the login, so a page loaded anew can get it
    // back with the cookie alone.
    EXPECT_EQ(c.get("/api/session").json().value(QStringLiteral("csrf")).toString().toStdString(), c.csrf);
    EXPECT_EQ(c.get("/api/state").status, 200);
    // The log tells of every try, without what was typed.
    QCoreApplication::processEvents();
    const QString log = t.host.logLines.join(u'\n');
    // Four tries failed but only two count as wrong tokens: the two that came too early were
    // turned away without this line, though they held the right one.
    EXPECT_EQ(log.count(QStringLiteral("127.0.0.1 输入的访问令牌不正确")), 2) << log;
    EXPECT_TRUE(log.contains(QStringLiteral("127.0.0.1 输入访问令牌，已登录")));
    EXPECT_FALSE(log.contains(QStringLiteral("aaaa")) || log.contains(s.newToken));

    EXPECT_EQ(c.post("/api/logout").status, 200);
    // The client still sends its old cookie, so the 401 shows that the session has ended on the
    // server and not just in the browser.
    EXPECT_EQ(c.get("/api/state").status, 401);
}

TEST_F(WebApi, ChangesComeOnlyFromThePageItself)
{
    serveAndLogIn();
    // A second session opened with the same token: its CSRF token is real, which makes it the
    // hardest wrong one to tell apart in the cases below.
    WebClient other(port());
    ASSERT_EQ(other.login(token).status, 200);
    const std::string own = client->origin();
    const struct {
        const char* what;
        httplib::Headers headers;
        int status;
    } cases[] = {
        {"no Origin", {{"X-CSRF-Token", client->csrf}}, 403},
        {"another site", {{"Origin", "http://evil.example"}, {"X-CSRF-Token", client->csrf}}, 403},
        {"an opaque origin", {{"Origin", "null"}, {"X-CSRF-Token", client->csrf}}, 403},
        {"another port of this machine", {{"Origin", "http://127.0.0.1:1"}, {"X-CSRF-Token", client->csrf}}, 403},
        {"no CSRF token", {{"Origin", own}}, 403},
        {"a wrong CSRF token", {{"Origin", own}, {"X-CSRF-Token", "x"}}, 403},
        {"another session's CSRF token", {{"Origin", own}, {"X-CSRF-Token", other.csrf}}, 403},
        {"the page", {{"Origin", own}, {"X-CSRF-Token", client->csrf}}, 200},
    };
    for (const auto& c : cases) {
        httplib::Headers headers = c.headers;
        // send adds nothing by itself, so the valid cookie is put in here. With it in place, a 403
        // can only come from the Origin or the CSRF token.
        headers.emplace("Cookie", client->cookie);
        // Set again for each case, so that a stop that slipped through would show as Running
        // turned false.
        t.p.Running = true;
        const Answer a = client->send("POST", "/api/play/stop", "{}", headers);
        EXPECT_EQ(a.status, c.status) << c.what << ": " << a.body;
        EXPECT_EQ(t.p.Running, c.status != 200) << c.what;
    }
    EXPECT_EQ(stops, 1);
    // The token itself is taken only from the page (a login forced on the user's browser).
    const std::string body = "{\"token\":\"" + token.toStdString() + "\"}";
    // The body holds the valid token, so the foreign Origin alone is what refuses this login.
    EXPECT_EQ(client->send("POST", "/api/login", body, {{"Origin", "http://evil.example"}}).status, 403);
    // A page of another site whose name points here (DNS rebinding) is refused whole.
    const std::string evil = "evil.example:" + std::to_string(port());
    EXPECT_EQ(client->send("GET", "/", {}, {{"Host", evil}}).status, 421);
    // Origin and Host agree here, so comparing the two would let it pass; the Host has to be
    // refused for its own name.
    EXPECT_EQ(client->send("POST", "/api/login", body, {{"Host", evil}, {"Origin", "http://" + evil}}).status, 421);
    // Through an SSH tunnel the page is at another port of localhost: its own origin is fine.
    const Answer tunnel = client->send("POST", "/api/play/stop", "{}",
                                       {{"Host", "localhost:9000"}, {"Origin", "http://localhost:9000"},
                                        {"Cookie", client->cookie}, {"X-CSRF-Token", client->csrf}});
    EXPECT_EQ(tunnel.status, 200) << tunnel.body;
}

TEST_F(WebApi, EveryActionRunsOnTheProgram)
{
    serveAndLogIn();
    Program& p = t.p;
    const Answer start = client->post("/api/play/start");
    EXPECT_EQ(start.status, 200) << start.body;
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(client->get("/api/state").json().value(QStringLiteral("state")).toString(), QStringLiteral("running"));

    EXPECT_EQ(client->post("/api/roles/2/untick").status, 200);
    EXPECT_FALSE(p.RoleTicked[2]);
    EXPECT_TRUE(t.host.logLines.last().endsWith(QStringLiteral("2 [钱明] 网页操作：取消勾选"))) << t.host.logLines.last();
    // The JSON array counts from 0 and RoleTicked from 1, so at(1) is role 2.
    EXPECT_FALSE(client->get("/api/state").json().value(QStringLiteral("roles")).toArray().at(1).toObject().value(QStringLiteral("ticked")).toBool());

    // Puts the task in the future and the cycle on the other role, so that both changes made by
    // the request can be seen. The request does not run the task: it sets its due time to 0 and
    // moves the cycle to role 1.
    p.role(1).TreeDue = t.clock.now() + 1;
    p.CycleRole = 2;
    const Answer run = client->post("/api/roles/1/tasks/1/run");
    EXPECT_EQ(run.status, 200) << run.body;
    EXPECT_EQ(p.role(1).TreeDue, 0);
    EXPECT_EQ(p.CycleRole, 1);   // between ticks the role is served next
    EXPECT_EQ(run.json().value(QStringLiteral("message")).toString(), QStringLiteral("“收摇钱树”将在轮到该角色时执行"));

    // 404 is for a role or task that does not exist, 409 for one whose state forbids the action.
    // The cases rest on the fixture's task lists: role 1 has tasks 0, 1 and 10 ticked, so 2 is
    // refused as unticked and 10 although it is ticked. Role 2 has task 0 but was itself unticked
    // above.
    const struct {
        const char* path;
        int status;
        const char* error;
    } refused[] = {
        {"/api/roles/3/tick", 404, "没有第 3 个角色"},
        {"/api/roles/1/tasks/2/run", 409, "“建设建筑”没有勾选，不会执行"},
        {"/api/roles/1/tasks/10/run", 409, "文策天下按活动时间开始，不能立即执行"},
        {"/api/roles/2/tasks/0/run", 409, "【2区】2.钱明 没有勾选挂机：请先勾选它"},
        {"/api/roles/1/tasks/21/run", 404, "没有这个任务"},
    };
    for (const auto& r : refused) {
        const Answer a = client->post(r.path);
        EXPECT_EQ(a.status, r.status) << r.path;
        EXPECT_EQ(a.error(), QString::fromUtf8(r.error)) << r.path;
    }
    EXPECT_EQ(p.role(2).FarmDue, 0);

    EXPECT_EQ(client->post("/api/play/stop").status, 200);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(p.Running);
    EXPECT_EQ(client->post("/api/roles/2/tick").status, 200);
    EXPECT_TRUE(p.RoleTicked[2]);
    // Nothing ticked: play is not started only to stop at its first tick.
    p.RoleTicked[1] = p.RoleTicked[2] = false;
    const Answer none = client->post("/api/play/start");
    EXPECT_EQ(none.status, 409);
    // Still 1 from the start at the top: the service refused by itself, without calling the play
    // control.
    EXPECT_EQ(starts, 1);
    p.RoleTicked[1] = true;
    // With a role ticked again the request does reach the play control, whose own refusal text
    // becomes the error of the answer.
    startRefusal = QStringLiteral("还未真正停止挂机，请稍等几秒钟！");
    EXPECT_EQ(client->post("/api/play/start").error(), startRefusal);
}

TEST_F(WebApi, NoSecretIsEverServed)
{
    Program& p = t.p;
    // Plants strings that can be recognised in each place a secret is kept: the role's password,
    // the session password inside the game URL, the proxy password and the webhook address in the
    // settings.
    RoleRecord& r = p.role(1);
    r.GamePwd = QStringLiteral("pw-of-zhao-4711");
    r.GameUrl = QStringLiteral("http://127.0.0.1:1/s1/sanguo/index.jsp?userName=zhao&pwd=sess-pass-0815");
    r.ProxyUrl = QStringLiteral("socks5://10.0.0.2:1080");
    r.ProxyPwd = QStringLiteral("proxy-pw-1234");
    SaveRoleSettings(p, 1, SaveRewrite);
    WriteIniSecret(p, UserInfoSection, QStringLiteral("WebhookUrl"), QStringLiteral("https://hooks.example/T0KEN-of-hook"));
    serveAndLogIn();
    WriteLog(p, 1, QStringLiteral("一行日志"));

    std::vector<Answer> answers;
    for (const char* path : {"/", "/app.js", "/style.css", "/api/session", "/api/state", "/api/log"})
        answers.push_back(client->get(path));
    // Role 1 stays ticked throughout, which the start needs to be accepted.
    for (const char* path : {"/api/roles/1/tasks/0/run", "/api/roles/2/untick", "/api/play/start", "/api/play/stop"})
        answers.push_back(client->post(path));
    // The token is looked for both plain and grouped, since the grouped form does not contain the
    // plain one.
    const QStringList secrets{r.GamePwd, QStringLiteral("sess-pass-0815"), r.ProxyPwd, QStringLiteral("T0KEN-of-hook"),
                              QStringLiteral("hooks.example"), token, GroupedWebToken(token)};
    for (const Answer& a : answers) {
        // An error answer would hold little and pass the search for nothing, so each answer has to
        // be a success first.
        ASSERT_EQ(a.status, 200) << a.body;
        for (const QString& secret : secrets)
            EXPECT_EQ(QString::fromStdString(a.body).indexOf(secret), -1) << secret.toStdString() << " in " << a.body;
    }
    for (const QString& secret : secrets)
        EXPECT_FALSE(t.host.logLines.join(u'\n').contains(secret)) << secret.toStdString();
}

TEST_F(WebApi, TheEventStreamSendsTheStateAndEveryNewLine)
{
    serveAndLogIn();
    WriteLog(t.p, 1, QStringLiteral("旧的一行"));
    // The number of the last line so far; the stream is asked for what comes after it.
    const quint64 seen = static_cast<quint64>(client->get("/api/log").json().value(QStringLiteral("last")).toInteger());
    std::string stream;
    std::mutex mutex;
    std::atomic<bool> done{false};
    const std::string cookie = client->cookie;
    const quint16 at = port();
    // From here to the join only EXPECT is used: an ASSERT would return early and destroy a
    // running thread, which ends the whole process.
    std::thread reader([&] {
        httplib::Client c("127.0.0.1", at);
        c.Get(("/api/events?after=" + std::to_string(seen)).c_str(), {{"Cookie", cookie}}, [&](const char* data, size_t size) {
            std::lock_guard lock(mutex);
            stream.append(data, size);
            // Returning false makes httplib give up the request, but this is asked only when data
            // arrives.
            return !done;
        });
    });
    // Waits about ten seconds at most, running the event loop between looks so that the program
    // can feed the stream. It searches all the text gathered so far, so a piece split over two
    // chunks is still found, and it lets go of the lock before sleeping so that the reader can
    // append.
    auto shows = [&](const std::string& text) {
        for (int waited = 0; waited < 10000; waited += 5) {
            QCoreApplication::processEvents();
            {
                std::lock_guard lock(mutex);
                if (stream.find(text) != std::string::npos)
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    };
    EXPECT_TRUE(shows("event: state\ndata: {"));
    WriteLog(t.p, 1, QStringLiteral("新的一行"));
    EXPECT_TRUE(shows("\"text\":\"" + (FormatTimeOfDay(t.clock.now()) + QStringLiteral(" 1 [赵安] 新的一行")).toStdString() + "\""));
    EXPECT_TRUE(shows("id: " + std::to_string(seen + 1) + "\n"));
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(stream.find("旧的一行"), std::string::npos);   // the page had it already
        // Without this the state event from the start of the stream could satisfy the searches
        // below.
        stream.clear();
    }
    t.p.PauseUntil = t.clock.now() + 10 * OneMinute;   // the next refresh finds it
    EXPECT_TRUE(shows("\"state\":\"stopped\""));   // not running: a pause is not play's state
    // The same pause now shows, because play is running.
    t.p.Running = true;
    EXPECT_TRUE(shows("\"state\":\"paused\""));
    done = true;
    // One more line gives the reader data to receive, and with it the chance to see done.
    WriteLog(t.p, 0, QStringLiteral("让读者结束"));
    web.stop();   // ends the stream
    // The thread uses stream, mutex and done by reference, so it has to end before they go out of
    // scope.
    reader.join();
}
}  // namespace
