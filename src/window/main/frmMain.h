#pragma once
#include "ground/Host.h"
#include "program/ListLines.h"
#include "window/main/ReportViewer.h"

#include <QPoint>
#include <QWidget>
#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QAction;
class QPushButton;
class QSystemTrayIcon;
class QTimer;
class frmCode;
class frmLog;
struct Program;

// The main window: the role list, the task list of the selected role, the city status, the
// live counters and the buttons that start play and open the settings dialogs. It is the
// program's Host: the core reaches the window only through it.
class frmMain : public QWidget, public Host {
    Q_OBJECT
public:
    // Loads every role from the settings file and fills the lists; the log window opens below
    // the main window when it is first shown.
    explicit frmMain(Program& p, QWidget* parent = nullptr);
    ~frmMain() override;

    // The dialogs behind the buttons come with their own features. A button whose dialog is
    // not set stays disabled and says so in its tool tip.
    enum class Dialog { Add, Change, Building, Military, ItemUse, Other, Tools, Recruit };
    void setDialog(Dialog which, std::function<void()> open);

    // Timer1's body (the scheduler), called every 500 ms while play runs.
    std::function<void()> schedulerTick;
    // Timer3's body (the daily quiz), called every 200 ms while the quiz runs instead.
    std::function<void()> quizTick;
    // Writes a line to the activity log (role 0 = a program-wide line).
    std::function<void(quint8 role, const QString& text)> writeLog;

    frmLog& logWindow() const { return *logWindow_; }

    // The window's operations.
    void RefrashTv();
    void TvSelectionChanged();
    void RefreshTaskView();
    void SetListLine(int index, int list, const QString& text);
    void EnableSettingsButtons(bool enabled);
    void MinimizeToTray();
    QMenu* TrayMenu();   // the tray menu as it pops up now
    void RestoreMe();
    void ExitProgram();
    void Timer4Tick();   // live counters
    void Timer5Tick();   // keeps the log window docked
    // Starts unattended play as the start button does, unless it runs already or no role is
    // there to play.
    void startPlay();

    // Host
    void pumpEvents() override;
    void logTextChanged(const QString& newLine) override;
    void logTextReset() override;
    void refreshRoleList() override { RefrashTv(); }
    QString roleListLine(int role) const override;
    void refreshTaskView() override { RefreshTaskView(); }
    bool isRoleTicked(int role) const override;
    void setRoleTicked(int role, bool ticked) override;
    // The core presses the start button only to stop play (no role is ticked any more): when
    // play was stopped meanwhile, by hand during the tick, it stays stopped.
    void pressStart() override;
    void setFramesEnabled(bool enabled) override;
    void setQuizMode(bool quiz) override;
    void setStatusLabel(int index, const QString& text) override;
    void showReport(const QString& path) override;
    bool showNotice(const QString& title, const QString& text) override;
    void message(const QString& text) override;
    bool confirm(const QString& text) override;
    bool confirmDestructive(const QString& text) override;
    QString askCaptcha(const QImage& picture, const QString& digits, int seconds) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    struct DialogButton {
        QPushButton* button = nullptr;
        std::function<void()> open;
    };

    void buildControls();
    QWidget* buildCounters();
    QGroupBox* buildRoleFrame();
    QGroupBox* buildTaskFrame();
    QGroupBox* buildStatusFrame();
    QGroupBox* buildSettingsFrame();
    QGroupBox* buildPlayFrame();
    QPushButton* makeButton(const char* objectName, const QString& caption);

    void updateButtons();
    bool playStopped();
    void runDialog(Dialog which);
    void rolesChanged();
    void clearTaskView();
    QWidget* messageParent();

    void cmdStartClicked();
    void cmdDelPlayerClicked();
    void command9Clicked();
    void command7Clicked();
    void cmdTaskAllClicked();
    void command8Clicked();
    void command10Clicked();
    void roleTickChanged(int row);

    Program& p_;
    Host* previousHost_;
    frmLog* logWindow_;
    frmCode* codeDialog_ = nullptr;   // made at the first captcha, kept for the next
    NoticeWindow notices_{this};
    ListLineCache lineCache_;
    bool fillingLists_ = false;
    bool started_ = false;
    QPoint savedPos_;

    std::array<QGroupBox*, 6> Frame1_{};
    std::array<QLabel*, 5> lblInfo_{};
    std::array<DialogButton, 8> dialogs_{};
    QListWidget* TV_ = nullptr;
    QListWidget* lstTask_ = nullptr;
    QListWidget* lstType_ = nullptr;
    QPushButton* cmdDelPlayer_ = nullptr;
    QPushButton* Command8_ = nullptr;
    QPushButton* Command9_ = nullptr;
    QPushButton* Command6_ = nullptr;
    QPushButton* cmdTaskAll_ = nullptr;
    QPushButton* Command7_ = nullptr;
    QPushButton* cmdStart_ = nullptr;
    QPushButton* Command10_ = nullptr;
    QTimer* Timer1_;
    QTimer* Timer3_;
    QTimer* Timer4_;
    QTimer* Timer5_;
    QSystemTrayIcon* tray_ = nullptr;
    QMenu* trayMenu_ = nullptr;
    QAction* trayStart_ = nullptr;
};
