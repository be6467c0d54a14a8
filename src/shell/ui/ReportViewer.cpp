#include "shell/ui/ReportViewer.h"

#include "shell/CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>

void ShowReportWindow(const QString& path, QWidget* parent)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    auto* view = new QPlainTextEdit(parent);
    view->setWindowFlag(Qt::Window);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->setPlainText(FromCodePage(file.readAll()));
    view->setWindowTitle(QFileInfo(path).fileName());
    view->showMaximized();
}
