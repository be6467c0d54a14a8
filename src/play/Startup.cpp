#include "play/Startup.h"

#include "net/WinInetHttp.h"
#include "ops/Ops.h"
#include "play/Features.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "program/Settings.h"
#include "session/SessionKeeper.h"

#include <QDir>

bool PrepareProgram(Program& p, QString* error)
{
    QString reason;
    if (!OpenSettingsFile(p, &reason)) {
        if (error)
            *error = reason;
        return false;
    }
    // One window or play at a time plays a folder's roles: two would serve every role twice.
    p.settings.claimUse();
    if (!p.settings.claimedUse()) {
        if (error)
            *error = FolderInUseMessage(p.settings.usedElsewhere(), p.programDir);
        return false;
    }
    // A write that fails later (a full disk, another program's change of the role list) is
    // told in the log.
    p.settings.setFailureReport([&p](const QString& why) { p.warn(why); });
    PrepareDataFolder(p);
    LoadStartupSettings(p);
    LoadSessionPolicy(p);
    p.Http->SetTimeOut(p.HttpTimeOutMs);
    InstallFeatures(p);
    InstallOps(p);
    return true;
}

QString FolderInUseMessage(qint64 pid, const QString& programDir)
{
    const QString who = pid > 0 ? QStringLiteral("quillmoor (process %1)").arg(pid) : QStringLiteral("another quillmoor");
    return QStringLiteral("%1 is already playing the roles of %2: stop it first (only one window or play at a time)")
        .arg(who, QDir::toNativeSeparators(programDir));
}

void StartPlayState(Program& p)
{
    LoadAllSettings(p);
    for (int i = 1; i <= p.RoleCount; ++i)
        p.RoleTicked[static_cast<size_t>(i)] = true;
    p.CycleRole = 1;
    p.SchedulerIdle = true;
}
