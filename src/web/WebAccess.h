#pragma once
#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

// Who may use the web page: whoever gave the access token gets a session, kept by the browser
// in an HttpOnly, SameSite=Strict cookie, with a CSRF token of its own that every
// state-changing request must carry. Wrong tokens are slowed down: after each one from an
// address, the next try from there waits longer (1, 2, 4 ... up to 60 seconds), and many wrong
// tokens from anywhere make every address wait. Used from the server's threads.
class WebAccess {
public:
    using MsClock = std::function<qint64()>;   // a steady clock in milliseconds
    WebAccess(const QString& token, quint16 port, bool tls, MsClock now = {});

    struct Login {
        enum Outcome { Ok, Wrong, TooSoon } outcome = Wrong;
        QString session;           // Ok: the cookie's value
        QString csrf;              // Ok: the session's CSRF token
        int retryAfterSeconds = 0; // TooSoon
    };
    Login login(const QString& client, const QString& typedToken);
    void logout(const QString& session);

    // The live session a Cookie header names, if any (using it keeps it alive).
    std::optional<QString> sessionOf(const QString& cookieHeader);
    QString csrfOf(const QString& session) const;
    bool csrfMatches(const QString& session, const QString& csrf) const;

    QString cookieName() const;
    QString sessionCookie(const QString& session) const;   // a Set-Cookie value
    QString clearedCookie() const;

    static constexpr qint64 SessionIdleMs = 30LL * 24 * 3600 * 1000;
    static constexpr size_t MaxSessions = 64;
    static constexpr qint64 LongestWaitMs = 60000;
    static constexpr int FailuresPerMinuteEverywhere = 30;

private:
    struct Session {
        QString csrf;
        qint64 lastUsedMs = 0;
    };
    struct Failures {
        int count = 0;
        qint64 nextTryMs = 0;
    };
    int waitSeconds(const QString& client, qint64 now) const;
    void noteFailure(const QString& client, qint64 now);
    void forgetOld(qint64 now);

    const QString token_;
    const quint16 port_;
    const bool tls_;
    MsClock now_;
    mutable std::mutex mutex_;
    std::map<QString, Session> sessions_;
    std::map<QString, Failures> failures_;
    std::deque<qint64> recentFailures_;   // every address's, the last minute
};
