#include "net/SiteRules.h"

#include <QRegularExpression>

#include <libpsl.h>

namespace {

// The list the system keeps up to date, else the one built into libpsl (what libcurl uses).
const psl_ctx_t* SuffixList()
{
    static const psl_ctx_t* const list = [] {
        const psl_ctx_t* latest = psl_latest(nullptr);
        return latest ? latest : psl_builtin();
    }();
    return list;
}

bool IsHttps(const QUrl& u) { return u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0; }
bool IsWeb(const QUrl& u)
{
    return !u.host().isEmpty()
        && (IsHttps(u) || u.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0);
}
int PortOf(const QUrl& u) { return u.port(IsHttps(u) ? 443 : 80); }

// QUrl writes an IPv4 address in dotted decimal and an IPv6 one with its colons.
bool IsIpAddress(const QString& host)
{
    static const QRegularExpression ipv4(QStringLiteral("^[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+$"));
    return host.contains(u':') || ipv4.match(host).hasMatch();
}

}  // namespace

QString SiteOf(const QUrl& url)
{
    // The encoded form: lower case, international names in their ASCII (punycode) form.
    QString host = url.host(QUrl::FullyEncoded).toLower();
    while (host.endsWith(u'.'))
        host.chop(1);
    if (host.isEmpty() || IsIpAddress(host))
        return host;
    const QByteArray name = host.toUtf8();
    const char* registrable = psl_registrable_domain(SuffixList(), name.constData());
    return registrable ? QString::fromUtf8(registrable) : host;
}

SiteGroup::SiteGroup(const QStringList& urls)
{
    for (const QString& url : urls) {
        const QString site = SiteOf(QUrl(url.trimmed()));
        if (!site.isEmpty() && !sites_.contains(site))
            sites_ << site;
    }
}

bool SiteGroup::together(const QUrl& a, const QUrl& b) const
{
    const QString x = SiteOf(a);
    const QString y = SiteOf(b);
    return !x.isEmpty() && (x == y || (sites_.contains(x) && sites_.contains(y)));
}

QString UrlOrigin(const QString& url)
{
    return QUrl(url).adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString(QUrl::FullyEncoded);
}

bool SameOrigin(const QUrl& a, const QUrl& b)
{
    return a.isValid() && b.isValid() && !a.host().isEmpty()
        && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && PortOf(a) == PortOf(b);
}

bool SameOrigin(const QString& a, const QString& b) { return SameOrigin(QUrl(a), QUrl(b)); }

QString RefererFor(const QString& referer, const QString& target)
{
    const QUrl from(referer);
    const QUrl to(target);
    if (!IsWeb(from) || (IsHttps(from) && !IsHttps(to)))
        return {};
    if (!SameOrigin(from, to))
        return UrlOrigin(referer) + u'/';
    // Within the origin the address goes as it stands, only without its fragment or user.
    if (!from.userInfo().isEmpty())
        return from.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
    const qsizetype fragment = referer.indexOf(u'#');
    return fragment < 0 ? referer : referer.left(fragment);
}
