#pragma once
#include <QString>
#include <QStringList>

// Which Host a request to the web page may name, and which Origin may change anything.
// A Host that names this machine by a loopback name, or the address the page listens on, or
// one of the origins the user set for a reverse proxy: another name is a page of another site
// that had its name point here (DNS rebinding). A state-changing request must come from the
// page itself: its Origin is the page's own (the scheme and the Host it was loaded from) or
// one of the user's origins.
class WebOrigins {
public:
    // extra: origins such as "https://q.example.org" (a reverse proxy in front of the page).
    WebOrigins(bool tls, const QString& listenHost, quint16 port, const QStringList& extra);

    bool hostAllowed(const QString& hostHeader) const;
    bool originAllowed(const QString& origin, const QString& hostHeader) const;
    QString pageScheme() const { return tls_ ? QStringLiteral("https") : QStringLiteral("http"); }

    // The reason an extra origin cannot be used; empty for a usable one.
    static QString OriginProblem(const QString& origin);

private:
    bool tls_;
    QString listenHost_;
    quint16 port_;
    QStringList extraOrigins_;      // normalised: scheme://host[:port], lower case
    QStringList extraAuthorities_;  // their host[:port] as a Host header names them
};
