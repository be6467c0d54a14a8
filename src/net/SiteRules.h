#pragma once
// Which addresses belong together, as browsers decide it. A site is a registrable domain by the
// Public Suffix List: "passport.91.com" and "game.91.com" are one site, "a.github.io" and
// "b.github.io" are two. An IP address, or a name that is itself a public suffix, is a site of
// its own. Neither the scheme nor the port counts for a site; both count for an origin.
#include <QString>
#include <QStringList>
#include <QUrl>

// The site of a URL's host, lower case; empty for a URL without a host.
QString SiteOf(const QUrl& url);

// Sites that count as one: their hosts share cookies although the list tells them apart (the
// hosts a channel's own settings name, during that channel's login). Empty: none.
class SiteGroup {
public:
    SiteGroup() = default;
    // The sites of these URLs (settings left empty are skipped).
    explicit SiteGroup(const QStringList& urls);
    // Same site, or both sites in the group.
    bool together(const QUrl& a, const QUrl& b) const;

private:
    QStringList sites_;
};

// "scheme://host[:port]" of a URL.
QString UrlOrigin(const QString& url);
// True when both URLs name the same scheme, host and port (a default port written or not).
bool SameOrigin(const QUrl& a, const QUrl& b);
bool SameOrigin(const QString& a, const QString& b);

// The Referer a request to `target` carries when it comes from the page `referer`, by the
// browsers' default policy (strict-origin-when-cross-origin): the whole address within one
// origin, the origin alone to another one, nothing from https to http. Never a fragment or a
// user name; nothing for a referer that is not an http(s) address.
QString RefererFor(const QString& referer, const QString& target);
