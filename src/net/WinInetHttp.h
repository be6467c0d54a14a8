#pragma once
#include "net/HttpProxy.h"
#include "net/SiteRules.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <stdexcept>

struct RunContext;
typedef void CURL;
typedef void CURLM;

// A failure of GetImage, the one request that reports failures to its caller.
struct HttpError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Response bytes as text by the charset name a page or caller gives ("UTF-8", "gb2312", ...).
QString DecodeBody(const QByteArray& bytes, const QString& charset);

// The program's only way to the network. It sends a browser-like fixed header set, one cookie
// text that callers refresh explicitly (libcurl's cookie engine stays off), a referer that
// follows the last request, and leaves a three-valued outcome in IsTimeOut. Requests run on a
// curl multi handle while the window keeps processing its events, so a timer can run in the
// middle of a request; TLS certificates are always verified.
//
// What goes to other hosts follows the browsers' rules: the cookie text to the hosts of the site
// that set it (SiteRules.h), the Referer by the default referrer policy, on every request and
// every redirect hop.
//
// Held through a shared_ptr (Program::Http): a request in progress keeps its client alive even
// if a handler replaces the shared client meanwhile.
class WinInetHttp : public std::enable_shared_from_this<WinInetHttp> {
public:
    explicit WinInetHttp(RunContext& p);
    ~WinInetHttp();
    WinInetHttp(const WinInetHttp&) = delete;
    WinInetHttp& operator=(const WinInetHttp&) = delete;

    // An empty postData makes a GET, anything else a form POST. Returns the body decoded by
    // charset; empty when nothing usable arrived, when the server answered its own time-out,
    // or when url is not an http(s) URL (then nothing is sent at all). A url that carries a
    // credential (a session password, a password digest) follows no redirect to another site:
    // the answer is then empty, with a log line.
    QString GetHttp(const QString& url, const QString& postData, bool followRedirects, const QString& charset,
                    bool urlCarriesCredential = false);
    // Downloads url into the file of that name in the program folder and returns its path
    // (empty when url is not an http(s) URL). Waits like a page request, within the same
    // time-out for the whole download; throws HttpError on failure.
    QString GetImage(const QString& url, const QString& fileName);
    // The cookie text becomes exactly the cookies set by the last response. They go to every
    // host of the site that answered it (any port), never to another site.
    void RefreshCookie();
    // Sites that count as one with each other, for the cookie text and for credentials in a
    // URL: the hosts a channel's settings name, during its login. Empty: none.
    void SetOneSite(const SiteGroup& group)
    {
        oneSite_ = group;
        cookieRule_ = {};
    }
    // The last response's "Date" header as a date in UTC+8, or 0.
    double GetServerTime() const;

    // A cookie text set by hand goes to the site of each request (not across a redirect to
    // another site).
    void SetCookie(const QString& cookie)
    {
        cookie_ = cookie;
        cookieServer_.clear();
    }
    const QString& Cookie() const { return cookie_; }
    void SetTimeOut(qint32 ms) { timeOutMs_ = ms; }
    // Every request (pages, forms, pictures) goes through this proxy; none = the system's.
    void SetProxy(const HttpProxy& proxy) { proxy_ = proxy; }
    const HttpProxy& Proxy() const { return proxy_; }
    qint32 TimeOut() const { return timeOutMs_; }
    const QString& GetReferer() const { return referer_; }
    void SetReferer(const QString& referer) { referer_ = referer; }
    int StatusCode() const { return status_; }
    const QString& LastUrl() const { return lastUrl_; }
    const QString& LastPostData() const { return lastPostData_; }

    // Outcome of the last request: 0 no transport error, 1 timed out or abandoned, 2 any other
    // transport failure. Reset at the start of every GetHttp.
    qint16 IsTimeOut = 0;
    // The last answer was the server's own time-out answer (GetHttp gave the empty text for it).
    bool AnsweredTimeOut() const { return answeredTimeOut_; }
    // Closes the connections kept open for the next request: a client put aside for a while
    // holds no socket. The next request connects anew.
    void CloseConnections();

    static constexpr qint32 DefaultTimeOutMs = 5000;
    // An answer larger than this is refused as a transport failure: the largest game answers
    // are about 50 KB and portal pages far less, so anything near this is not the game talking.
    static constexpr qsizetype MaxResponseBytes = 4 * 1024 * 1024;
    static constexpr int MaxRedirects = 10;

private:
    struct Transfer;
    void startTransfer(Transfer& t);
    void drive();
    CURLM* multi();   // made at the first request, and again after CloseConnections
    void prepare(Transfer& t, const QString& url, const QByteArray* body, bool sendCookie, const QString& referer);
    void waitFor(Transfer& t, double start);
    void noteTransportError(int curlCode);
    bool cookieGoesTo(const QString& target, const QString& requested) const;
    QString resolvedReferer() const;

    RunContext& p_;
    void log(const QString& line) const;
    CURLM* multi_ = nullptr;
    CURL* spareEasy_ = nullptr;
    int status_ = 0;
    QString cookie_;
    QString referer_;
    QString lastUrl_;
    QString lastPostData_;
    QByteArray lastHead_;   // header lines of the last response, without its status line
    QString lastAnswerUrl_; // where the last response came from (the last hop of a redirect chain)
    QString cookieServer_;  // the URL whose response set the cookie text; empty when set by hand
    SiteGroup oneSite_;
    qint32 timeOutMs_ = DefaultTimeOutMs;
    HttpProxy proxy_;
    bool answeredTimeOut_ = false;
    int transfers_ = 0;     // requests under way (a handler may run during one)

    // Game requests repeat one gateway address and one referer: the last outcome of each per-hop
    // rule is kept with its inputs, so the same addresses are not parsed again at every request.
    template <class Value>
    struct LastRule {
        QString first, second;
        Value value{};
        bool known = false;
    };
    mutable LastRule<bool> cookieRule_;
    mutable LastRule<QString> refererRule_;
    QString refererFor(const QString& referer, const QString& target) const;
};
