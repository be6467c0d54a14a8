#include "shell/Startup.h"

#include "net/WinInetHttp.h"
#include "roles/Settings.h"
#include "shell/Features.h"
#include "shell/Program.h"

#include <QDir>

bool PrepareProgram(Program& p, QString* error)
{
    if (!p.settings.load()) {
        if (error)
            *error = QStringLiteral("无法读取设置文件：") + QDir::toNativeSeparators(p.settingsPath());
        return false;
    }
    LoadStartupSettings(p);
    p.Http->SetTimeOut(p.HttpTimeOutMs);
    InstallFeatures(p);
    return true;
}

void StartPlayState(Program& p)
{
    LoadAllSettings(p);
    QDir().mkpath(p.dataDir());
    for (int i = 1; i <= p.RoleCount; ++i)
        p.RoleTicked[static_cast<size_t>(i)] = true;
    p.CycleRole = 1;
    p.SchedulerIdle = true;
}
