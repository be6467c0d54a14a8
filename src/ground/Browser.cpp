/*
 * Decides how a game page can be opened and which addresses may be opened at all.
 */
#include "ground/Browser.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

BrowserLaunch ChooseBrowserLaunch(const QString& browserPath)
{
    const QString path = browserPath.trimmed();
    if (!path.isEmpty() && QFileInfo(path).isFile())
        return BrowserLaunch::Program;
#ifndef Q_OS_WIN
    // The default setting names a Windows program; elsewhere the desktop knows the user's browser.
    static const QRegularExpression windowsPath(QStringLiteral("^[A-Za-z]:[\\\\/]"));
    // Away from Windows, an empty path or one like "C:\x.exe" goes to the desktop, while a missing
    // "/usr/bin/x" is still reported as missing.
    if (path.isEmpty() || windowsPath.match(path).hasMatch())
        return BrowserLaunch::PlatformOpener;
#endif
    return BrowserLaunch::MissingProgram;
}

bool IsWebAddress(const QString& url)
{
    const QUrl u(url.trimmed(), QUrl::StrictMode);
    return u.isValid() && (u.scheme() == QLatin1String("http") || u.scheme() == QLatin1String("https"))
           && !u.host().isEmpty();
}
