#pragma once
#include <QString>
#include <QStringList>

struct Program;
class WinInetHttp;

// How logins talk to the portals and the gateway: always through the shared client, in UTF-8.
// Once play must stop at once, they throw PlayStopped instead of sending.

// Starts a login afresh: the shared client is replaced (no cookies, no referer). The new one
// keeps the user's time-out setting rather than falling back to the class default. The hosts
// of `channelAddresses` (the channel's own settings) count as one site during the login.
WinInetHttp& FreshHttpClient(Program& p, const QStringList& channelAddresses = {});
// The login is over: the channel's hosts are sites of their own again.
void EndChannelSite(Program& p);

QString GetPage(Program& p, const QString& url);
// A page whose address carries a credential (a session password): it follows no redirect to
// another site.
QString GetPageWithCredential(Program& p, const QString& url, const QString& charset = QStringLiteral("UTF-8"));
QString PostForm(Program& p, const QString& url, const QString& body, bool followRedirects = true);

// A GET with the redirect rule and charset a portal page needs.
QString GetPageAs(Program& p, const QString& url, bool followRedirects, const QString& charset);
// Where the last answer redirected to (the client's referer after a 302; the requested URL
// after any other answer), resolved against the requested URL when the portal gave a path.
QString RedirectTarget(Program& p);
