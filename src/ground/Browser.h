#pragma once
#include <QString>

// How the browser button opens a role's game page.
enum class BrowserLaunch {
    Program,          // start the configured browser program with the address as its argument
    PlatformOpener,   // hand the address to the desktop's opener (the configured path is for Windows)
    MissingProgram,   // the configured program does not exist
};
BrowserLaunch ChooseBrowserLaunch(const QString& browserPath);

// Only web addresses go to the browser: anything else could be read by it as an option or a
// local file.
bool IsWebAddress(const QString& url);
