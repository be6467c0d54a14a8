#pragma once
// The page's requests as a browser sends them, from a thread of their own while the test's
// thread runs the program's event loop (the actions are run there).
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "program/Settings.h"
#include "support/QtPrint.h"
#include "support/TestProgram.h"
#include "web/http/WebService.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <httplib.h>

#include <future>

// The one QCoreApplication of the web tests: the program's thread needs its event loop.
inline void WebTestApp()
{
    static int argc = 1;
    static char name[] = "test_web";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
}

// Runs f on another thread while this one processes the program's events.
template <typename F>
auto OffThisThread(F f)
{
    auto result = std::async(std::launch::async, std::move(f));
    while (result.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        QCoreApplication::processEvents();
    return result.get();
}

struct Answer {
    int status = 0;
    std::string body;
    httplib::Headers headers;
    QJsonObject json() const { return QJsonDocument::fromJson(QByteArray::fromStdString(body)).object(); }
    QString error() const { return json().value(QStringLiteral("error")).toString(); }
    std::string header(const char* name) const
    {
        const auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

class WebClient {
public:
    WebClient(quint16 port) : port_(port) {}
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

    Answer get(const std::string& path, httplib::Headers headers = {}) const
    {
        return send("GET", path, {}, withCookie(std::move(headers)));
    }
    // A state-changing request as the page makes it: its Origin, the session and the CSRF token.
    Answer post(const std::string& path, const std::string& body = "{}", httplib::Headers headers = {}) const
    {
        headers.emplace("Origin", origin());
        if (!csrf.empty())
            headers.emplace("X-CSRF-Token", csrf);
        return send("POST", path, body, withCookie(std::move(headers)));
    }
    // A request exactly as given (no Origin, cookie or CSRF token added).
    Answer send(const char* method, const std::string& path, const std::string& body, const httplib::Headers& headers) const
    {
        const quint16 port = port_;
        return OffThisThread([=] {
            httplib::Client c("127.0.0.1", port);
            c.set_read_timeout(15, 0);
            httplib::Result r = std::string(method) == "GET" ? c.Get(path.c_str(), headers)
                                                             : c.Post(path.c_str(), headers, body, "application/json");
            return r ? Answer{r->status, r->body, r->headers} : Answer{};
        });
    }
    // Logs in with the token; keeps the cookie and the CSRF token.
    Answer login(const QString& token)
    {
        const std::string body = QJsonDocument(QJsonObject{{QStringLiteral("token"), token}}).toJson().toStdString();
        const Answer a = send("POST", "/api/login", body, {{"Origin", origin()}});
        if (a.status == 200) {
            const std::string set = a.header("Set-Cookie");
            cookie = set.substr(0, set.find(';'));
            csrf = a.json().value(QStringLiteral("csrf")).toString().toStdString();
        }
        return a;
    }

    std::string cookie;
    std::string csrf;

private:
    httplib::Headers withCookie(httplib::Headers headers) const
    {
        if (!cookie.empty())
            headers.emplace("Cookie", cookie);
        return headers;
    }
    quint16 port_;
};

// A program of two roles with the web page served on a free loopback port, its play started
// and stopped by a stand-in that records the calls.
class WebTest : public ::testing::Test {
protected:
    WebTest()
    {
        WebTestApp();
        Program& p = t.p;
        const char* names[] = {"赵安", "钱明"};
        for (int n = 1; n <= 2; ++n) {
            RoleRecord& r = p.role(n);
            ResetRoleSettings(r);
            r.GameCop = QStringLiteral("官网三国时代");
            r.GameServer = QStringLiteral("%1区").arg(n);
            r.GameUser = QStringLiteral("user%1").arg(n);
            r.GamePlayerName = QString::fromUtf8(names[n - 1]);
            r.TaskList = n == 1 ? QStringLiteral("11000000001") : QStringLiteral("1");
            p.RoleTicked[size_t(n)] = true;
        }
        p.RoleCount = 2;
        PrepareDataFolder(p);
        web.setAccessClock([this] { return nowMs; });
    }
    // Serves the page on a free port and logs the client in.
    void serveAndLogIn()
    {
        const WebService::Started s = web.serve(QStringLiteral("127.0.0.1:0"));
        ASSERT_TRUE(s.ok) << s.error.toStdString();
        token = s.newToken;
        client = std::make_unique<WebClient>(port());
        ASSERT_EQ(client->login(token).status, 200);
    }
    quint16 port() const { return static_cast<quint16>(web.url().section(u':', 2).section(u'/', 0, 0).toUInt()); }

    TestProgram t;
    int starts = 0;
    int stops = 0;
    QString startRefusal;
    WebService web{t.p, PlayControl{[this] {
                                        ++starts;
                                        t.p.Running = startRefusal.isEmpty();
                                        return startRefusal;
                                    },
                                    [this] {
                                        ++stops;
                                        t.p.Running = false;
                                        return QString();
                                    }}};
    qint64 nowMs = 1000000;
    QString token;
    std::unique_ptr<WebClient> client;
};
