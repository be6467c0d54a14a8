/*
 * Builds the program's shared state and replaces or drops its live HTTP client, which kept
 * sessions may co-own.
 */
#include "shell/Program.h"

#include "net/ActivityLog.h"
#include "net/WinInetHttp.h"
#include "ops/Ops.h"

#include <QDir>

Program::Program(Clock& c, Host& h, const QString& dir)
    : clock(&c), host(&h), programDir(dir), settings(QDir(dir).filePath(QStringLiteral("Setting.ini")))
{
    // Role numbers index directly, so capacity itself must be a valid index.
    Roles.resize(static_cast<size_t>(capacity) + 1);
    RoleTicked.assign(static_cast<size_t>(capacity) + 1, false);
    for (Js& js : JsSlots) {
        js.setClock(clock);
        js.SetVar(Js::DefaultPrefix);
    }
    NewHttpClient();
    warn = [this](const QString& text) { WriteLog(*this, 0, text); };
}

WinInetHttp& Program::NewHttpClient()
{
    // The previous client lives on while a kept session still holds it.
    Http = std::make_shared<WinInetHttp>(*this);
    Http->SetProxy(SessionProxy);
    return *Http;
}

void Program::closeClients()
{
    Sessions.forgetAll();
    // Http stays null until NewHttpClient runs again, so later readers must check it.
    Http.reset();
}

Program::~Program() = default;

QString Program::dataDir() const { return QDir(programDir).filePath(QStringLiteral("data")); }

QString Program::settingsPath() const { return settings.path(); }
