/*
 * Tests the host's spelling alone, without any name lookup.
 */
#include "net/LoopbackHost.h"

#include <QRegularExpression>

bool IsLoopbackHost(const QString& host)
{
    // Anchored at both ends, so a longer name such as "127.0.0.1.example" does not match.
    static const QRegularExpression ipv4Loopback(QStringLiteral("^127\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == QLatin1String("::1")
        || host == QLatin1String("[::1]") || ipv4Loopback.match(host).hasMatch();
}
