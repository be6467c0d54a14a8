// What the client hands to other hosts: the cookie text to the hosts of the site that set it,
// the Referer by the browsers' default policy, credentials in a URL never across a redirect to
// another site. Host names under ".localhost" reach the loopback server without a resolver.
#include "ground/Dates.h"
#include "net/SiteRules.h"
#include "net/WinInetHttp.h"
#include "support/RecordingServer.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

namespace {

const QString Utf8 = QStringLiteral("UTF-8");

TEST(SiteRules, SitesAreRegistrableDomainsByThePublicSuffixList)
{
    const std::pair<const char*, const char*> cases[] = {
        {"http://passport.91.localhost:8480/a", "91.localhost"},
        {"https://GAME.91.localhost/", "91.localhost"},
        {"http://a.b.sanguo.com.cn/x", "sanguo.com.cn"},
        {"http://x.github.io/", "x.github.io"},   // a public suffix with hosts of many owners
        {"http://localhost:1/", "localhost"},
        {"http://127.0.0.1:8480/", "127.0.0.1"},
        {"http://[::1]:8480/", "::1"},
        {"/relative", ""},
    };
    for (const auto& [url, site] : cases)
        EXPECT_EQ(SiteOf(QUrl(QString::fromLatin1(url))), QString::fromLatin1(site)) << url;

    const SiteGroup none;
    EXPECT_TRUE(none.together(QUrl("http://a.qq.localhost:1/"), QUrl("https://b.qq.localhost:2/")));
    EXPECT_FALSE(none.together(QUrl("http://a.github.io/"), QUrl("http://b.github.io/")));
    EXPECT_FALSE(none.together(QUrl("http://127.0.0.1/"), QUrl("http://localhost/")));
    const SiteGroup channel({QStringLiteral("http://ptlogin.qq.localhost:1"), QString(),
                             QStringLiteral("http://qq.sanguo.localhost:2")});
    EXPECT_TRUE(channel.together(QUrl("http://x.qq.localhost/"), QUrl("http://s1.sanguo.localhost/")));
    EXPECT_FALSE(channel.together(QUrl("http://x.qq.localhost/"), QUrl("http://other.localhost/")));
}

TEST(SiteRules, OriginsAndTheDefaultRefererPolicy)
{
    EXPECT_TRUE(SameOrigin(QStringLiteral("http://h/a"), QStringLiteral("http://H:80/b?c")));
    EXPECT_FALSE(SameOrigin(QStringLiteral("http://h/a"), QStringLiteral("https://h/a")));
    EXPECT_FALSE(SameOrigin(QStringLiteral("http://h:81/a"), QStringLiteral("http://h/a")));
    EXPECT_FALSE(SameOrigin(QStringLiteral("http://h.evil/a"), QStringLiteral("http://h/a")));
    EXPECT_FALSE(SameOrigin(QStringLiteral("/relative"), QStringLiteral("/relative")));
    EXPECT_EQ(UrlOrigin(QStringLiteral("http://u:p@h:8080/a?b")), QStringLiteral("http://h:8080"));

    struct Case {
        const char* referer;
        const char* target;
        const char* sent;
    };
    const Case cases[] = {
        {"http://a.x.localhost:1/login?txtPassword=d1", "http://a.x.localhost:1/next", "http://a.x.localhost:1/login?txtPassword=d1"},
        {"http://a.x.localhost:1/p?x=%2C#top", "http://a.x.localhost:1/q", "http://a.x.localhost:1/p?x=%2C"},
        {"http://a.x.localhost:1/login?txtPassword=d1", "http://b.x.localhost:1/check", "http://a.x.localhost:1/"},
        {"http://a.x.localhost:1/login?pwd=s", "http://a.x.localhost:2/", "http://a.x.localhost:1/"},
        {"https://a.x.localhost/login?pwd=s", "https://b.y.localhost/", "https://a.x.localhost/"},
        {"https://a.x.localhost/login?pwd=s", "http://a.x.localhost/", ""},
        {"http://u:secret@a.x.localhost/p", "http://a.x.localhost/q", "http://a.x.localhost/p"},
        {"keep", "http://a.x.localhost/", ""},
        {"", "http://a.x.localhost/", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RefererFor(QString::fromLatin1(c.referer), QString::fromLatin1(c.target)), QString::fromLatin1(c.sent))
            << c.referer << " -> " << c.target;
}

class HttpSites : public ::testing::Test {
protected:
    TestProgram tp;
    RecordingServer server;
    RecordingServer otherPort;
    WinInetHttp& http = *tp.p.Http;

    QString at(const char* host, const char* path, const RecordingServer& where) const
    {
        return QStringLiteral("http://%1:%2%3").arg(QLatin1String(host)).arg(where.port()).arg(QLatin1String(path));
    }
    QString at(const char* host, const char* path) const { return at(host, path, server); }
    // The request that reached a host, the last one first.
    RecordedRequest lastTo(const char* host, const RecordingServer& where) const
    {
        const QByteArray name = QByteArray(host) + ':' + QByteArray::number(where.port());
        const std::vector<RecordedRequest> all = where.requests();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if (it->header("Host") == name)
                return *it;
        return {};
    }
    RecordedRequest lastTo(const char* host) const { return lastTo(host, server); }
};

TEST_F(HttpSites, CookiesGoToEveryHostOfTheSiteThatSetThemAndNowhereElse)
{
    server.on("/login", Reply::Text("登录成功").header("Set-Cookie", "ND91=t1; path=/"));
    server.on("/page", Reply::Text("p"));
    otherPort.on("/page", Reply::Text("p"));
    http.GetHttp(at("passport.n91.localhost", "/login"), QString(), true, Utf8);
    http.RefreshCookie();

    http.GetHttp(at("game.n91.localhost", "/page"), QString(), true, Utf8);
    EXPECT_EQ(lastTo("game.n91.localhost").header("Cookie"), "ND91=t1");
    http.GetHttp(at("game.n91.localhost", "/page", otherPort), QStringLiteral("a=1"), true, Utf8);
    EXPECT_EQ(lastTo("game.n91.localhost", otherPort).header("Cookie"), "ND91=t1");   // the port does not count
    http.GetImage(at("n91.localhost", "/page"), QStringLiteral("cookie-test.png"));
    EXPECT_EQ(lastTo("n91.localhost").header("Cookie"), "ND91=t1");
    for (const char* other : {"other.localhost", "n91.other.localhost", "127.0.0.1"}) {
        http.GetHttp(at(other, "/page"), QString(), true, Utf8);
        EXPECT_TRUE(lastTo(other).header("Cookie").isNull()) << other;
        http.GetImage(at(other, "/page"), QStringLiteral("cookie-test.png"));
        EXPECT_TRUE(lastTo(other).header("Cookie").isNull()) << other;
    }

    // Across redirects: the hop to another site goes without, the hop back to the site with.
    server.on("/away", Reply::Redirect(at("other.localhost", "/there").toUtf8()));
    server.on("/there", Reply::Redirect(at("game.n91.localhost", "/page").toUtf8()));
    server.clearRequests();
    EXPECT_EQ(http.GetHttp(at("game.n91.localhost", "/away"), QString(), true, Utf8), QStringLiteral("p"));
    const std::vector<RecordedRequest> hops = server.requests();
    ASSERT_EQ(hops.size(), 3u);
    EXPECT_EQ(hops[0].header("Cookie"), "ND91=t1");
    EXPECT_TRUE(hops[1].header("Cookie").isNull());
    EXPECT_EQ(hops[2].header("Cookie"), "ND91=t1");
}

TEST_F(HttpSites, TheSitesOfAChannelsSettingsShareItsCookiesDuringItsLogin)
{
    server.on("/s", Reply::Text("form").header("Set-Cookie", "pt_session=t2; path=/"));
    server.on("/list", Reply::Text("servers"));
    http.SetOneSite(SiteGroup({at("ptlogin.qq.localhost", ""), at("open.qq.localhost", ""), at("qq.sanguo.localhost", "")}));
    http.GetHttp(at("ptlogin.qq.localhost", "/s"), QString(), true, Utf8);
    http.RefreshCookie();
    http.GetHttp(at("qq.sanguo.localhost", "/list"), QString(), true, Utf8);
    EXPECT_EQ(lastTo("qq.sanguo.localhost").header("Cookie"), "pt_session=t2");
    http.GetHttp(at("s1.sanguo.localhost", "/list"), QString(), true, Utf8);   // another host of a named site
    EXPECT_EQ(lastTo("s1.sanguo.localhost").header("Cookie"), "pt_session=t2");
    http.GetHttp(at("other.localhost", "/list"), QString(), true, Utf8);
    EXPECT_TRUE(lastTo("other.localhost").header("Cookie").isNull());

    http.SetOneSite(SiteGroup());   // the login is over
    http.GetHttp(at("qq.sanguo.localhost", "/list"), QString(), true, Utf8);
    EXPECT_TRUE(lastTo("qq.sanguo.localhost").header("Cookie").isNull());
}

TEST_F(HttpSites, EveryRequestSendsOnlyTheOriginOfAPageOnAnotherOrigin)
{
    server.on("/login", Reply::Text("ok"));
    server.on("/check", Reply::Text("c"));
    server.on("/hop", Reply::Redirect(at("passport.x.localhost", "/check").toUtf8()));
    const QString login = at("passport.x.localhost", "/login?txtUserName=u&txtPassword=digest1");
    const QByteArray loginOrigin = at("passport.x.localhost", "/").toUtf8();

    http.GetHttp(login, QString(), true, Utf8);
    ASSERT_EQ(http.GetReferer(), login);   // what callers read stays the whole address
    http.GetHttp(at("game.x.localhost", "/check"), QString(), true, Utf8);
    EXPECT_EQ(lastTo("game.x.localhost").header("Referer"), loginOrigin);

    http.SetReferer(login);
    http.GetHttp(at("passport.x.localhost", "/check"), QStringLiteral("a=1"), true, Utf8);
    EXPECT_EQ(lastTo("passport.x.localhost").header("Referer"), login.toUtf8());

    // A redirect back onto the page's origin sends the whole address again, as browsers do.
    http.SetReferer(login);
    server.clearRequests();
    http.GetHttp(at("game.x.localhost", "/hop"), QString(), true, Utf8);
    const std::vector<RecordedRequest> hops = server.requests();
    ASSERT_EQ(hops.size(), 2u);
    EXPECT_EQ(hops[0].header("Referer"), loginOrigin);
    EXPECT_EQ(hops[1].header("Referer"), login.toUtf8());

    // A path a redirect named is taken against the address that named it.
    server.on("/post", Reply::Redirect("/check?pwd=2"));
    http.GetHttp(at("passport.x.localhost", "/post"), QStringLiteral("a=1"), false, Utf8);
    ASSERT_EQ(http.GetReferer(), QStringLiteral("/check?pwd=2"));
    http.GetHttp(at("game.x.localhost", "/check"), QString(), true, Utf8);
    EXPECT_EQ(lastTo("game.x.localhost").header("Referer"), loginOrigin);
    for (const RecordedRequest& r : server.requests())
        EXPECT_FALSE(r.header("Host").startsWith("game.") && r.head.contains("digest1")) << r.head.toStdString();
}

TEST_F(HttpSites, AUrlWithACredentialFollowsNoRedirectToAnotherSite)
{
    server.on("/there", Reply::Text("start page"));
    server.on("/index.jsp", Reply::Redirect(at("evil.localhost", "/there").toUtf8()));
    http.SetReferer(QStringLiteral("http://keep/"));
    const QString startPage = at("s1.sanguo.localhost", "/index.jsp?userName=a&pwd=session1");
    EXPECT_EQ(http.GetHttp(startPage, QString(), true, Utf8, true), QString());
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_EQ(http.IsTimeOut, 0);
    EXPECT_EQ(http.StatusCode(), 302);
    EXPECT_EQ(http.GetReferer(), QStringLiteral("http://keep/"));
    ASSERT_EQ(tp.host.logLines.size(), 1);
    EXPECT_TRUE(tp.host.logLines[0].contains(QStringLiteral("evil.localhost"))) << tp.host.logLines[0].toStdString();
    EXPECT_FALSE(tp.host.logLines[0].contains(QStringLiteral("session1")));

    // Another host of the same site, or of the channel's sites, is followed; and so is any
    // redirect of an address without a credential.
    server.on("/index.jsp", Reply::Redirect(at("s2.sanguo.localhost", "/there").toUtf8()));
    EXPECT_EQ(http.GetHttp(startPage, QString(), true, Utf8, true), QStringLiteral("start page"));
    server.on("/index.jsp", Reply::Redirect(at("sg.partner.localhost", "/there").toUtf8()));
    http.SetOneSite(SiteGroup({at("sg.partner.localhost", ""), at("s1.sanguo.localhost", "")}));
    EXPECT_EQ(http.GetHttp(startPage, QString(), true, Utf8, true), QStringLiteral("start page"));
    server.on("/index.jsp", Reply::Redirect(at("evil.localhost", "/there").toUtf8()));
    EXPECT_EQ(http.GetHttp(at("s1.sanguo.localhost", "/index.jsp?page=1"), QString(), true, Utf8), QStringLiteral("start page"));
}

TEST_F(HttpSites, APictureThatDripsInEndsAtThePageRequestsTimeOut)
{
    Reply drip = Reply::Text(QByteArray(200, 'x'));
    drip.dripMs = 100;   // 20 seconds for the whole picture
    server.on("/img", drip);
    tp.host.onPump = [this] { tp.clock.advanceMs(49); };
    const double start = tp.clock.now();
    EXPECT_THROW(http.GetImage(server.url(QStringLiteral("/img")), QStringLiteral("myimg.gif")), HttpError);
    const double waitedMs = (tp.clock.now() - start) * MsPerDay;
    EXPECT_EQ(http.IsTimeOut, 1);
    EXPECT_GE(waitedMs, 6000);
    EXPECT_LT(waitedMs, 6200);
}

}  // namespace
