// The role list and the task list of the main window.
#include "ground/Wait.h"
#include "program/Program.h"
#include "program/Tasks.h"
#include "window/main/frmMain.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>

namespace {
bool AllTicked(const QListWidget& list)
{
    for (int k = 0; k < list.count(); ++k)
        if (list.item(k)->checkState() != Qt::Checked)
            return false;
    return true;
}

// Ticks or unticks every line; returns the new state.
bool ToggleAll(QListWidget& list)
{
    const bool tick = !AllTicked(list);
    for (int k = 0; k < list.count(); ++k)
        list.item(k)->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
    return tick;
}
}

void frmMain::RefrashTv()
{
    const int remembered = TV_->currentRow();
    {
        const QScopedValueRollback<bool> filling(fillingLists_, true);
        while (TV_->count() > p_.RoleCount)
            delete TV_->takeItem(TV_->count() - 1);
        for (int i = 1; i <= p_.RoleCount; ++i) {
            QListWidgetItem* item = TV_->item(i - 1);
            if (!item) {
                item = new QListWidgetItem(TV_);
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
                item->setCheckState(p_.RoleTicked[static_cast<size_t>(i)] ? Qt::Checked : Qt::Unchecked);
            }
            item->setText(RoleListLine(p_, i));
        }
    }
    WaitMs(p_, 0);
    int index = remembered;
    if (index == -1 && p_.RoleCount != 0)
        index = 0;
    index = qMin(index, p_.RoleCount - 1);
    {
        const QScopedValueRollback<bool> filling(fillingLists_, true);
        TV_->setCurrentRow(index);
    }
    Frame1_[1]->setTitle(RoleFrameCaption(p_));
    TvSelectionChanged();
}

// Every mouse button or key released in the role list, also on the line already highlighted.
bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    const bool inRoleList = watched == TV_ || watched == TV_->viewport();
    if (inRoleList && (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease)
        && !fillingLists_)
        TvSelectionChanged();
    return QWidget::eventFilter(watched, event);
}

void frmMain::TvSelectionChanged()
{
    p_.SelectedRole = static_cast<qint16>(TV_->currentRow() + 1);
    if (p_.SelectedRole > 0)
        p_.RoleTicked[static_cast<size_t>(p_.SelectedRole)] = isRoleTicked(p_.SelectedRole);
    RefreshTaskView();
    updateButtons();
    if (p_.SelectedRole > 0) {
        const QString caption = RoleCaption(p_, p_.SelectedRole);
        lblInfo_[0]->setText(caption);
        lblInfo_[0]->setToolTip(QStringLiteral("当前选中的角色（进行设置使用）：") + caption);
    } else {
        lblInfo_[0]->setText(QStringLiteral("无"));
        lblInfo_[0]->setToolTip(QString());
    }
    Command8_->setText(AllTicked(*TV_) ? QStringLiteral("全清") : QStringLiteral("全选"));
}

void frmMain::RefreshTaskView()
{
    if (p_.SelectedRole <= 0) {
        clearTaskView();
        return;
    }
    const int remembered = lstTask_->currentRow();
    WaitMs(p_, 0);
    if (p_.SelectedRole <= 0)
        return;   // the role went away while the window caught up
    const quint8 selected = static_cast<quint8>(p_.SelectedRole);
    const RoleRecord& role = p_.role(selected);
    {
        const QScopedValueRollback<bool> filling(fillingLists_, true);
        for (int k = 0; k < TaskCount; ++k) {
            SetListLine(k, 1, TaskLine(p_, role, k));
            const bool ticked = GetDoTask(p_, selected, static_cast<quint8>(k));
            lstTask_->item(k)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        }
        cmdTaskAll_->setText(AllTicked(*lstTask_) ? QStringLiteral("全部清除") : QStringLiteral("全部选择"));
        for (int k = 0; k < StatusLineCount; ++k)
            SetListLine(k, 2, StatusLine(role, k));
    }
    WaitMs(p_, 0);
    lstTask_->setCurrentRow(remembered);
}

// With no role selected nothing of a removed role stays on show.
void frmMain::clearTaskView()
{
    const QScopedValueRollback<bool> filling(fillingLists_, true);
    for (int k = 0; k < TaskCount; ++k) {
        SetListLine(k, 1, QString());
        lstTask_->item(k)->setCheckState(Qt::Unchecked);
    }
    for (int k = 0; k < StatusLineCount; ++k)
        SetListLine(k, 2, QString());
}

void frmMain::SetListLine(int index, int list, const QString& text)
{
    if (!lineCache_.SetListLine(index, list, text))
        return;
    QListWidget* widget = list == 1 ? lstTask_ : lstType_;
    if (QListWidgetItem* item = widget->item(index))
        item->setText(text);
}

void frmMain::roleTickChanged(int row)
{
    const int role = row + 1;
    if (role >= 1 && static_cast<size_t>(role) < p_.RoleTicked.size())
        p_.RoleTicked[static_cast<size_t>(role)] = isRoleTicked(role);
    Command8_->setText(AllTicked(*TV_) ? QStringLiteral("全清") : QStringLiteral("全选"));
}

void frmMain::command7Clicked()
{
    if (!confirm(TaskCopyQuestion(p_)))
        return;
    std::vector<bool> ticked;
    for (int k = 0; k < lstTask_->count(); ++k)
        ticked.push_back(lstTask_->item(k)->checkState() == Qt::Checked);
    CopyTaskList(p_, TaskListText(ticked));
    rolesChanged();
    RefrashTv();
}

void frmMain::cmdTaskAllClicked()
{
    const int remembered = lstTask_->currentRow();
    bool ticked = false;
    {
        const QScopedValueRollback<bool> filling(fillingLists_, true);
        ticked = ToggleAll(*lstTask_);
    }
    cmdTaskAll_->setText(ticked ? QStringLiteral("全部清除") : QStringLiteral("全部选择"));
    lstTask_->setCurrentRow(remembered);
}

void frmMain::command8Clicked()
{
    const int remembered = TV_->currentRow();
    bool ticked = false;
    {
        const QScopedValueRollback<bool> filling(fillingLists_, true);
        ticked = ToggleAll(*TV_);
    }
    for (int i = 1; i <= TV_->count(); ++i)
        p_.RoleTicked[static_cast<size_t>(i)] = ticked;
    Command8_->setText(ticked ? QStringLiteral("全清") : QStringLiteral("全选"));
    TV_->setCurrentRow(remembered);
}
