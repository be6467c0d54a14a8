// The rules of the web page apart from the wire: addresses, hosts and origins, the slow-down
// of wrong tokens everywhere.
#include "program/WebAddress.h"
#include "web/WebAccess.h"
#include "web/WebOrigins.h"
#include "web/WebToken.h"

#include <gtest/gtest.h>

namespace {
// The first half runs a table of addresses through parsing; the rest checks two cases that don't
// fit the table.
TEST(WebRules, Addresses)
{
    // The port and loopback columns of a refused row are filler: the loop goes on to the next row
    // before it would compare them.
    const struct {
        const char* text;
        const char* host;   // nullptr: refused
        int port;
        bool loopback;
    } cases[] = {
        {"127.0.0.1:8480", "127.0.0.1", 8480, true},
        {" localhost:0 ", "localhost", 0, true},
        {"[::1]:8480", "::1", 8480, true},
        {"0.0.0.0:8480", "0.0.0.0", 8480, false},
        {"192.0.2.7:443", "192.0.2.7", 443, false},
        {"q.example.org:8480", "q.example.org", 8480, false},
        {"127.0.0.1", nullptr, 0, false},
        {":8480", nullptr, 0, false},
        {"127.0.0.1:65536", nullptr, 0, false},
        {"127.0.0.1:+80", nullptr, 0, false},
        {"300.1.1.1:80", nullptr, 0, false},
        {"::1:8480", nullptr, 0, false},
        {"a b:80", nullptr, 0, false},
        {"http://127.0.0.1:80", nullptr, 0, false},
    };
    for (const auto& c : cases) {
        const std::optional<WebAddress> a = ParseWebAddress(QString::fromUtf8(c.text));
        ASSERT_EQ(a.has_value(), c.host != nullptr) << c.text;
        // The parser and the explanation must agree: a text has no problem exactly when it parses.
        // The empty text further down is the one exception here, as it means that no page is
        // wanted.
        EXPECT_EQ(WebAddressProblem(QString::fromUtf8(c.text)).isEmpty(), c.host != nullptr) << c.text;
        if (!a)
            continue;
        EXPECT_EQ(a->host, QString::fromUtf8(c.host)) << c.text;
        EXPECT_EQ(a->port, c.port) << c.text;
        EXPECT_EQ(a->loopback(), c.loopback) << c.text;
    }
    // Parsing takes the brackets off an IPv6 host, as the table shows with "::1". The authority
    // has to put them back, or the colons of the host would run into the one before the port.
    EXPECT_EQ(ParseWebAddress(QStringLiteral("[::1]:80"))->authority(80), QStringLiteral("[::1]:80"));
    EXPECT_TRUE(WebAddressProblem(QString()).isEmpty());   // no page
}

TEST(WebRules, HostsAndOrigins)
{
    // The first argument is whether the page is served over TLS: with false its origins are http,
    // with true, as for the proxied page below, they are https.
    const WebOrigins local(false, QStringLiteral("127.0.0.1"), 8480, {});
    // For a page on loopback the port of the Host is not compared: 9000 passes although the page
    // has 8480, and so does a name with no port. A tunnel may use another local port.
    for (const char* host : {"127.0.0.1:8480", "localhost:9000", "[::1]:8480", "LOCALHOST"})
        EXPECT_TRUE(local.hostAllowed(QString::fromLatin1(host))) << host;
    // The second name begins with a permitted address, so a comparison by prefix would let it in.
    // An empty Host is refused too.
    for (const char* host : {"evil.example:8480", "127.0.0.1.evil.example:8480", "", "10.0.0.1:8480"})
        EXPECT_FALSE(local.hostAllowed(QString::fromLatin1(host))) << host;
    EXPECT_TRUE(local.originAllowed(QStringLiteral("http://localhost:9000"), QStringLiteral("localhost:9000")));
    EXPECT_FALSE(local.originAllowed(QStringLiteral("https://localhost:9000"), QStringLiteral("localhost:9000")));
    EXPECT_FALSE(local.originAllowed(QStringLiteral("http://evil.example:8480"), QStringLiteral("evil.example:8480")));

    // Behind a reverse proxy: its name is a host of the page, its origin may change things
    // whatever Host the proxy sends on.
    const WebOrigins proxied(true, QStringLiteral("192.0.2.7"), 8480, {QStringLiteral("https://Q.Example.org:443/")});
    // The configured origin is brought to a plain form first: upper case, the default port 443 and
    // the closing slash fall away, so it matches "q.example.org" without a port.
    EXPECT_TRUE(proxied.hostAllowed(QStringLiteral("q.example.org")));
    EXPECT_TRUE(proxied.hostAllowed(QStringLiteral("192.0.2.7:8480")));
    // Away from loopback the port counts: 8481 is refused where 8480 passed.
    EXPECT_FALSE(proxied.hostAllowed(QStringLiteral("192.0.2.7:8481")));
    EXPECT_TRUE(proxied.originAllowed(QStringLiteral("https://q.example.org"), QStringLiteral("127.0.0.1:8480")));
    EXPECT_TRUE(proxied.originAllowed(QStringLiteral("https://192.0.2.7:8480"), QStringLiteral("192.0.2.7:8480")));
    EXPECT_FALSE(proxied.originAllowed(QStringLiteral("http://192.0.2.7:8480"), QStringLiteral("192.0.2.7:8480")));
    // In turn these lack a scheme, have a scheme other than http or https, carry a user name, and
    // carry a path. An origin is no more than scheme, host and port.
    for (const char* bad : {"q.example.org", "ftp://q.example.org", "https://user@q.example.org", "https://q.example.org/page"})
        EXPECT_FALSE(WebOrigins::OriginProblem(QString::fromLatin1(bad)).isEmpty()) << bad;
}

TEST(WebRules, ManyWrongTokensFromEverywhereMakeEveryoneWait)
{
    // The clock is a variable captured by reference, so adding to it moves time for the access
    // object without any sleeping.
    qint64 now = 0;
    WebAccess access(QStringLiteral("abcd"), 8480, false, [&now] { return now; });
    // Each address fails just once, which keeps the waits of single addresses out of the picture
    // and fills the count shared by everyone.
    for (int k = 0; k < WebAccess::FailuresPerMinuteEverywhere; ++k)
        EXPECT_EQ(access.login(QStringLiteral("10.0.0.%1").arg(k), QStringLiteral("x")).outcome, WebAccess::Login::Wrong);
    // A fresh address with the right token has to wait as well: the shared limit is applied before
    // a correct token can succeed.
    const WebAccess::Login waiting = access.login(QStringLiteral("10.0.1.1"), QStringLiteral("abcd"));
    EXPECT_EQ(waiting.outcome, WebAccess::Login::TooSoon);
    EXPECT_EQ(waiting.retryAfterSeconds, 60);
    // All the failures happened at time 0, so the wait is the full 60 seconds, and 60000 ms later
    // they no longer count.
    now += 60000;
    // The token is compared without regard to case or hyphens, so "ab-CD" stands for "abcd".
    const WebAccess::Login in = access.login(QStringLiteral("10.0.1.1"), QStringLiteral("ab-CD"));
    ASSERT_EQ(in.outcome, WebAccess::Login::Ok);
    // The cookie's name contains the page's port, and it is found behind other cookies in the same
    // header.
    EXPECT_TRUE(access.sessionOf(QStringLiteral("a=b; quillmoor_8480=") + in.session).has_value());
    // Unused for a month, a session ends.
    now += WebAccess::SessionIdleMs + 1;
    // The login and the lookup above share one clock reading, so this is one millisecond past the
    // limit from either of them.
    EXPECT_FALSE(access.sessionOf(QStringLiteral("quillmoor_8480=") + in.session).has_value());
    // One address's waits grow, up to a minute.
    int wait = 0;
    // In each round the first call adds a failure and the second, at the same clock reading, tells
    // the wait now in force. The clock then moves on by exactly that wait, so the next round
    // begins as it runs out.
    for (int k = 0; k < 10; ++k) {
        access.login(QStringLiteral("10.0.2.1"), QStringLiteral("x"));
        wait = access.login(QStringLiteral("10.0.2.1"), QStringLiteral("x")).retryAfterSeconds;
        now += wait * 1000;
    }
    EXPECT_EQ(wait, 60);
}
}  // namespace
