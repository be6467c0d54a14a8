#pragma once
#include <QTimer>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;
struct Program;

// The activity log window ("挂机日志"): LogText, newest line first, in a read-only text box,
// docked below the main window. Closing it only hides it.
//
// Lines can arrive many times a second, and LogText holds up to 100000 characters: instead of
// setting the whole text for every line, the new lines are put in front and the oldest cut
// off, at most once per short interval.
class frmLog : public QWidget {
    Q_OBJECT
public:
    explicit frmLog(Program& p, QWidget* parent = nullptr);

    // The main window's "挂机日志" button.
    void openWindow(const QWidget& mainWindow);
    void closeWindow();
    // Start-up: shown below the main window, without taking the focus.
    void showDocked(const QWidget& mainWindow);
    // Left = main window's Left, Top = main window's Top + Height.
    void dockBelow(const QWidget& mainWindow);
    // Lets the window close for real when the program ends.
    void closeForExit();

    // LogText got newLine in front of it (the line exactly as it was put there).
    void logTextChanged(const QString& newLine);
    // LogText was emptied or replaced as a whole.
    void logTextReset();
    // Brings the text box up to date with LogText now.
    void flushPending();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void reloadAll();
    void cmdLogClicked();
    void cmdClearClicked();
    void scheduleFlush();

    Program& p_;
    QPlainTextEdit* lstInf_;
    QPushButton* cmdLog_;
    QPushButton* cmdClear_;
    QTimer flushTimer_;
    qsizetype pendingChars_ = 0;   // characters put in front of LogText since the last update
    bool reloadNeeded_ = false;    // the text box must be filled from LogText as a whole
    bool exiting_ = false;
};
