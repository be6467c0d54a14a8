/*
 * Decides which Host and Origin headers are accepted by comparing them in one normal form. The
 * constructor keeps each usable extra origin twice: whole for originAllowed(), and as host and
 * port for hostAllowed(). Entries that do not normalise are left out.
 */
#include "web/WebOrigins.h"

#include "net/LoopbackHost.h"

#include <QUrl>

namespace {
// "https://Q.example.org:443/" -> "https://q.example.org"; empty when it is not an origin.
QString NormalOrigin(const QString& text)
{
    QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || !url.userInfo().isEmpty() || (!url.path().isEmpty() && url.path() != QLatin1String("/")) || url.hasQuery()
        || url.hasFragment())
        return {};
    if (url.port() == (scheme == QLatin1String("https") ? 443 : 80))
        url.setPort(-1);   // a browser names the default port in no Origin
    return url.adjusted(QUrl::RemovePath).toString(QUrl::FullyEncoded).toLower();
}

QString AuthorityOf(const QString& origin) { return origin.section(QStringLiteral("://"), 1); }

// The host name of a Host header, without the port and without the brackets of an IPv6 address.
QString HostName(const QString& hostHeader)
{
    const QString h = hostHeader.trimmed().toLower();
    if (h.startsWith(u'['))
        return h.mid(1, h.indexOf(u']') - 1);
    return h.section(u':', 0, 0);
}

QString PortOf(const QString& hostHeader)
{
    const QString h = hostHeader.trimmed();
    const qsizetype close = h.lastIndexOf(u']');
    const qsizetype colon = h.lastIndexOf(u':');
    // Only a colon after the closing bracket starts a port, so those inside an IPv6 address do not
    // count. With neither bracket nor colon both positions are -1 and the result is empty.
    return colon > close ? h.mid(colon + 1) : QString();
}
}

WebOrigins::WebOrigins(bool tls, const QString& listenHost, quint16 port, const QStringList& extra)
    : tls_(tls), listenHost_(listenHost.toLower()), port_(port)
{
    for (const QString& o : extra) {
        const QString origin = NormalOrigin(o);
        if (!origin.isEmpty()) {
            extraOrigins_ << origin;
            extraAuthorities_ << AuthorityOf(origin);
        }
    }
}

QString WebOrigins::OriginProblem(const QString& origin)
{
    return NormalOrigin(origin).isEmpty()
        ? QStringLiteral("“%1”不是网页的来源地址（应写成 https://名称[:端口]，不带路径）").arg(origin)
        : QString();
}

bool WebOrigins::hostAllowed(const QString& hostHeader) const
{
    const QString name = HostName(hostHeader);
    if (name.isEmpty())
        return false;
    if (IsLoopbackHost(name))
        return true;   // through an SSH tunnel the port may be another one
    if (name == listenHost_ && PortOf(hostHeader) == QString::number(port_))
        return true;
    return extraAuthorities_.contains(hostHeader.trimmed().toLower());
}

bool WebOrigins::originAllowed(const QString& origin, const QString& hostHeader) const
{
    const QString o = origin.trimmed().toLower();
    // Browsers send "null" for an opaque origin; it is refused just like a missing header.
    if (o.isEmpty() || o == QLatin1String("null"))
        return false;
    if (extraOrigins_.contains(o))
        return true;
    // The Host has to pass first because the Origin is compared with that same header: two headers
    // naming the same foreign site would agree with each other.
    return hostAllowed(hostHeader) && o == pageScheme() + QStringLiteral("://") + hostHeader.trimmed().toLower();
}
