// The main window as the program's Host: events, the log, the role list's ticks, the frames,
// the quiz timer, reports, notices, messages and the captcha dialog.
#include "program/Program.h"
#include "window/captcha/frmCode.h"
#include "window/main/ReportViewer.h"
#include "window/main/frmLog.h"
#include "window/main/frmMain.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QTimer>

void frmMain::pumpEvents() { QCoreApplication::processEvents(); }

void frmMain::logTextChanged(const QString& newLine) { logWindow_->logTextChanged(newLine); }

void frmMain::logTextReset() { logWindow_->logTextReset(); }

QString frmMain::roleListLine(int role) const
{
    const QListWidgetItem* item = TV_->item(role - 1);
    return item ? item->text() : QString();
}

bool frmMain::isRoleTicked(int role) const
{
    const QListWidgetItem* item = TV_->item(role - 1);
    return item && item->checkState() == Qt::Checked;
}

void frmMain::setRoleTicked(int role, bool ticked)
{
    if (role < 1 || static_cast<size_t>(role) >= p_.RoleTicked.size())
        return;
    p_.RoleTicked[static_cast<size_t>(role)] = ticked;
    if (QListWidgetItem* item = TV_->item(role - 1)) {
        const QScopedValueRollback<bool> filling(fillingLists_, true);
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
}

void frmMain::setFramesEnabled(bool enabled)
{
    for (QGroupBox* frame : Frame1_)
        frame->setEnabled(enabled);
}

void frmMain::setQuizMode(bool quiz)
{
    if (quiz) {
        Timer1_->stop();
        Timer3_->start();
    } else {
        Timer3_->stop();
        if (p_.Running)
            Timer1_->start();
    }
}

void frmMain::setStatusLabel(int index, const QString& text)
{
    if (index >= 0 && static_cast<size_t>(index) < lblInfo_.size())
        lblInfo_[static_cast<size_t>(index)]->setText(text);
}

void frmMain::showReport(const QString& path) { ShowReportWindow(path, this); }

bool frmMain::showNotice(const QString& title, const QString& text)
{
    notices_.show(title, text);
    return true;
}

// A dialog's message box belongs above the dialog.
QWidget* frmMain::messageParent()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal ? modal : this;
}

void frmMain::message(const QString& text)
{
    QMessageBox::information(messageParent(), QStringLiteral("Quillmoor"), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

namespace {
bool Ask(QWidget* parent, const QString& text, QMessageBox::StandardButton preset)
{
    return QMessageBox::question(parent, QStringLiteral("Quillmoor"), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                                 QMessageBox::Ok | QMessageBox::Cancel, preset)
           == QMessageBox::Ok;
}
}  // namespace

bool frmMain::confirm(const QString& text) { return Ask(messageParent(), text, QMessageBox::Ok); }

bool frmMain::confirmDestructive(const QString& text) { return Ask(messageParent(), text, QMessageBox::Cancel); }

QString frmMain::askCaptcha(const QImage& picture, const QString& digits, int seconds)
{
    if (!codeDialog_)
        codeDialog_ = new frmCode(this);
    codeDialog_->prepare(picture, digits, seconds);
    return codeDialog_->ask().value_or(QString());
}
