#include "app/Gui.h"

#include "net/ActivityLog.h"
#include "net/WinInetHttp.h"
#include "shell/Features.h"
#include "shell/Scheduler.h"

#include "roles/Settings.h"
#include "shell/Clock.h"
#include "shell/Host.h"
#include "shell/Program.h"
#include "shell/ProgramFolder.h"
#include "shell/ui/frmMain.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

int RunGui(int& argc, char** argv, const QString& dataDirOption)
{
    QApplication app(argc, argv);
    return ShowMainWindow(ResolveProgramDir(dataDirOption), false);
}

int ShowMainWindow(const QString& programDir, bool autoStart)
{
    QApplication::setApplicationName(QStringLiteral("Quillmoor"));
    // The window hides in the tray and the log window hides when closed: the program ends only
    // when the main window is closed or "退出游戏" is chosen.
    QApplication::setQuitOnLastWindowClosed(false);

    SystemClock clock;
    Host startupHost;   // until the window takes over
    Program p(clock, startupHost, programDir);
    // Dates are always written and read in the program's own fixed forms (Dates.h), whatever
    // the user's locale, so no system setting needs changing.
    if (!p.settings.load()) {
        // A file that cannot be read must not be overwritten with defaults.
        QMessageBox::critical(nullptr, QStringLiteral("Quillmoor"),
                              QStringLiteral("无法读取设置文件：") + QDir::toNativeSeparators(p.settingsPath()));
        return 1;
    }
    LoadStartupSettings(p);
    p.Http->SetTimeOut(p.HttpTimeOutMs);
    InstallFeatures(p);

    frmMain window(p);
    window.schedulerTick = [&p] { SchedulerTick(p); };
    window.writeLog = [&p](quint8 role, const QString& text) { WriteLog(p, role, text); };
    window.show();
    if (autoStart && p.RoleCount > 0)
        QTimer::singleShot(0, &window, [&window] { window.pressStart(); });
    return QApplication::exec();
}
