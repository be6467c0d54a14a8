/*
 * Sends queued notices one at a time from a worker thread. post adds to the queue, run takes from
 * it and calls send, and takeFailures hands the collected failure lines back to the caller. One
 * mutex guards the queue, the failures and the busy and stopping flags; it is released during the
 * network request. The abort flag is atomic because libcurl's callback reads it without the mutex.
 */
#include "ops/Webhook.h"

#include "net/LoopbackHost.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <curl/curl.h>
#include <chrono>

namespace {
// Returning the full size tells libcurl the data was consumed; without a callback it would print
// the response to stdout.
size_t Discard(char*, size_t size, size_t count, void*) { return size * count; }

int AbortWhenAsked(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0;
}
}

Webhook::Webhook(const QString& url) : url_(QUrl(url.trimmed()).toEncoded())
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    thread_ = std::thread([this] { run(); });
}

Webhook::~Webhook()
{
    waitIdle(ShutdownMs);
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Ends a request in progress through AbortWhenAsked and makes run fail the remaining notices
    // unsent, so join does not wait for each one's time-out.
    abort_ = true;
    changed_.notify_all();
    thread_.join();
}

QString Webhook::UrlProblem(const QString& url)
{
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || u.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return QStringLiteral("the webhook URL is not an https URL");
    if (scheme == QLatin1String("http") && !IsLoopbackHost(u.host()))
        return QStringLiteral("the webhook URL must use https (http only to this machine)");
    return {};
}

void Webhook::post(const QString& text)
{
    {
        std::lock_guard lock(mutex_);
        // When full, the new notice is dropped and the older ones stay.
        if (queue_.size() >= MaxQueued) {
            failures_ << QStringLiteral("通知发送失败：待发送的通知过多，已丢弃一条");
            return;
        }
        queue_.push_back(text);
    }
    changed_.notify_all();
}

QStringList Webhook::takeFailures()
{
    std::lock_guard lock(mutex_);
    return std::exchange(failures_, {});
}

bool Webhook::waitIdle(int ms)
{
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: run removes a notice before sending it, and busy_ covers that
    // time.
    return changed_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return queue_.empty() && !busy_; });
}

void Webhook::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // The wait ends with an empty queue only when stopping_ is set.
        if (queue_.empty())
            return;   // stopping, nothing left
        const QString text = queue_.front();
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        const QByteArray body = QJsonDocument(QJsonObject{{QStringLiteral("text"), text}}).toJson(QJsonDocument::Compact);
        const QString failure = abort_ ? QStringLiteral("程序退出") : send(body);
        lock.lock();
        busy_ = false;
        // Added under the same lock that clears busy_, so after a successful waitIdle the failure
        // is already there for takeFailures.
        if (!failure.isEmpty())
            failures_ << QStringLiteral("通知发送失败：") + failure;
        changed_.notify_all();
    }
}

QString Webhook::send(const QByteArray& body)
{
    CURL* curl = curl_easy_init();
    if (!curl)
        return QStringLiteral("libcurl");
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    // An empty value removes the Expect header, which libcurl may otherwise add and then wait for
    // an interim answer.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_URL, url_.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
    // libcurl does not copy these bytes; body must live until the transfer ends.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(PostTimeOutMs));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Discard);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &AbortWhenAsked);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &abort_);
    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK)
        return QString::fromUtf8(curl_easy_strerror(code));
    // A redirect counts as a failure too: 302 returns "HTTP 302", while 204 passes.
    if (status < 200 || status > 299)
        return QStringLiteral("HTTP %1").arg(status);
    return {};
}
