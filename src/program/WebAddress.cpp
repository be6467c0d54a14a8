/*
 * Splits a typed address at its last colon, checks host and port by their form alone (no name is
 * looked up) and gives a WebAddress or the reason there is none. A bracketed host must pass the
 * IPv6 check, any other the IPv4 or the host name check. The brackets are dropped in the parse,
 * and authority puts them back.
 */
#include "program/WebAddress.h"

#include "net/LoopbackHost.h"

#include <QRegularExpression>

namespace {
const QString Example = QStringLiteral("网页地址请写成“地址:端口”，例如 127.0.0.1:8480（留空则不开启网页）");

bool IsIpv4(const QString& host)
{
    static const QRegularExpression ipv4(QStringLiteral("^(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})\\.(\\d{1,3})$"));
    const QRegularExpressionMatch m = ipv4.match(host);
    // The pattern lets 999 through, so the range of each part is tested here.
    for (int k = 1; m.hasMatch() && k <= 4; ++k)
        if (m.captured(k).toInt() > 255)
            return false;
    return m.hasMatch();
}

bool IsIpv6(const QString& host)
{
    static const QRegularExpression ipv6(QStringLiteral("^[0-9A-Fa-f:.]+$"));
    return host.count(u':') >= 2 && ipv6.match(host).hasMatch();
}

bool IsHostName(const QString& host)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]{0,62}[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,62}[A-Za-z0-9])?)*$"));
    static const QRegularExpression numeric(QStringLiteral("^[0-9.]+$"));
    return host.size() <= 253 && name.match(host).hasMatch() && !numeric.match(host).hasMatch();
}
}

bool WebAddress::loopback() const { return IsLoopbackHost(host); }

bool WebAddress::wildcard() const
{
    return host == QLatin1String("0.0.0.0") || host == QLatin1String("::");
}

QString WebAddress::authority(quint16 actualPort) const
{
    const QString shown = host.contains(u':') ? u'[' + host + u']' : host;
    return shown + u':' + QString::number(actualPort);
}

std::optional<WebAddress> ParseWebAddress(const QString& text, QString* problem)
{
    auto fail = [problem](const QString& why) -> std::optional<WebAddress> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    const QString t = text.trimmed();
    // The last colon, since an IPv6 host has its own: "[::1]:8480" splits into "[::1]" and "8480".
    // A colon at 0 means an empty host.
    const qsizetype colon = t.lastIndexOf(u':');
    if (colon <= 0)
        return fail(Example);
    QString host = t.left(colon);
    bool ok = false;
    const uint port = t.mid(colon + 1).toUInt(&ok);
    // toUInt accepts a leading plus sign, hence the extra test; an empty port already fails in
    // toUInt.
    if (!ok || port > 65535 || t.mid(colon + 1).startsWith(u'+'))
        return fail(QStringLiteral("端口应在 0 到 65535 之间（0 为任选一个空闲端口）"));
    if (host.startsWith(u'[') && host.endsWith(u']')) {
        host = host.mid(1, host.size() - 2);
        if (!IsIpv6(host))
            return fail(Example);
    } else if (!IsIpv4(host) && !IsHostName(host)) {
        // An IPv6 host without brackets ends here: "::1:8480" leaves "::1", which is neither form.
        return fail(Example);
    }
    return WebAddress{host, static_cast<quint16>(port)};
}

QString WebAddressProblem(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    QString problem;
    ParseWebAddress(text, &problem);
    return problem;
}
