/*
 * Shows text in read-only windows: one per report file, and a shared one that collects notices.
 */
#include "window/main/ReportViewer.h"

#include "ground/CodePage.h"
#include "window/main/Looks.h"

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>

namespace {
QPlainTextEdit* NewViewer(QWidget* parent, const char* name)
{
    auto* view = new QPlainTextEdit(parent);
    view->setWindowFlag(Qt::Window);
    // A closed viewer deletes itself, so no caller has to free it.
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setObjectName(QLatin1String(name));
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setFont(AlignedFont());
    return view;
}
constexpr int NoticeLinesKept = 5000;
}  // namespace

void ShowReportWindow(const QString& path, QWidget* parent)
{
    QFile file(path);
    // A file that cannot be opened is passed over without a message.
    if (!file.open(QIODevice::ReadOnly))
        return;
    QPlainTextEdit* view = NewViewer(parent, "reportViewer");
    view->setPlainText(FromCodePage(file.readAll()));
    view->setWindowTitle(QFileInfo(path).fileName());
    view->showMaximized();
}

void NoticeWindow::show(const QString& title, const QString& text)
{
    // The QPointer turns null once a closed window is deleted, so the next notice makes a new one.
    if (!view_) {
        view_ = NewViewer(parent_, "noticeViewer");
        // Beyond this limit the oldest lines drop off the top.
        view_->setMaximumBlockCount(NoticeLinesKept);
        view_->resize(800, 500);
    }
    view_->appendPlainText(QStringLiteral("【") + title + QStringLiteral("】\n") + text + u'\n');
    view_->setWindowTitle(title);
    view_->show();
}
