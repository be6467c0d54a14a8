#pragma once
#include <QPointer>
#include <QString>

class QPlainTextEdit;
class QWidget;

// Shows a report file read-only in a maximised window (the program's stand-in for Notepad).
// The file is read before this returns, so the caller may delete it at once.
void ShowReportWindow(const QString& path, QWidget* parent = nullptr);

// The one window of the game's notices that are shown whole: made at the first notice, each
// later one added at its end, so an unattended desktop never piles up windows.
class NoticeWindow {
public:
    explicit NoticeWindow(QWidget* parent) : parent_(parent) {}
    void show(const QString& title, const QString& text);

private:
    QWidget* parent_;
    QPointer<QPlainTextEdit> view_;
};
