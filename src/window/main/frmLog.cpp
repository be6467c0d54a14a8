/*
 * Keeps a text box in step with Program::LogText without refilling it for each line. New lines are
 * only counted as they arrive, and a short timer then inserts that many characters at the front
 * and trims the end. Whenever counting is not enough, after a reset or while the window is hidden,
 * a flag asks for a full reload. Opening, closing and docking share the LogWindowOpen flag in
 * Program, which also decides whether lines are counted at all.
 */
#include "window/main/frmLog.h"

#include "ground/Clock.h"
#include "ground/Host.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "window/main/Looks.h"
#include "window/main/ReportViewer.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {
// New lines are shown within this time; a burst of lines becomes one update of the text box.
constexpr int FlushIntervalMs = 100;
}

frmLog::frmLog(Program& p, QWidget* parent)
    : QWidget(parent, Qt::Tool), p_(p), lstInf_(new QPlainTextEdit(this)),
      cmdLog_(new QPushButton(QStringLiteral(">>"), this)), cmdClear_(new QPushButton(QStringLiteral("清空"), this))
{
    setObjectName(QStringLiteral("frmLog"));
    setWindowTitle(QStringLiteral("挂机日志"));
    lstInf_->setObjectName(QStringLiteral("lstInf"));
    lstInf_->setReadOnly(true);
    // Without this each insertion and cut would be kept for undo, and the history would grow with
    // the log.
    lstInf_->setUndoRedoEnabled(false);
    lstInf_->setLineWrapMode(QPlainTextEdit::NoWrap);
    lstInf_->setFont(AlignedFont());
    cmdLog_->setObjectName(QStringLiteral("cmdLog"));
    cmdLog_->setToolTip(QStringLiteral("详情"));
    cmdClear_->setObjectName(QStringLiteral("cmdClear"));
    cmdClear_->setToolTip(QStringLiteral("详情"));
    const int buttonWidth = qMax(cmdLog_->sizeHint().width(), cmdClear_->sizeHint().width());
    cmdLog_->setFixedWidth(buttonWidth);
    cmdClear_->setFixedWidth(buttonWidth);

    // The buttons sit at a third and two thirds of the free height beside the text box.
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(0);
    buttons->addStretch(1);
    buttons->addWidget(cmdLog_);
    buttons->addStretch(1);
    buttons->addWidget(cmdClear_);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lstInf_, 1);
    layout->addLayout(buttons);
    resize(900, 220);

    flushTimer_.setSingleShot(true);
    flushTimer_.setInterval(FlushIntervalMs);
    connect(&flushTimer_, &QTimer::timeout, this, &frmLog::flushPending);
    connect(cmdLog_, &QPushButton::clicked, this, &frmLog::cmdLogClicked);
    connect(cmdClear_, &QPushButton::clicked, this, &frmLog::cmdClearClicked);
}

void frmLog::openWindow(const QWidget& mainWindow)
{
    // Lines that came while the window was closed were not counted, so the box has to be filled
    // anew.
    reloadAll();
    p_.LogWindowOpen = true;
    show();
    lstInf_->setFocus();
    lstInf_->moveCursor(QTextCursor::Start);
    dockBelow(mainWindow);
}

void frmLog::closeWindow()
{
    p_.LogWindowOpen = false;
    hide();
}

void frmLog::showDocked(const QWidget& mainWindow)
{
    p_.LogWindowOpen = true;
    // resize() sets the width without the frame, so the frame's share is taken off: a main window
    // 1000 wide and a frame adding 16 give 984.
    resize(mainWindow.frameGeometry().width() - (frameGeometry().width() - width()), height());
    setAttribute(Qt::WA_ShowWithoutActivating);
    show();
    // Only this one show is kept from taking the focus.
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    dockBelow(mainWindow);
}

void frmLog::dockBelow(const QWidget& mainWindow)
{
    const QRect main = mainWindow.frameGeometry();
    const QPoint below(main.left(), main.top() + main.height());
    if (pos() != below)
        move(below);
}

void frmLog::closeForExit()
{
    // Must be set before close(), since closeEvent otherwise refuses and just hides the window.
    exiting_ = true;
    close();
}

void frmLog::logTextChanged(const QString& newLine)
{
    if (!p_.LogWindowOpen)
        return;   // reopening fills the box from LogText
    pendingChars_ += newLine.size();
    scheduleFlush();
}

void frmLog::logTextReset()
{
    reloadNeeded_ = true;
    scheduleFlush();
}

void frmLog::scheduleFlush()
{
    // A running timer is not restarted, so a steady stream of lines cannot put the update off
    // forever.
    if (!flushTimer_.isActive())
        flushTimer_.start();
}

void frmLog::flushPending()
{
    // The method may also be called directly, and then the waiting timeout is no longer needed.
    flushTimer_.stop();
    if (!p_.LogWindowOpen || !isVisible()) {
        // Hidden (closed, or with the main window in the tray): filled when shown again.
        reloadNeeded_ = reloadNeeded_ || pendingChars_ > 0;
        pendingChars_ = 0;
        return;
    }
    const QString& text = p_.LogText;
    // When over half of the text is new, a full reload is taken instead: with 1000 characters, 501
    // pending reload and 500 are inserted. This also covers a count larger than the text itself.
    if (reloadNeeded_ || pendingChars_ > text.size() / 2) {
        reloadAll();
        return;
    }
    if (pendingChars_ == 0)
        return;
    QTextDocument* doc = lstInf_->document();
    QTextCursor cursor(doc);
    // Groups the insertion and the cut into one change of the document.
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText(text.left(pendingChars_));
    // The box shows LogText exactly: a CR LF pair is one line break in the document.
    const qsizetype shownLength = text.size() - text.count(QStringLiteral("\r\n"));
    // characterCount() includes the document's final paragraph mark, hence the minus one. For
    // "ab\r\ncd\r\n" the size is 8 with two pairs, so 6 characters should remain.
    if (doc->characterCount() - 1 > shownLength) {
        cursor.setPosition(static_cast<int>(shownLength));
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    }
    cursor.endEditBlock();
    pendingChars_ = 0;
}

void frmLog::reloadAll()
{
    flushTimer_.stop();
    lstInf_->setPlainText(p_.LogText);
    pendingChars_ = 0;
    reloadNeeded_ = false;
}

void frmLog::cmdLogClicked()
{
    const QString path = DailyLogPath(p_, p_.clock->now());
    if (!QFileInfo::exists(path)) {
        p_.host->message(QStringLiteral("日志不存在"));
        return;
    }
    ShowReportWindow(path, parentWidget() ? parentWidget() : this);
}

void frmLog::cmdClearClicked()
{
    // The counters are reset together with the text, or the next flush would insert characters
    // that were cleared. The daily log file is left alone.
    flushTimer_.stop();
    p_.LogText.clear();
    lstInf_->clear();
    pendingChars_ = 0;
    reloadNeeded_ = false;
}

void frmLog::closeEvent(QCloseEvent* event)
{
    if (exiting_) {
        event->accept();
        return;
    }
    event->ignore();
    closeWindow();
}

void frmLog::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Catches up on what flushPending put off while the window was hidden; showDocked relies on
    // this, as it does not reload by itself.
    if (reloadNeeded_ || pendingChars_ > 0)
        reloadAll();
}
