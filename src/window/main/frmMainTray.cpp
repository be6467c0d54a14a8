// The main window on the screen: live counters, the docked log window, the tray and exit.
#include "ground/Clock.h"
#include "ground/Dates.h"
#include "program/ListLines.h"
#include "program/Program.h"
#include "window/main/frmLog.h"
#include "window/main/frmMain.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>

void frmMain::Timer4Tick()
{
    const int cycle = p_.CycleRole;
    if (cycle == 0)
        return;
    if (cycle > 0 && cycle <= p_.capacity && !p_.role(cycle).GameCop.isEmpty()) {
        const QString caption = RoleCaption(p_, cycle);
        lblInfo_[1]->setText(caption);
        lblInfo_[1]->setToolTip(QStringLiteral("当前挂机循环到的角色：") + caption);
    }
    lblInfo_[2]->setText(FormatTimeOfDay(p_.clock->now()));
    if (!p_.SchedulerIdle)
        lblInfo_[3]->setText(QString::number(p_.clock->tickCount() - p_.TickStart));
    lblInfo_[4]->setText(TrafficText(p_.TrafficChars));
}

void frmMain::Timer5Tick()
{
    if (logWindow_->isVisible() && !logWindow_->isMinimized())
        logWindow_->dockBelow(*this);
}

void frmMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!started_) {
        started_ = true;
        logWindow_->showDocked(*this);
        // Once the window has its final size and frame.
        QTimer::singleShot(0, this, &frmMain::Timer5Tick);
    }
}

void frmMain::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    if (!isMinimized() && isVisible())
        savedPos_ = pos();
}

void frmMain::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    if (isMinimized()) {
        logWindow_->hide();
        MinimizeToTray();
    } else if (p_.LogWindowOpen && isVisible()) {
        logWindow_->show();
        logWindow_->dockBelow(*this);
    }
}

void frmMain::MinimizeToTray()
{
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;   // without a notification area the window just stays minimised
    if (!tray_) {
        tray_ = new QSystemTrayIcon(windowIcon(), this);
        tray_->setContextMenu(TrayMenu());
        connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::DoubleClick)
                RestoreMe();
        });
    }
    tray_->show();
    // Hiding a window while its minimise is being handled confuses some window managers.
    QTimer::singleShot(0, this, [this] {
        if (isMinimized())
            hide();
    });
}

QMenu* frmMain::TrayMenu()
{
    if (!trayMenu_) {
        trayMenu_ = new QMenu(this);
        trayMenu_->setObjectName(QStringLiteral("trayMenu"));
        connect(trayMenu_->addAction(QStringLiteral("打开主面板")), &QAction::triggered, this, &frmMain::RestoreMe);
        trayMenu_->addSeparator();
        trayStart_ = trayMenu_->addAction(QString());
        connect(trayStart_, &QAction::triggered, this, &frmMain::cmdStartClicked);
        trayMenu_->addSeparator();
        connect(trayMenu_->addAction(QStringLiteral("退出游戏")), &QAction::triggered, this, &frmMain::ExitProgram);
        connect(trayMenu_, &QMenu::aboutToShow, this, &frmMain::TrayMenu);
    }
    trayStart_->setText(cmdStart_->text());
    trayStart_->setEnabled(cmdStart_->isEnabled());
    return trayMenu_;
}

void frmMain::RestoreMe()
{
    // The window comes back from hidden: its state change arrives before it is visible, so
    // the log window is brought back here.
    showNormal();
    move(savedPos_);
    activateWindow();
    if (p_.LogWindowOpen) {
        logWindow_->show();
        logWindow_->dockBelow(*this);
    }
    if (tray_)
        tray_->hide();
}

void frmMain::ExitProgram()
{
    if (tray_)
        tray_->hide();
    close();
}

void frmMain::closeEvent(QCloseEvent* event)
{
    if (tray_)
        tray_->hide();
    logWindow_->closeForExit();
    event->accept();
    QCoreApplication::quit();
}
