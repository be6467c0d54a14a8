#include "program/Program.h"

#include "net/WinInetHttp.h"
#include "program/ActivityLog.h"

#include <QDir>

Program::Program(Clock& c, Host& h, const QString& dir)
    : RunContext(c, h, dir), settings(QDir(dir).filePath(QStringLiteral("Setting.ini")))
{
    Roles.resize(static_cast<size_t>(capacity) + 1);
    RoleTicked.assign(static_cast<size_t>(capacity) + 1, false);
    for (Js& js : JsSlots) {
        js.setClock(clock);
        js.SetVar(Js::DefaultPrefix);
    }
    NewHttpClient();
    logLine = [this](const QString& text) { WriteLog(*this, 0, text); };
    warn = logLine;
}

WinInetHttp& Program::NewHttpClient()
{
    Http = std::make_shared<WinInetHttp>(*this);
    Http->SetProxy(SessionProxy);
    return *Http;
}

void Program::closeClients()
{
    Sessions.forgetAll();
    Http.reset();
}

Program::~Program() = default;

QString Program::dataDir() const { return QDir(programDir).filePath(QStringLiteral("data")); }

QString Program::settingsPath() const { return settings.path(); }
