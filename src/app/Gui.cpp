#include "app/Gui.h"

#include "net/ActivityLog.h"
#include "ops/Ops.h"
#include "quiz/Quiz.h"
#include "shell/Clock.h"
#include "shell/Host.h"
#include "shell/Program.h"
#include "shell/ProgramFolder.h"
#include "shell/Scheduler.h"
#include "shell/Startup.h"
#include "shell/ui/SettingsDialogs.h"
#include "shell/ui/frmMain.h"

#include <QApplication>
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
    QString error;
    if (!PrepareProgram(p, &error)) {
        QMessageBox::critical(nullptr, QStringLiteral("Quillmoor"), error);
        return 1;
    }

    frmMain window(p);
    window.schedulerTick = [&p] { SchedulerTick(p); };
    window.quizTick = [&p] { QuizTimerTick(p); };
    window.writeLog = [&p](quint8 role, const QString& text) { WriteLog(p, role, text); };
    InstallSettingsDialogs(window, p);
    window.show();
    if (autoStart && p.RoleCount > 0)
        QTimer::singleShot(0, &window, [&window] { window.startPlay(); });
    const int code = QApplication::exec();
    FinishOps(p);
    return code;
}
