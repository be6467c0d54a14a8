#include "shell/Startup.h"

#include "net/ActivityLog.h"
#include "net/WinInetHttp.h"
#include "ops/Ops.h"
#include "roles/Settings.h"
#include "shell/Features.h"
#include "shell/Program.h"

bool PrepareProgram(Program& p, QString* error)
{
    QString reason;
    if (!OpenSettingsFile(p, &reason)) {
        if (error)
            *error = reason;
        return false;
    }
    // A write that fails later (a full disk, another program's change of the role list) is
    // told in the log.
    p.settings.setFailureReport([&p](const QString& why) { p.warn(why); });
    p.settings.claimUse();
    PrepareDataFolder(p);
    LoadStartupSettings(p);
    p.Http->SetTimeOut(p.HttpTimeOutMs);
    InstallFeatures(p);
    InstallOps(p);
    return true;
}

void StartPlayState(Program& p)
{
    LoadAllSettings(p);
    for (int i = 1; i <= p.RoleCount; ++i)
        p.RoleTicked[static_cast<size_t>(i)] = true;
    p.CycleRole = 1;
    p.SchedulerIdle = true;
}
