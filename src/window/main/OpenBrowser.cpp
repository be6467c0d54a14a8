/*
 * Carries out a launch decision made by the caller.
 */
#include "window/main/OpenBrowser.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

bool OpenInBrowser(BrowserLaunch launch, const QString& browserPath, const QString& url)
{
    switch (launch) {
    case BrowserLaunch::Program:
        // The address is passed as a single argument, without a shell to split it.
        return QProcess::startDetached(browserPath.trimmed(), {url});
    case BrowserLaunch::PlatformOpener:
        return QDesktopServices::openUrl(QUrl(url));
    case BrowserLaunch::MissingProgram:
        break;
    }
    return false;
}
