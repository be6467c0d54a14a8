#include "session/LoginHttp.h"

#include "net/WinInetHttp.h"
#include "program/Program.h"

#include <QUrl>

namespace {
const QString Utf8 = QStringLiteral("UTF-8");
}

WinInetHttp& FreshHttpClient(Program& p, const QStringList& channelAddresses)
{
    WinInetHttp& http = p.NewHttpClient();
    http.SetTimeOut(p.HttpTimeOutMs);
    http.SetOneSite(SiteGroup(channelAddresses));
    return http;
}

void EndChannelSite(Program& p) { p.Http->SetOneSite(SiteGroup()); }

QString GetPage(Program& p, const QString& url)
{
    p.throwIfStopping();
    // A handler running during the wait may replace the shared client; this request keeps its own.
    const auto http = p.Http;
    return http->GetHttp(url, QString(), true, Utf8);
}

QString GetPageWithCredential(Program& p, const QString& url, const QString& charset)
{
    p.throwIfStopping();
    const auto http = p.Http;
    return http->GetHttp(url, QString(), true, charset, true);
}

QString PostForm(Program& p, const QString& url, const QString& body, bool followRedirects)
{
    p.throwIfStopping();
    const auto http = p.Http;
    return http->GetHttp(url, body, followRedirects, Utf8);
}

QString GetPageAs(Program& p, const QString& url, bool followRedirects, const QString& charset)
{
    const auto http = p.Http;
    return http->GetHttp(url, QString(), followRedirects, charset);
}

QString RedirectTarget(Program& p)
{
    return QUrl(p.Http->LastUrl()).resolved(QUrl(p.Http->GetReferer())).toString(QUrl::FullyEncoded);
}
