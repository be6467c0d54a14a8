#include "window/military/DialogParts.h"

#include "window/main/Looks.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

QPushButton* NamedButton(QWidget* parent, const char* objectName, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setAutoDefault(false);
    return b;
}

QListWidget* NamedList(QWidget* parent, const char* objectName, bool multi)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(objectName));
    list->setFont(AlignedFont());
    list->setSelectionMode(multi ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
    return list;
}

QLineEdit* NamedEdit(QWidget* parent, const char* objectName, const QString& text, int widthInDigits)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    if (widthInDigits > 0)
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(widthInDigits + 2, u'0')) + 8);
    return edit;
}

QWidget* NamedLine(QWidget* parent, const char* objectName, std::initializer_list<std::variant<const char*, QWidget*>> parts)
{
    auto* line = new QWidget(parent);
    line->setObjectName(QString::fromLatin1(objectName));
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    for (const auto& part : parts) {
        if (const auto* text = std::get_if<const char*>(&part))
            row->addWidget(new QLabel(QString::fromUtf8(*text), line));
        else
            row->addWidget(std::get<QWidget*>(part));
    }
    row->addStretch(1);
    return line;
}

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }

DialogBusy::DialogBusy(QWidget* dialog)
{
    for (QWidget* control : dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (control->isEnabled()) {
            control->setEnabled(false);
            disabled_.emplace_back(control);
        }
}

DialogBusy::~DialogBusy()
{
    for (const QPointer<QWidget>& control : disabled_)
        if (control)
            control->setEnabled(true);
}
