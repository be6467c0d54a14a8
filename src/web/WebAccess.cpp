/*
 * Turns the access token into sessions and finds the live session behind a cookie. login() passes
 * the waiting check and the token comparison before it adds to sessions_; later requests use
 * sessionOf() and, for changes, csrfMatches(). mutex_ guards the sessions and both failure
 * records, and the private helpers take no lock because login() already holds it.
 */
#include "web/WebAccess.h"

#include "web/WebToken.h"

#include <QStringList>

#include <chrono>

namespace {
// A steady clock does not jump when the system time is set, so waits and idle times keep their
// length. Its values are good only for differences.
qint64 SteadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

constexpr qint64 OneMinuteMs = 60000;
constexpr qint64 ForgetFailuresMs = 3600000;
}

WebAccess::WebAccess(const QString& token, quint16 port, bool tls, MsClock now)
    : token_(NormalizedWebToken(token)), port_(port), tls_(tls), now_(now ? std::move(now) : MsClock(SteadyMs))
{
}

// Takes the later of two limits: the client's own nextTryMs and, with 30 recent failures, the
// moment the oldest leaves the minute. Rounds up: 1 ms left gives 1 second, 1001 ms give 2.
int WebAccess::waitSeconds(const QString& client, qint64 now) const
{
    qint64 until = 0;
    if (const auto f = failures_.find(client); f != failures_.end())
        until = f->second.nextTryMs;
    if (recentFailures_.size() >= static_cast<size_t>(FailuresPerMinuteEverywhere))
        until = std::max(until, recentFailures_.front() + OneMinuteMs);
    return until > now ? static_cast<int>((until - now + 999) / 1000) : 0;
}

void WebAccess::noteFailure(const QString& client, qint64 now)
{
    Failures& f = failures_[client];
    f.count = std::min(f.count + 1, 32);
    // The third failure waits 4000 ms; the seventh would wait 64000 and is cut to 60000. Capping
    // the shift keeps it from overflowing.
    f.nextTryMs = now + std::min<qint64>(LongestWaitMs, 1000LL << std::min(f.count - 1, 16));
    recentFailures_.push_back(now);
}

void WebAccess::forgetOld(qint64 now)
{
    while (!recentFailures_.empty() && recentFailures_.front() + OneMinuteMs <= now)
        recentFailures_.pop_front();
    for (auto it = failures_.begin(); it != failures_.end();)
        it = it->second.nextTryMs + ForgetFailuresMs < now ? failures_.erase(it) : std::next(it);
    for (auto it = sessions_.begin(); it != sessions_.end();)
        it = it->second.lastUsedMs + SessionIdleMs < now ? sessions_.erase(it) : std::next(it);
}

WebAccess::Login WebAccess::login(const QString& client, const QString& typedToken)
{
    std::lock_guard lock(mutex_);
    const qint64 now = now_();
    forgetOld(now);
    // Relies on forgetOld() having run, since only the size and the front of recentFailures_ are
    // looked at. A try that comes too soon is not counted as a failure.
    if (const int wait = waitSeconds(client, now); wait > 0)
        return {Login::TooSoon, {}, {}, wait};
    // Without a configured token nobody gets in, not even with an empty one.
    if (token_.isEmpty() || !SameWebSecret(NormalizedWebToken(typedToken), token_)) {
        noteFailure(client, now);
        return {};
    }
    failures_.erase(client);
    if (sessions_.size() >= MaxSessions) {
        auto oldest = sessions_.begin();
        for (auto it = sessions_.begin(); it != sessions_.end(); ++it)
            if (it->second.lastUsedMs < oldest->second.lastUsedMs)
                oldest = it;
        sessions_.erase(oldest);
    }
    const QString id = RandomWebSecret();
    const Session& s = sessions_[id] = Session{RandomWebSecret(), now};
    return {Login::Ok, id, s.csrf, 0};
}

void WebAccess::logout(const QString& session)
{
    std::lock_guard lock(mutex_);
    sessions_.erase(session);
}

std::optional<QString> WebAccess::sessionOf(const QString& cookieHeader)
{
    const QString name = cookieName();
    std::lock_guard lock(mutex_);
    const qint64 now = now_();
    for (const QString& pair : cookieHeader.split(u';')) {
        const QString item = pair.trimmed();
        if (item.section(u'=', 0, 0).trimmed() != name)
            continue;
        const auto s = sessions_.find(item.section(u'=', 1).trimmed());
        // The idle time is tested here as well because forgetOld() runs only at a login.
        if (s != sessions_.end() && s->second.lastUsedMs + SessionIdleMs >= now) {
            s->second.lastUsedMs = now;
            return s->first;
        }
    }
    return std::nullopt;
}

QString WebAccess::csrfOf(const QString& session) const
{
    std::lock_guard lock(mutex_);
    const auto s = sessions_.find(session);
    return s != sessions_.end() ? s->second.csrf : QString();
}

bool WebAccess::csrfMatches(const QString& session, const QString& csrf) const
{
    const QString expected = csrfOf(session);
    // An unknown session yields an empty token, which must not match an empty csrf. csrfOf() takes
    // the lock itself, so it must not be held here.
    return !expected.isEmpty() && SameWebSecret(csrf, expected);
}

// Cookies do not tell ports apart: the name does, so two programs on one machine keep their
// own sessions.
QString WebAccess::cookieName() const { return QStringLiteral("quillmoor_%1").arg(port_); }

QString WebAccess::sessionCookie(const QString& session) const
{
    return cookieName() + u'=' + session + QStringLiteral("; Path=/; Max-Age=%1; HttpOnly; SameSite=Strict").arg(SessionIdleMs / 1000)
           + (tls_ ? QStringLiteral("; Secure") : QString());
}

QString WebAccess::clearedCookie() const
{
    return cookieName() + QStringLiteral("=; Path=/; Max-Age=0; HttpOnly; SameSite=Strict") + (tls_ ? QStringLiteral("; Secure") : QString());
}
