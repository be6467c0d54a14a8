#pragma once
#include <QString>

// What the portal logins do with the HTML pages they walk through: fill a page's login form,
// encode addresses for a query, and find a page's folder.

// The body that submits the page's first form with the user's data: the user name, password
// and captcha go into the fields that ask for them, the other fields keep their own values,
// the submit button, "autoLogin" and "isauth" stay out. Every name and value is percent-encoded
// (an address field after its "&amp;" became "&"), so nothing from the page or the account can add
// or change a parameter. Empty when the page has no form with fields.
QString BuildFormBody(const QString& page, const QString& user, const QString& password, const QString& captcha);

// "%", ":", "/", "?", "&", "=" and "@" percent-encoded, "%" first (so escapes are encoded again).
QString EncodeUrlParam(const QString& text);

// The URL without its query, cut after its last "/"; empty when there is no "/".
QString UrlDirectory(const QString& url);

// A link a page gives relative to a folder: dir + link for a relative link (what the portals
// give); an absolute or root-relative link resolves as a browser would, never onto dir's path.
QString LinkInFolder(const QString& dir, const QString& link);

// A link taken from a page's HTML: "&amp;" becomes "&".
QString PageLink(const QString& link);
