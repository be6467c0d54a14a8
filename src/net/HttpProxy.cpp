/*
 * Tests a proxy URL one condition at a time and returns the first failure, so the order of the
 * checks decides which message appears.
 */
#include "net/HttpProxy.h"

#include <QStringList>
#include <QUrl>

QString ProxyUrlProblem(const QString& url)
{
    // Strict parsing rejects malformed text that QUrl's default mode would quietly repair.
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    static const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("socks5"),
                                        QStringLiteral("socks5h")};
    // "localhost:8080" fails here, because its "localhost" is read as the scheme.
    if (!u.isValid() || !schemes.contains(u.scheme().toLower()))
        return QStringLiteral("a proxy URL is scheme://host:port with the scheme http, https, socks5 or socks5h");
    if (u.host().isEmpty())
        return QStringLiteral("the proxy URL names no host");
    if (!u.password().isEmpty())
        return QStringLiteral("put the proxy password in ProxyPwd (read from stdin), not in the URL");
    if (!u.path().isEmpty() && u.path() != QLatin1String("/"))
        return QStringLiteral("a proxy URL has no path");
    return {};
}
