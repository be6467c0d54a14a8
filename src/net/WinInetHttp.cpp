#include "net/WinInetHttp.h"

#include "ground/Clock.h"
#include "ground/CodePage.h"
#include "ground/Dates.h"
#include "ground/ProgramFolder.h"
#include "ground/RunContext.h"
#include "ground/Wait.h"
#include "net/SiteRules.h"
#include "net/UrlEncoding.h"

#include <QFile>
#include <QLocale>
#include <QStringList>
#include <QUrl>

#include <curl/curl.h>
#include <cmath>
#include <mutex>
#include <utility>

namespace {
const char* const AcceptHeader =
    "Accept: image/gif, image/jpeg, image/pjpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, application/x-silverlight, */*";
const char* const UserAgentHeader =
    "User-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1; .NET CLR 1.1.4322; .NET CLR 2.0.50727; "
    ".NET CLR 3.0.04506.30; MDDR; InfoPath.3; .NET CLR 3.0.4506.2152; .NET CLR 3.5.30729; KB974489)";

const QString CannotConnectMessage = QStringLiteral("游戏连接不上，请确定通过浏览器可以正常登录游戏后再试！");
const QString ServerTimeOutMarker = QStringLiteral(",\"error\":\"timeout\",");

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsHttpUrl(const QString& url) { return url.left(4).compare(QLatin1String("http"), Qt::CaseInsensitive) == 0; }

// Header texts go out byte for byte when they fit in Latin-1 (so a cookie read from a header
// returns unchanged), as UTF-8 otherwise.
QByteArray HeaderBytes(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 255)
            return text.toUtf8();
    return text.toLatin1();
}

// A URL with blanks or non-ASCII characters is percent-encoded first; any other URL goes out
// exactly as given.
QByteArray UrlBytes(const QString& url)
{
    for (const QChar c : url)
        if (c.unicode() > 126 || c.unicode() <= 32)
            return QUrl(url).toEncoded();
    return url.toLatin1();
}

// The values of the headers of that name in a response head, in order. Header texts are
// read byte for byte (Latin-1).
QStringList HeaderValues(const QByteArray& head, const QByteArray& name)
{
    QStringList values;
    const QByteArrayView all(head);
    for (qsizetype start = 0; start < all.size();) {
        qsizetype end = all.indexOf('\n', start);
        if (end < 0)
            end = all.size();
        const QByteArrayView line = all.sliced(start, end - start);
        start = end + 1;
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.first(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            values << QString::fromLatin1(line.sliced(colon + 1).trimmed());
    }
    return values;
}

QString HeaderValue(const QByteArray& head, const QByteArray& name) { return HeaderValues(head, name).value(0); }

bool IsWebScheme(const QString& scheme)
{
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0
        || scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

// Whole seconds between two dates, counted by second boundaries.
qint64 SecondBoundaries(double from, double to)
{
    const auto seconds = [](double days) {
        const qint64 ms = std::llround(days * MsPerDay);
        return ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    };
    return seconds(to) - seconds(from);
}

// Counts a request under way for as long as it lives.
struct Busy {
    int& count;
    explicit Busy(int& c) : count(c) { ++count; }
    ~Busy() { --count; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
};
}

// One request on an easy handle. The client keeps one idle handle for the next request,
// which saves setting up a handle for every request.
struct WinInetHttp::Transfer {
    CURL*& spare;
    CURL* easy;
    curl_slist* headers = nullptr;
    QByteArray body;
    QByteArray head;
    CURLM* multi = nullptr;   // set while the transfer runs on a multi handle
    bool finished = false;
    CURLcode result = CURLE_OK;

    explicit Transfer(CURL*& spareHandle) : spare(spareHandle), easy(std::exchange(spareHandle, nullptr))
    {
        if (easy)
            curl_easy_reset(easy);
        else
            easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    }
    ~Transfer()
    {
        detach();
        curl_slist_free_all(headers);
        if (spare)
            curl_easy_cleanup(easy);
        else
            spare = easy;
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    void attach(CURLM* m)
    {
        multi = m;
        curl_multi_add_handle(multi, easy);
    }
    void detach()
    {
        if (multi)
            curl_multi_remove_handle(multi, easy);
        multi = nullptr;
    }
    void addHeader(const QByteArray& line)
    {
        if (!line.isEmpty())
            headers = curl_slist_append(headers, line.constData());
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* self)
    {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        if (t->body.size() + static_cast<qsizetype>(n) > MaxResponseBytes)
            return 0;   // ends the transfer with a write error
        t->body.append(data, static_cast<qsizetype>(n));
        return n;
    }
    // Keeps the header lines of the final response only: a redirect's own headers are dropped
    // when the next status line arrives.
    static size_t OnHeader(char* data, size_t size, size_t count, void* self)
    {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        const QByteArray line(data, static_cast<qsizetype>(n));
        if (line.startsWith("HTTP/"))
            t->head.clear();
        else if (line != "\r\n")
            t->head.append(line);
        return n;
    }
};

QString DecodeBody(const QByteArray& bytes, const QString& charset) { return DecodeByCharset(bytes, charset); }

WinInetHttp::WinInetHttp(RunContext& p) : p_(p) { InitCurlOnce(); }

void WinInetHttp::log(const QString& line) const
{
    if (p_.logLine)
        p_.logLine(line);
}

WinInetHttp::~WinInetHttp()
{
    curl_easy_cleanup(spareEasy_);
    curl_multi_cleanup(multi_);
}

void WinInetHttp::CloseConnections()
{
    if (transfers_ > 0)
        return;   // a request under way keeps its connection
    curl_easy_cleanup(spareEasy_);
    spareEasy_ = nullptr;
    curl_multi_cleanup(multi_);   // its wake-up descriptors too
    multi_ = nullptr;
}

CURLM* WinInetHttp::multi()
{
    if (!multi_)
        multi_ = curl_multi_init();
    return multi_;
}

void WinInetHttp::startTransfer(Transfer& t)
{
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    if (proxy_.isSet()) {
        // Every host goes through it (no_proxy does not apply); TLS to an https proxy is
        // verified like any other.
        curl_easy_setopt(e, CURLOPT_PROXY, proxy_.url.trimmed().toUtf8().constData());
        curl_easy_setopt(e, CURLOPT_NOPROXY, "");
        if (!proxy_.user.isEmpty() || !proxy_.password.isEmpty()) {
            curl_easy_setopt(e, CURLOPT_PROXYUSERNAME, proxy_.user.toUtf8().constData());
            curl_easy_setopt(e, CURLOPT_PROXYPASSWORD, proxy_.password.toUtf8().constData());
        }
    }
}

void WinInetHttp::drive()
{
    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        t->finished = true;
        t->result = msg->data.result;
    }
}

// Waits while the window keeps running, until the transfer finishes or the whole seconds
// elapsed since start exceed the time-out (with 5000 ms: at the sixth second boundary).
void WinInetHttp::waitFor(Transfer& t, double start)
{
    const auto idle = [this](int ms) { curl_multi_poll(multi_, nullptr, 0, ms, nullptr); };
    const auto done = [this, &t] {
        drive();
        return t.finished;
    };
    done();
    while (!t.finished && static_cast<qint64>(timeOutMs_) >= SecondBoundaries(start, p_.clock->now()) * 1000)
        WaitMsFor(p_, 10, idle, done);
}

void WinInetHttp::noteTransportError(int curlCode)
{
    if (curlCode == CURLE_COULDNT_CONNECT)
        log(CannotConnectMessage);
    IsTimeOut = (curlCode == CURLE_OPERATION_TIMEDOUT || curlCode == CURLE_ABORTED_BY_CALLBACK) ? 1 : 2;
}

void WinInetHttp::prepare(Transfer& t, const QString& url, const QByteArray* body, bool sendCookie,
                          const QString& refererText)
{
    const QByteArray cookie = sendCookie && !cookie_.isEmpty() ? "Cookie: " + HeaderBytes(cookie_) : QByteArray();
    const QByteArray referer = refererText.isEmpty() ? QByteArray() : "Referer: " + HeaderBytes(refererText);
    t.addHeader(AcceptHeader);
    t.addHeader(UserAgentHeader);
    t.addHeader("Connection: Keep-Alive");
    if (body) {
        t.addHeader("Cache-Control: no-cache");
        t.addHeader("Content-Length: " + QByteArray::number(body->size()));
        t.addHeader("CONTENT-TYPE: application/x-www-form-urlencoded");
        t.addHeader(referer);
        t.addHeader(cookie);
        t.addHeader("Expect:");   // libcurl would ask for 100-continue on large bodies
    } else {
        t.addHeader(cookie);
        t.addHeader(referer);
    }
    startTransfer(t);
    curl_easy_setopt(t.easy, CURLOPT_URL, UrlBytes(url).constData());
    curl_easy_setopt(t.easy, CURLOPT_CONNECTTIMEOUT_MS, 2L * timeOutMs_);
    if (body) {
        curl_easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(body->size()));
        curl_easy_setopt(t.easy, CURLOPT_COPYPOSTFIELDS, body->constData());
    }
}

QString WinInetHttp::GetHttp(const QString& url, const QString& postData, bool followRedirects, const QString& charset,
                             bool urlCarriesCredential)
{
    const std::shared_ptr<WinInetHttp> keepAlive = weak_from_this().lock();
    IsTimeOut = 0;
    answeredTimeOut_ = false;
    WaitMs(p_, 0);
    if (!IsHttpUrl(url))
        return {};
    const Busy busy(transfers_);
    const QString referer = resolvedReferer();
    lastUrl_ = url;
    lastPostData_ = postData;
    status_ = 0;

    // Redirects are followed here rather than by libcurl, which would carry the POST's
    // Content-Length over to the GET that follows a 302. The header set stays that of the
    // request; the cookie and the referer are decided anew for every hop, and the form goes
    // only to the requested origin.
    const double start = p_.clock->now();
    const QByteArray body = EncodeNonAscii(postData).toLatin1();
    QString hopUrl = url;
    bool post = !postData.isEmpty();
    QString refusedHost;   // where a redirect would have taken a credential
    std::unique_ptr<Transfer> t;
    for (int hop = 0;; ++hop) {
        t.reset();   // hands its handle back for the next hop
        t = std::make_unique<Transfer>(spareEasy_);
        prepare(*t, hopUrl, post ? &body : nullptr, cookieGoesTo(hopUrl, url), refererFor(referer, hopUrl));
        t->attach(multi());
        waitFor(*t, start);
        t->detach();
        if (!followRedirects || !t->finished || t->result != CURLE_OK)
            break;
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        const QString location = HeaderValue(t->head, "Location");
        if (status < 300 || status > 308 || status == 304 || status == 305 || status == 306 || location.isEmpty())
            break;
        const QUrl next = QUrl(hopUrl).resolved(QUrl(location));
        if (hop == MaxRedirects || !IsWebScheme(next.scheme())) {
            t->result = CURLE_TOO_MANY_REDIRECTS;
            break;
        }
        if (urlCarriesCredential && !oneSite_.together(QUrl(url), next)) {
            refusedHost = next.host();
            break;
        }
        post = post && SameOrigin(QUrl(url), next) && (status == 307 || status == 308);
        hopUrl = next.toString(QUrl::FullyEncoded);
    }

    QString result;
    if (!t->finished) {
        IsTimeOut = 1;   // abandoned: the request is cancelled
        lastHead_.clear();
    } else if (t->result != CURLE_OK) {
        noteTransportError(t->result);
        lastHead_.clear();
    } else {
        long status = 0;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
        status_ = static_cast<int>(status);
        lastHead_ = t->head;
        lastAnswerUrl_ = hopUrl;
        // A 302 that names no target is no usable answer: empty, and the referer stays. So is
        // a redirect not followed because it would take a credential to another site.
        const QStringList location = HeaderValues(lastHead_, "Location");
        if (!refusedHost.isEmpty()) {
            log(QStringLiteral("网址带有登录凭据，不跟随它转到其他网站（") + refusedHost + QStringLiteral("）"));
        } else if (status_ != 302 || !location.isEmpty()) {
            result = DecodeBody(t->body, charset);
            referer_ = status_ == 302 ? location.first() : url;
        }
        p_.TrafficChars += result.size() + lastHead_.size();
    }
    if (result.contains(ServerTimeOutMarker)) {
        answeredTimeOut_ = true;
        result.clear();
    }
    WaitMs(p_, 0);
    return result;
}

QString WinInetHttp::GetImage(const QString& url, const QString& fileName)
{
    const std::shared_ptr<WinInetHttp> keepAlive = weak_from_this().lock();
    WaitMs(p_, 0);
    if (!IsHttpUrl(url))
        return {};
    const QString path = FileInProgramFolder(p_.programDir, fileName);
    if (path.isEmpty())
        throw HttpError("not a file name in the program folder: " + fileName.toStdString());

    const Busy busy(transfers_);
    Transfer t(spareEasy_);
    t.addHeader("Accept:");   // only the cookie goes out
    if (!cookie_.isEmpty() && cookieGoesTo(url, url))
        t.addHeader("Cookie: " + HeaderBytes(cookie_));
    startTransfer(t);
    curl_easy_setopt(t.easy, CURLOPT_URL, UrlBytes(url).constData());
    curl_easy_setopt(t.easy, CURLOPT_CONNECTTIMEOUT_MS, 10000L);
    // A server that drips its bytes gets no longer than one that says nothing: the whole
    // download waits like a page request, and the window goes on meanwhile.
    const double start = p_.clock->now();
    t.attach(multi());
    waitFor(t, start);
    t.detach();
    if (!t.finished || t.result != CURLE_OK) {
        if (t.finished)
            noteTransportError(t.result);
        else
            IsTimeOut = 1;
        lastHead_.clear();
        throw HttpError(std::string("download failed: ")
                        + (t.finished ? curl_easy_strerror(t.result) : "no complete answer in time"));
    }
    lastHead_ = t.head;
    lastAnswerUrl_ = url;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(t.body) != t.body.size())
        throw HttpError("cannot write " + path.toStdString());
    return path;
}

void WinInetHttp::RefreshCookie()
{
    QStringList pairs;
    for (const QString& value : HeaderValues(lastHead_, "Set-Cookie")) {
        const qsizetype semicolon = value.indexOf(QLatin1Char(';'));
        if (!value.startsWith(QLatin1String("JWS")) && semicolon >= 0)
            pairs << value.left(semicolon);
    }
    cookie_ = pairs.join(QStringLiteral("; "));
    cookieServer_ = lastAnswerUrl_;
}

// Cookies read from a response go to the site that set them; a cookie text set by hand to the
// site of the request it goes with, and not across a redirect to another site.
namespace {
template <class Rule, class Compute>
auto Remembered(Rule& rule, const QString& first, const QString& second, Compute compute)
{
    if (!rule.known || rule.first != first || rule.second != second)
        rule = {first, second, compute(), true};
    return rule.value;
}
}  // namespace

bool WinInetHttp::cookieGoesTo(const QString& target, const QString& requested) const
{
    const QString& server = cookieServer_.isEmpty() ? requested : cookieServer_;
    return Remembered(cookieRule_, server, target, [&] { return oneSite_.together(QUrl(server), QUrl(target)); });
}

QString WinInetHttp::refererFor(const QString& referer, const QString& target) const
{
    return Remembered(refererRule_, referer, target, [&] { return RefererFor(referer, target); });
}

// The referer as an address: a path a redirect named is resolved against the answer that gave it.
QString WinInetHttp::resolvedReferer() const
{
    if (referer_.isEmpty() || lastAnswerUrl_.isEmpty() || referer_.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || referer_.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return referer_;
    const QUrl referer(referer_);
    if (!referer.isRelative())
        return referer_;
    return QUrl(lastAnswerUrl_).resolved(referer).toString(QUrl::FullyEncoded);
}

double WinInetHttp::GetServerTime() const
{
    if (IsTimeOut != 0)
        return 0;
    const QString date = HeaderValue(lastHead_, "Date");
    if (!date.endsWith(QLatin1String("GMT")))
        return 0;
    // "Sun, 13 Dec 2026 20:29:47 GMT" -> "13 Dec 2026 20:29:47"
    const QDateTime t = QLocale::c().toDateTime(date.mid(5, 20), QStringLiteral("dd MMM yyyy HH:mm:ss"));
    if (!t.isValid())
        return 0;
    const double days = static_cast<double>(QDate(1899, 12, 30).daysTo(t.date()))
        + t.time().msecsSinceStartOfDay() / MsPerDay;
    return days + 1.0 / 3.0;
}
