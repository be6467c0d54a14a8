#include "window/roles/frmPickRoles.h"

#include "program/Program.h"
#include "roles/RolePicker.h"
#include "window/main/Looks.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmPickRoles::frmPickRoles(Program& p, QWidget* parent) : QDialog(parent), p_(p)
{
    setObjectName(QStringLiteral("frmPickRoles"));
    setWindowTitle(QStringLiteral("选择用户"));
    setWindowIcon(AppIcon());

    TV_ = new QListWidget(this);
    TV_->setObjectName(QStringLiteral("TV"));
    TV_->setFont(AlignedFont());
    const std::vector<bool> marks = PickedMarks(p_.PickedRoles, p_.RoleCount);
    const QStringList lines = PickerLines(p_);
    for (int i = 0; i < lines.size(); ++i) {
        auto* item = new QListWidgetItem(lines[i], TV_);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(marks[static_cast<size_t>(i)] ? Qt::Checked : Qt::Unchecked);
    }
    auto* save = new QPushButton(QStringLiteral("保存"), this);
    save->setObjectName(QStringLiteral("Command1"));
    save->setDefault(true);
    connect(save, &QPushButton::clicked, this, &frmPickRoles::command1Clicked);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TV_, 1);
    layout->addLayout(buttons);
    resize(TV_->fontMetrics().horizontalAdvance(QString(30, u'0')) + 40, 360);
}

void frmPickRoles::command1Clicked()
{
    std::vector<bool> ticked;
    for (int i = 0; i < TV_->count(); ++i)
        ticked.push_back(TV_->item(i)->checkState() == Qt::Checked);
    p_.PickedRoles = PickedText(ticked);
    accept();
}
