/*
 * Decodes a report file from the program's code page into a text window that deletes itself when
 * closed; a file that cannot be opened shows nothing.
 */
#include "shell/ui/ReportViewer.h"

#include "shell/CodePage.h"
#include "shell/ui/Looks.h"

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>

void ShowReportWindow(const QString& path, QWidget* parent)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    auto* view = new QPlainTextEdit(parent);
    view->setWindowFlag(Qt::Window);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setObjectName(QStringLiteral("reportViewer"));
    view->setReadOnly(true);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Reports align their columns with blanks, which needs this font and unwrapped lines.
    view->setFont(AlignedFont());
    view->setPlainText(FromCodePage(file.readAll()));
    view->setWindowTitle(QFileInfo(path).fileName());
    view->showMaximized();
}
