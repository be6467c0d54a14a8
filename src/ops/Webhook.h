#pragma once
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Posts short notices to the user's webhook as JSON {"text": ...}, on a thread of its own so
// that play never waits for it. Each notice is posted once: a failed post becomes one failure
// line (takeFailures) and is not tried again. TLS certificates are verified; redirects are not
// followed, so the notice goes only where the user said.
class Webhook {
public:
    explicit Webhook(const QString& url);
    // Posts what is still queued for at most ShutdownMs, then gives up on the rest.
    ~Webhook();
    Webhook(const Webhook&) = delete;
    Webhook& operator=(const Webhook&) = delete;

    // Queues the notice and returns at once.
    void post(const QString& text);
    // What went wrong since the last call, one line per failed or dropped notice. The lines
    // never name the URL (it carries the webhook's token).
    QStringList takeFailures();
    // Waits until every queued notice has been posted or has failed; false on time-out.
    bool waitIdle(int ms);

    // Why the URL cannot be used, in one line (empty when fine): https, or http to this
    // machine only (a local relay), so that notices never cross the network in the clear.
    static QString UrlProblem(const QString& url);

    static constexpr int PostTimeOutMs = 10000;
    static constexpr int ShutdownMs = 5000;
    static constexpr size_t MaxQueued = 100;

private:
    void run();
    QString send(const QByteArray& body);   // the failure reason; empty on success

    const QByteArray url_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<QString> queue_;
    QStringList failures_;
    bool busy_ = false;
    bool stopping_ = false;
    std::atomic<bool> abort_{false};
    std::thread thread_;
};
