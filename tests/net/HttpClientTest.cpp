#include "ground/CodePage.h"
#include "ground/Dates.h"
#include "net/UrlEncoding.h"
#include "net/WinInetHttp.h"
#include "support/RecordingServer.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
const QString Utf8 = QStringLiteral("UTF-8");
// The doubled image/pjpeg belongs to the expected bytes: the header tests compare the whole
// request head as one string.
const QByteArray AcceptValue =
    "image/gif, image/jpeg, image/pjpeg, image/pjpeg, application/x-shockwave-flash, application/vnd.ms-excel, "
    "application/vnd.ms-powerpoint, application/msword, application/x-silverlight, */*";
const QByteArray UserAgentValue =
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 1.1.4322; .NET CLR 2.0.50727; "
    ".NET CLR 3.0.04506.30; MDDR; InfoPath.3; .NET CLR 3.0.4506.2152; .NET CLR 3.5.30729; KB974489)";

// GoogleTest builds a new fixture for each test, so cookies, referer and recorded requests never
// leak from one test into another.
class HttpClientTest : public ::testing::Test {
protected:
    TestProgram tp;
    RecordingServer server;
    // Bound to the client object, not to the pointer that owns it, so it does not follow a later
    // NewHttpClient. It needs tp to be declared, and so constructed, before it.
    WinInetHttp& http = *tp.p.Http;

    QString url(const char* path) const { return server.url(QString::fromLatin1(path)); }
    QByteArray origin() const { return "127.0.0.1:" + QByteArray::number(server.port()); }
};

TEST(UrlEncoding, EncodeNonAsciiKeepsAsciiAndEscapesUtf8)
{
    // Only non-ASCII characters change, each into its UTF-8 bytes. Separators, spaces and an
    // existing %2C pass through, so text that is already escaped is not escaped twice.
    const std::pair<QString, QString> cases[] = {
        {QString(), QString()},
        {QStringLiteral("a=1&name=张"), QStringLiteral("a=1&name=%E5%BC%A0")},
        {QStringLiteral("x=+%2C& y"), QStringLiteral("x=+%2C& y")},
        {QStringLiteral("é"), QStringLiteral("%C3%A9")},
        {QStringLiteral("\U0001F600"), QStringLiteral("%F0%9F%98%80")},   // a surrogate pair is one character
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(EncodeNonAscii(in), out) << in.toStdString();
}

TEST(UrlEncoding, QueryValueCannotAddParameters)
{
    // Unlike EncodeNonAscii, this escapes separators and the percent sign too, because the input
    // is a single value. The plus becomes %2B, since a form decoder would read a bare plus as a
    // space.
    EXPECT_EQ(EncodeQueryValue(QStringLiteral("a&b=c d+张%")), QStringLiteral("a%26b%3Dc%20d%2B%E5%BC%A0%25"));
    EXPECT_EQ(EncodeQueryValue(QStringLiteral("Az09-_.~")), QStringLiteral("Az09-_.~"));
}

TEST_F(HttpClientTest, NonHttpUrlSendsNothingAndChangesNothing)
{
    http.SetCookie(QStringLiteral("A=1"));
    http.SetReferer(QStringLiteral("http://r/"));
    // Preset to a failure code, so the 0 below shows that GetHttp resets it even when it sends
    // nothing.
    http.IsTimeOut = 2;
    EXPECT_EQ(http.GetHttp(QStringLiteral("ftp://x"), QStringLiteral("a=1"), true, Utf8), QString());
    EXPECT_EQ(http.IsTimeOut, 0);
    EXPECT_EQ(http.GetHttp(QString(), QString(), true, Utf8), QString());
    EXPECT_EQ(http.GetImage(QStringLiteral("file:///etc/passwd"), QStringLiteral("x.gif")), QString());
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_EQ(http.Cookie(), QStringLiteral("A=1"));
    EXPECT_EQ(http.GetReferer(), QStringLiteral("http://r/"));
}

TEST_F(HttpClientTest, PostSendsTheFixedHeadersInOrderAndAnEncodedBody)
{
    server.on("/form", Reply::Text("ok"));
    http.SetCookie(QStringLiteral("A=1; B=2"));
    http.SetReferer(url("/page"));
    // A non-empty second argument makes the request a POST with that text as its form; an empty
    // one makes it a GET. The third argument says whether redirects are followed.
    EXPECT_EQ(http.GetHttp(url("/form"), QStringLiteral("a=1&name=张"), true, Utf8), QStringLiteral("ok"));

    const RecordedRequest r = server.last();
    // Order and letter case of the header names count here. Content-Length is that of the encoded
    // body: "a=1&name=" has 9 bytes and the one Chinese character becomes 9 more, which gives 18.
    EXPECT_EQ(r.head,
              "POST /form HTTP/1.1\r\n"
              "Host: " + origin() + "\r\n"
              "Accept: " + AcceptValue + "\r\n"
              "User-Agent: " + UserAgentValue + "\r\n"
              "Connection: Keep-Alive\r\n"
              "Cache-Control: no-cache\r\n"
              "Content-Length: 18\r\n"
              "CONTENT-TYPE: application/x-www-form-urlencoded\r\n"
              "Referer: " + url("/page").toLatin1() + "\r\n"
              "Cookie: A=1; B=2");
    EXPECT_EQ(r.body, "a=1&name=%E5%BC%A0");
    EXPECT_EQ(http.LastUrl(), url("/form"));
    // The remembered form is the text as the caller passed it, not the encoded bytes that were
    // sent.
    EXPECT_EQ(http.LastPostData(), QStringLiteral("a=1&name=张"));
}

TEST_F(HttpClientTest, GetSendsCookieBeforeRefererAndNoBodyHeaders)
{
    server.on("/page", Reply::Text("page"));
    EXPECT_EQ(http.GetHttp(url("/page?x=%2C"), QString(), true, Utf8), QStringLiteral("page"));
    // A new client has neither cookie nor referer, so the head ends at Connection. The %2C in the
    // address is sent as written.
    EXPECT_EQ(server.last().head,
              "GET /page?x=%2C HTTP/1.1\r\nHost: " + origin() + "\r\nAccept: " + AcceptValue + "\r\nUser-Agent: "
                  + UserAgentValue + "\r\nConnection: Keep-Alive");

    http.SetCookie(QStringLiteral("S=9"));
    http.GetHttp(url("/page"), QString(), true, Utf8);   // the referer is now the first page
    // Cookie stands before Referer here, while a POST sends them the other way round.
    const QList<QByteArray> expected = {"Host", "Accept", "User-Agent", "Connection", "Cookie", "Referer"};
    EXPECT_EQ(server.last().headerNames(), expected);
    EXPECT_EQ(server.last().header("Referer"), url("/page?x=%2C").toLatin1());
    EXPECT_TRUE(server.last().body.isEmpty());
}

TEST_F(HttpClientTest, ServerTimeOutAnswerReadsAsEmptyWithoutTransportError)
{
    // The time-out mark sits between other fields, and still the whole answer is withheld from the
    // caller.
    server.on("/http.do", Reply::Text("{\"a\":1,\"error\":\"timeout\",\"b\":2}"));
    EXPECT_EQ(http.GetHttp(url("/http.do"), QStringLiteral("q=1"), true, Utf8), QString());
    // IsTimeOut speaks of the transport only. A time-out reported by the server in a normal 200
    // answer shows in AnsweredTimeOut instead, which describes the latest answer alone.
    EXPECT_EQ(http.IsTimeOut, 0);
    EXPECT_EQ(http.StatusCode(), 200);
    EXPECT_TRUE(http.AnsweredTimeOut());
    server.on("/http.do", Reply::Text(""));   // empty for another reason: no time-out answer
    EXPECT_EQ(http.GetHttp(url("/http.do"), QStringLiteral("q=1"), true, Utf8), QString());
    EXPECT_FALSE(http.AnsweredTimeOut());
}

// A client put aside holds no connection: the next request connects anew, and carries what the
// client keeps (its cookie and referer).
TEST_F(HttpClientTest, ClosingTheConnectionsKeepsTheClientsState)
{
    server.on("/page", Reply::Text("ok"));
    http.SetCookie(QStringLiteral("S=1"));
    http.GetHttp(url("/page"), QString(), true, Utf8);
    http.GetHttp(url("/page"), QString(), true, Utf8);
    // Both requests went over one kept-alive connection; without this check the count of 2 below
    // would prove nothing about closing.
    EXPECT_EQ(server.connectionCount(), 1);
    http.CloseConnections();
    EXPECT_EQ(http.GetHttp(url("/page"), QString(), true, Utf8), QStringLiteral("ok"));
    EXPECT_EQ(server.connectionCount(), 2);
    EXPECT_EQ(server.last().header("Cookie"), "S=1");
    EXPECT_EQ(server.last().header("Referer"), url("/page").toLatin1());
}

TEST_F(HttpClientTest, RefreshCookieKeepsNameValuePairsOfTheLastResponseOnly)
{
    // Of these four only A and C survive RefreshCookie, cut at their first semicolon. JWSID is
    // dropped although it has the same form as A, and B=2 is dropped, having no attribute after
    // it.
    server.on("/login", Reply::Text("in")
                            .header("Set-Cookie", "A=1; path=/")
                            .header("Set-Cookie", "JWSID=9; path=/")
                            .header("Set-Cookie", "B=2")
                            .header("Set-Cookie", "C=3; expires=Wed, 01 Jan 2031 00:00:00 GMT; HttpOnly"));
    server.on("/plain", Reply::Text("plain"));
    http.SetCookie(QStringLiteral("old=1"));
    http.GetHttp(url("/login"), QString(), true, Utf8);
    EXPECT_EQ(http.Cookie(), QStringLiteral("old=1"));   // GetHttp alone never touches the cookies
    http.RefreshCookie();
    EXPECT_EQ(http.Cookie(), QStringLiteral("A=1; C=3"));

    http.GetHttp(url("/plain"), QString(), true, Utf8);
    EXPECT_EQ(server.last().header("Cookie"), "A=1; C=3");
    http.RefreshCookie();   // replaced, not merged
    // The last response set no cookie, so refreshing from it leaves the client with none.
    EXPECT_EQ(http.Cookie(), QString());
}

TEST_F(HttpClientTest, RefererFollowsTheRedirectRule)
{
    server.on("/post", Reply::Redirect("/next"));
    server.on("/next", Reply::Text("arrived"));
    server.on("/other", Reply::Text("x", 500));

    EXPECT_EQ(http.GetHttp(url("/post"), QStringLiteral("a=1"), false, Utf8), QString());
    EXPECT_EQ(http.StatusCode(), 302);
    // When the redirect is not followed, the referer becomes the Location text exactly as sent,
    // not a full address.
    EXPECT_EQ(http.GetReferer(), QStringLiteral("/next"));

    // Any answer that is not a redirect makes the requested address the referer, even a 500, whose
    // body is still returned.
    EXPECT_EQ(http.GetHttp(url("/other"), QStringLiteral("a=1"), false, Utf8), QStringLiteral("x"));
    EXPECT_EQ(http.GetReferer(), url("/other"));

    // A 302 without a target: nothing usable, and the referer stays, followed or not.
    server.on("/nowhere", Reply::Text("moved", 302));
    for (const bool follow : {false, true}) {
        // Set anew in each round, so the second pass cannot succeed on what the first one left
        // behind.
        http.SetReferer(QStringLiteral("http://keep/"));
        EXPECT_EQ(http.GetHttp(url("/nowhere"), QStringLiteral("a=1"), follow, Utf8), QString());
        EXPECT_EQ(http.StatusCode(), 302);
        EXPECT_EQ(http.IsTimeOut, 0);
        EXPECT_EQ(http.GetReferer(), QStringLiteral("http://keep/"));
    }

    // Followed automatically: the POST becomes a GET of the target, and the referer is the
    // URL that was asked for, not the final one.
    server.clearRequests();
    EXPECT_EQ(http.GetHttp(url("/post"), QStringLiteral("a=1"), true, Utf8), QStringLiteral("arrived"));
    EXPECT_EQ(http.StatusCode(), 200);
    EXPECT_EQ(http.GetReferer(), url("/post"));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].target, "/next");
    EXPECT_TRUE(requests[1].body.isEmpty());
    EXPECT_TRUE(requests[1].header("Content-Length").isNull());

    // The session cookie is not handed to another server met on the way.
    http.SetCookie(QStringLiteral("S=1"));
    // The target is this same server under another host name, so both requests are recorded here
    // and can be compared.
    server.on("/away", Reply::Redirect("http://localhost:" + QByteArray::number(server.port()) + "/next"));
    server.clearRequests();
    EXPECT_EQ(http.GetHttp(url("/away"), QString(), true, Utf8), QStringLiteral("arrived"));
    ASSERT_EQ(server.requestCount(), 2);
    EXPECT_EQ(server.requests()[0].header("Cookie"), "S=1");
    EXPECT_TRUE(server.requests()[1].header("Cookie").isNull());
}

TEST_F(HttpClientTest, CookiesGoBackOnlyToTheSiteThatSetThem)
{
    // "localhost" names the same socket under another host name: another site to the client.
    const QString elsewhere = QStringLiteral("http://localhost:%1").arg(server.port());
    server.on("/set", Reply::Text("s").header("Set-Cookie", "A=1; path=/"));
    server.on("/hop", Reply::Redirect(url("/set").toUtf8()));
    server.on("/page", Reply::Text("p"));
    const auto cookieSent = [this] { return server.last().header("Cookie"); };

    http.GetHttp(url("/set"), QString(), true, Utf8);
    http.RefreshCookie();
    // The cookie now belongs to 127.0.0.1. A GET, a POST and an image download are each tried
    // under the other name.
    http.GetHttp(elsewhere + QStringLiteral("/page"), QString(), true, Utf8);
    EXPECT_TRUE(cookieSent().isNull());
    http.GetHttp(elsewhere + QStringLiteral("/page"), QStringLiteral("a=1"), true, Utf8);
    EXPECT_TRUE(cookieSent().isNull());
    http.GetImage(elsewhere + QStringLiteral("/page"), QStringLiteral("cookie-test.png"));
    EXPECT_TRUE(cookieSent().isNull());
    // Back at the first host the cookie is sent again: it was held back for the other site, not
    // discarded.
    http.GetHttp(url("/page"), QString(), true, Utf8);
    EXPECT_EQ(cookieSent(), "A=1");

    // Set at the end of a redirect chain: they belong to the server that answered last.
    http.GetHttp(elsewhere + QStringLiteral("/hop"), QString(), true, Utf8);
    http.RefreshCookie();
    http.GetHttp(url("/page"), QString(), true, Utf8);
    EXPECT_EQ(cookieSent(), "A=1");
    http.GetHttp(elsewhere + QStringLiteral("/page"), QString(), true, Utf8);
    EXPECT_TRUE(cookieSent().isNull());
}

TEST_F(HttpClientTest, RedirectWithinTheServerKeepsTheFormTheCookieAndTheReferer)
{
    // A 307 keeps method and body, unlike the 302 in the test above, which turns the POST into a
    // GET.
    server.on("/keep", Reply::Redirect("/kept", 307));
    server.on("/kept", Reply::Text("kept"));
    http.SetCookie(QStringLiteral("S=1"));
    http.SetReferer(url("/sanguo/index.jsp?pwd=secret"));
    EXPECT_EQ(http.GetHttp(url("/keep"), QStringLiteral("pwd=secret"), true, Utf8), QStringLiteral("kept"));
    const RecordedRequest hop = server.last();
    EXPECT_EQ(hop.method + " " + hop.body, "POST pwd=secret");
    EXPECT_EQ(hop.header("Cookie"), "S=1");
    EXPECT_EQ(hop.header("Referer"), url("/sanguo/index.jsp?pwd=secret").toLatin1());
}

TEST_F(HttpClientTest, RedirectToAnotherOriginCarriesNeitherTheFormNorTheWholeReferer)
{
    RecordingServer otherPort;
    otherPort.on("/away", Reply::Text("away"));
    server.on("/away", Reply::Text("away"));
    const QByteArray otherHost = "http://localhost:" + QByteArray::number(server.port()) + "/away";
    // One target differs from the first server only in host name, the other only in port; either
    // is enough to make it another origin.
    for (const QByteArray& target : {otherHost, otherPort.url(QStringLiteral("/away")).toLatin1()}) {
        // 307 and 308 are the telling cases: they would normally repeat the POST with its form,
        // yet across origins a GET without a body is expected for them as well.
        for (const int status : {302, 303, 307, 308}) {
            server.on("/gw", Reply::Redirect(target, status));
            server.clearRequests();
            otherPort.clearRequests();
            http.SetCookie(QStringLiteral("S=1"));
            // Must be set in every round, because the followed request replaces the referer with
            // the /gw address.
            http.SetReferer(url("/sanguo/index.jsp?userName=a&pwd=secret"));
            EXPECT_EQ(http.GetHttp(url("/gw"), QStringLiteral("userName=a&pwd=secret"), true, Utf8), QStringLiteral("away"));

            const RecordedRequest hop = target == otherHost ? server.last() : otherPort.last();
            const std::string where = target.toStdString() + " " + std::to_string(status);
            EXPECT_EQ(hop.method, "GET") << where;
            EXPECT_TRUE(hop.body.isEmpty()) << where;
            EXPECT_TRUE(hop.header("Content-Length").isNull()) << where;
            // Another port is the same site; another host name is another one.
            EXPECT_EQ(hop.header("Cookie").isNull(), target == otherHost) << where;
            // Only scheme, host and port with a closing slash remain; path and query are cut off.
            EXPECT_EQ(hop.header("Referer"), "http://127.0.0.1:" + QByteArray::number(server.port()) + "/") << where;
            EXPECT_EQ(http.GetReferer(), url("/gw")) << where;   // the referer rule itself is unchanged
        }
    }
}

TEST_F(HttpClientTest, DateHeaderGivesServerTimeInUtcPlus8)
{
    // 16:30 GMT plus eight hours is 00:30 on the next day, so the date has to roll over as well.
    server.on("/t", Reply::Text("t").header("Date", "Mon, 01 Jan 2024 16:30:00 GMT"));
    server.on("/local", Reply::Text("t").header("Date", "Mon, 01 Jan 2024 16:30:00 +0100"));
    server.on("/none", Reply::Text("t"));
    http.GetHttp(url("/t"), QString(), true, Utf8);
    double expected = 0;
    ASSERT_TRUE(ParseGeneralDate(QStringLiteral("2024-01-02 00:30:00"), expected));
    EXPECT_NEAR(http.GetServerTime(), expected, OneSecond / 10);

    http.GetHttp(url("/local"), QString(), true, Utf8);
    // Only the GMT form is read. The 0 also shows that the time from the previous answer does not
    // linger.
    EXPECT_EQ(http.GetServerTime(), 0);
    http.GetHttp(url("/none"), QString(), true, Utf8);
    EXPECT_EQ(http.GetServerTime(), 0);
}

TEST_F(HttpClientTest, ServerThatNeverAnswersIsAbandonedAfterTheSixthSecondBoundary)
{
    server.on("/slow", Reply::Never());
    // Every window pump lets 49 ms of program time pass besides the 1 ms slice: six seconds
    // of program time cost a fraction of a second.
    tp.host.onPump = [this] { tp.clock.advanceMs(49); };
    const double start = tp.clock.now();
    EXPECT_EQ(http.GetHttp(url("/slow"), QStringLiteral("a=1"), true, Utf8), QString());
    const double waitedMs = (tp.clock.now() - start) * MsPerDay;
    // 1 means the client gave up waiting and 2 that the connection failed; 0 covers everything
    // else, including answers with an error status.
    EXPECT_EQ(http.IsTimeOut, 1);
    EXPECT_GE(waitedMs, 6000);
    EXPECT_LT(waitedMs, 6200);
    EXPECT_EQ(http.GetServerTime(), 0);
    EXPECT_EQ(http.GetReferer(), QString());   // a failed request leaves the referer alone
}

TEST_F(HttpClientTest, ShortTimeOutEndsAtTheNextSecondBoundary)
{
    server.on("/slow", Reply::Never());
    // With 0 the wait ends at the first change of the second, however little of the current one is
    // left.
    http.SetTimeOut(0);
    tp.clock.set(tp.clock.now() + 0.9 * OneSecond);   // 100 ms before a boundary
    const double start = tp.clock.now();
    EXPECT_EQ(http.GetHttp(url("/slow"), QString(), true, Utf8), QString());
    EXPECT_EQ(http.IsTimeOut, 1);
    // The boundary is 100 ms away; the rest of the limit is slack for the pump steps.
    EXPECT_LT((tp.clock.now() - start) * MsPerDay, 200);
}

TEST_F(HttpClientTest, UnreachableHostLogsAndCountsAsTransportFailure)
{
    http.SetReferer(QStringLiteral("keep"));
    const QString dead = QStringLiteral("http://127.0.0.1:%1/").arg(RecordingServer::UnusedPort());
    EXPECT_EQ(http.GetHttp(dead, QStringLiteral("a=1"), true, Utf8), QString());
    EXPECT_EQ(http.IsTimeOut, 2);
    EXPECT_EQ(http.GetReferer(), QStringLiteral("keep"));
    // Only a connection that cannot be made is logged. The dropped connection in the next test
    // gives the same code 2 but no line.
    ASSERT_EQ(tp.host.logLines.size(), 1);
    EXPECT_TRUE(tp.host.logLines[0].endsWith(QStringLiteral("  游戏连接不上，请确定通过浏览器可以正常登录游戏后再试！")));
}

TEST_F(HttpClientTest, DroppedConnectionIsATransportFailureWithoutLogLine)
{
    server.on("/drop", Reply::Drop());
    EXPECT_EQ(http.GetHttp(url("/drop"), QString(), true, Utf8), QString());
    EXPECT_EQ(http.IsTimeOut, 2);
    EXPECT_TRUE(tp.host.logLines.isEmpty());
}

TEST_F(HttpClientTest, BodyIsDecodedByCharsetAndCountedAsTraffic)
{
    const QString text = QStringLiteral("三国时代");
    server.on("/gb", Reply::Text(ToCodePage(text)).header("X-A", "1"));
    const QString got = http.GetHttp(url("/gb"), QString(), true, QStringLiteral("gb2312"));
    EXPECT_EQ(got, text);
    // The four characters are 8 bytes in this code page, hence the length of 8. Traffic adds the
    // decoded characters, not the bytes, to the header lines without the status line: 8 + 19 + 4 =
    // 31.
    const qint64 headLength = QByteArray("X-A: 1\r\nContent-Length: 8\r\n").size();
    EXPECT_EQ(tp.p.TrafficChars, text.size() + headLength);

    // A charset that cannot be read gives no text at all; the request itself succeeded.
    EXPECT_EQ(http.GetHttp(url("/gb"), QString(), true, QStringLiteral("x-no-such-charset")), QString());
    EXPECT_EQ(http.IsTimeOut, 0);
    // The referer still moves on, because undecodable text does not count as a failed request.
    EXPECT_EQ(http.GetReferer(), url("/gb"));
}

TEST_F(HttpClientTest, WindowKeepsRunningDuringARequestEvenWhenAHandlerUsesTheClient)
{
    Reply slow = Reply::Text("outer");
    // The delay keeps the outer request waiting long enough for the window pump to run.
    slow.delayMs = 50;
    server.on("/outer", slow);
    server.on("/inner", Reply::Text("inner"));
    QString inner;
    bool handled = false;
    tp.host.onPump = [&] {
        // A count of 1 means the outer request has arrived and the inner one has not been sent.
        // The flag is set before the inner call because that call pumps too and would enter this
        // handler again.
        if (!handled && server.requestCount() == 1) {
            handled = true;
            inner = http.GetHttp(url("/inner"), QString(), true, Utf8);
            tp.p.NewHttpClient();   // and a handler may even replace the shared client
        }
    };
    // The outer call must return its own text although the same client completed another request
    // in the middle of it.
    EXPECT_EQ(http.GetHttp(url("/outer"), QString(), true, Utf8), QStringLiteral("outer"));
    EXPECT_EQ(inner, QStringLiteral("inner"));
    EXPECT_NE(tp.p.Http.get(), &http);
}

TEST_F(HttpClientTest, GetImageWritesTheBytesAndSendsOnlyTheCookie)
{
    // The length is given because the data contains a zero byte, at which a plain C string would
    // end.
    const QByteArray png("\x89PNG\r\n\x1a\n\0\x01", 10);
    server.on("/img", Reply::Text(png).header("Set-Cookie", "I=1; path=/"));
    http.SetCookie(QStringLiteral("A=1"));
    http.SetReferer(QStringLiteral("keep"));
    const QString path = http.GetImage(url("/img?t=00.5"), QStringLiteral("myimg.gif"));
    EXPECT_EQ(path, QDir(tp.dir()).filePath(QStringLiteral("myimg.gif")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), png);
    // An image request leaves out even Accept and User-Agent, and the referer set above is neither
    // sent nor changed.
    const QList<QByteArray> expected = {"Host", "Cookie"};
    EXPECT_EQ(server.last().headerNames(), expected);
    EXPECT_EQ(http.GetReferer(), QStringLiteral("keep"));
    EXPECT_EQ(http.StatusCode(), 0);

    const QString dead = QStringLiteral("http://127.0.0.1:%1/i").arg(RecordingServer::UnusedPort());
    // GetImage reports a failed connection by throwing, where GetHttp returns an empty string and
    // sets IsTimeOut.
    EXPECT_THROW(http.GetImage(dead, QStringLiteral("x.gif")), HttpError);
    // This address does answer, so the exception comes from the file name, which would lead out of
    // the program's directory.
    EXPECT_THROW(http.GetImage(url("/img"), QStringLiteral("../x.gif")), HttpError);
}
}
