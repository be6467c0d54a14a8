#pragma once
#include "ground/Browser.h"

#include <QString>

// Starts the configured browser program with the address, or hands the address to the
// desktop's opener, as the launch says. False when nothing could be started.
bool OpenInBrowser(BrowserLaunch launch, const QString& browserPath, const QString& url);
