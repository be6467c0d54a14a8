#include "app/Gui.h"

#include "ground/Clock.h"
#include "ground/Host.h"
#include "ground/ProgramFolder.h"
#include "ops/Ops.h"
#include "play/Scheduler.h"
#include "play/Startup.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "quiz/Quiz.h"
#include "web/http/WebService.h"
#include "window/main/SettingsDialogs.h"
#include "window/main/frmMain.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace {
// The web page presses the window's start button when the window would let the user press it:
// not while a dialog edits the settings, nor during the quiz (the button is disabled then).
PlayControl WindowPlayControl(frmMain& window, Program& p)
{
    const QString quiz = QStringLiteral("文策天下进行中，窗口的挂机按钮暂不可用：答题结束后再试");
    auto start = [&window, &p, quiz] {
        if (QApplication::activeModalWidget())
            return QStringLiteral("窗口中正在进行设置：请先关闭设置窗口，再开始挂机");
        if (p.Quiz.active)
            return quiz;
        if (!p.SchedulerIdle)
            return QStringLiteral("还未真正停止挂机，请稍等几秒钟！");
        window.startPlay();
        return p.Running ? QString() : QStringLiteral("没有可以挂机的帐号");
    };
    auto stop = [&window, &p, quiz] {
        if (p.Quiz.active)
            return quiz;
        window.pressStart();
        return QString();
    };
    return {start, stop};
}

// The page of 其他设置's address, once the window shows; a token made now is told once.
void ServeWebPage(frmMain& window, WebService& web, Program& p)
{
    if (p.WebAddress.isEmpty())
        return;
    const WebService::Started started = web.serve(p.WebAddress);
    if (!started.ok) {
        WriteLog(p, 0, QStringLiteral("网页未能开启：") + started.error);
    } else if (!started.newToken.isEmpty()) {
        auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Quillmoor"), WebService::Describe(started),
                                    QMessageBox::Ok, &window);
        box->setTextInteractionFlags(Qt::TextSelectableByMouse);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);   // play and the page go on meanwhile
        box->show();
    }
}
}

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
    WebService web(p, WindowPlayControl(window, p));
    web.followAddressChanges();
    window.show();
    ServeWebPage(window, web, p);
    if (autoStart && p.RoleCount > 0)
        QTimer::singleShot(0, &window, [&window] { window.startPlay(); });
    const int code = QApplication::exec();
    FinishOps(p);
    return code;
}
