/*
 * Edits a role's queue list in memory and runs equipment tools on the same role. list_ is filled
 * from the role's record on opening; the queue buttons change list_ and redraw the rows from it,
 * and only saveRows hands it to SaveQueueList. The tools work on the program directly through
 * runTool, so leaving the dialog does not undo them. OpenMilitarySettings is the way in and calls
 * OpenJunshi before it builds the dialog.
 */
#include "window/military/frmJunshi.h"

#include "ground/Host.h"
#include "military/Equipment.h"
#include "military/EquipmentPicker.h"
#include "military/EquipmentTools.h"
#include "military/GeneralOrderForm.h"
#include "military/OfficerForm.h"
#include "program/Program.h"
#include "window/main/Looks.h"
#include "window/military/DialogParts.h"
#include "window/military/frmArticle.h"
#include "window/military/frmOfficer.h"
#include "window/military/frmWj.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmJunshi::frmJunshi(Program& p, quint8 role, QWidget* parent)
    : QDialog(parent), p_(p), role_(role), list_(ReadQueueList(p.Roles[role]))
{
    setObjectName(QStringLiteral("frmJunshi"));
    setWindowTitle(JunshiCaption(p.Roles[role]));
    setWindowIcon(AppIcon());
    auto* top = new QHBoxLayout;
    top->addWidget(buildEquip(), 1);
    top->addWidget(buildTools(), 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buildQueue(), 1);
    resize(1100, 480);
    // Comes last because showRows fills lstOfficer_, which buildQueue creates.
    showRows({});
}

QWidget* frmJunshi::buildEquip()
{
    auto* box = new QGroupBox(QStringLiteral("武将配备装备优先顺序（默认为装备威力优先）"), this);
    box->setObjectName(QStringLiteral("Frame1"));
    chkALv_ = new QCheckBox(QStringLiteral("装备等级优先"), box);
    chkALv_->setObjectName(QStringLiteral("chkALv"));
    QPushButton* equip = NamedButton(box, "cmdAUp", QStringLiteral("开 始 装 备"));
    QPushButton* strip = NamedButton(box, "cmdADown", QStringLiteral("开 始 卸 装"));
    txtWjList_ = NamedEdit(box, "txtWjList");
    txtWjList_->setReadOnly(true);
    txtWjList_->setPlaceholderText(QStringLiteral("先选择武将顺序"));
    QPushButton* choose = NamedButton(box, "cmdWjList", QStringLiteral("选择"));
    auto* grid = new QGridLayout(box);
    grid->addWidget(txtWjList_, 0, 0, 1, 2);
    grid->addWidget(choose, 0, 2);
    grid->addWidget(chkALv_, 1, 0);
    grid->addWidget(equip, 1, 1);
    grid->addWidget(strip, 1, 2);

    connect(choose, &QPushButton::clicked, this, [this] {
        frmWj dialog(p_, role_, this);
        dialog.exec();
        // The order is read back from the program, not from the dialog, so a cancelled frmWj shows
        // the names of the order that stood before. An empty order becomes "," before the names
        // are made from it.
        if (p_.EquipOrder.isEmpty())
            p_.EquipOrder = QStringLiteral(",");
        txtWjList_->setText(OrderedGeneralNames(p_.Roles[role_], p_.EquipOrder));
    });
    connect(equip, &QPushButton::clicked, this, [this] {
        // The placeholder does not count as text(), so nothing is equipped until the choose button
        // has put names into the box.
        if (txtWjList_->text().isEmpty())
            return;
        // Stays false when EquipBest throws, because runTool swallows the exception; the message
        // then reports failure just as it does for a false return.
        bool done = false;
        runTool([&] { done = EquipBest(p_, role_, chkALv_->isChecked()); });
        p_.host->message(QStringLiteral("换装") + (done ? QStringLiteral("完毕") : QStringLiteral("失败")) + u'！');
    });
    connect(strip, &QPushButton::clicked, this, [this] {
        if (!txtWjList_->text().isEmpty())
            runTool([this] { StripEquipment(p_, role_); });
    });
    return box;
}

QWidget* frmJunshi::buildTools()
{
    auto* box = new QGroupBox(QStringLiteral("熔炼/强化装备（特指武将身上的装备）"), this);
    box->setObjectName(QStringLiteral("Frame2"));
    Check1_ = new QCheckBox(QStringLiteral("强化时自动用礼金购买强化道具"), box);
    Check1_->setObjectName(QStringLiteral("Check1"));
    Text2_ = NamedEdit(box, "Text2", QStringLiteral("80%"), 4);
    Text1_ = NamedEdit(box, "Text1", QStringLiteral("1"), 4);
    txtMain_ = NamedEdit(box, "txtMain");
    txtMain_->setReadOnly(true);
    QPushButton* choose = NamedButton(box, "cmdArticleMain", QStringLiteral("选择"));
    QPushButton* smelt = NamedButton(box, "cmdRl", QStringLiteral("开 始 熔 炼"));
    QPushButton* strengthen = NamedButton(box, "Command7", QStringLiteral("开 始 强 化"));
    auto* grid = new QGridLayout(box);
    grid->addWidget(txtMain_, 0, 0, 1, 3);
    grid->addWidget(choose, 0, 3);
    grid->addWidget(NamedLine(box, "Label2", {"强化装备时成功率不小于：", Text2_}), 1, 0, 1, 2);
    grid->addWidget(NamedLine(box, "Label1", {"熔炼附装增加威力不少于：", Text1_}), 1, 2, 1, 2);
    grid->addWidget(Check1_, 2, 0, 1, 2);
    grid->addWidget(smelt, 2, 2);
    grid->addWidget(strengthen, 2, 3);

    connect(choose, &QPushButton::clicked, this, [this] {
        // After a failed read the text of the earlier pick stays in the box.
        if (OpenEquipmentPicker(p_, role_, this))
            txtMain_->setText(PickedPiecesText(p_.Roles[role_]));
    });
    connect(smelt, &QPushButton::clicked, this,
            [this] { runTool([this] { RunSmelting(p_, role_, Text1_->text()); }); });
    connect(strengthen, &QPushButton::clicked, this, [this] {
        runTool([this] { RunStrengthening(p_, role_, Text2_->text(), Check1_->isChecked()); });
    });
    return box;
}

QWidget* frmJunshi::buildQueue()
{
    auto* box = new QGroupBox(QStringLiteral("挂机设置列表"), this);
    box->setObjectName(QStringLiteral("Frame3"));
    lstOfficer_ = NamedList(box, "lstOfficer", false);
    // Replaces the selection mode NamedList gave the list: deleting takes several rows, while
    // changing and moving ask for exactly one.
    lstOfficer_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QPushButton* add = NamedButton(box, "Command1", QStringLiteral("添加"));
    QPushButton* change = NamedButton(box, "Command2", QStringLiteral("修改"));
    QPushButton* remove = NamedButton(box, "Command3", QStringLiteral("删除"));
    QPushButton* save = NamedButton(box, "Command4", QStringLiteral("保存"));
    QPushButton* up = NamedButton(box, "Command5", QStringLiteral("↑"));
    QPushButton* down = NamedButton(box, "Command6", QStringLiteral("↓"));
    auto* side = new QVBoxLayout;
    for (QPushButton* b : {add, change, remove, up, down})
        side->addWidget(b);
    side->addStretch(1);
    side->addWidget(save);
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(lstOfficer_, 1);
    layout->addLayout(side);

    connect(add, &QPushButton::clicked, this, [this] { editEntry(-1); });
    connect(change, &QPushButton::clicked, this, [this] {
        const int row = singleSelectedRow();
        if (row < 0)
            p_.host->message(QStringLiteral("请选择需要修改的挂机队列"));
        else
            editEntry(row);
    });
    connect(lstOfficer_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { editEntry(lstOfficer_->row(item)); });
    connect(remove, &QPushButton::clicked, this, &frmJunshi::deleteRows);
    connect(up, &QPushButton::clicked, this, [this] { moveRow(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveRow(+1); });
    connect(save, &QPushButton::clicked, this, &frmJunshi::saveRows);
    return box;
}

// Rebuilds every row from list_, which drops the old selection; the caller passes the rows to
// select afterwards. Widget row n must stay list_.rows[n], since editing, moving and deleting all
// use the widget's row number as an index into list_.
void frmJunshi::showRows(const std::vector<int>& selected)
{
    lstOfficer_->clear();
    for (const QueueRow& row : list_.rows)
        lstOfficer_->addItem(QueueRowText(row.definition, row.runsToday));
    // Positions outside the list are skipped, so an empty list or an outdated row selects nothing.
    for (const int row : selected)
        if (row >= 0 && row < lstOfficer_->count())
            lstOfficer_->item(row)->setSelected(true);
}

// Two or more selected rows give -1 just like none, so change and move refuse to guess which one
// is meant.
int frmJunshi::singleSelectedRow() const
{
    const QList<QListWidgetItem*> selected = lstOfficer_->selectedItems();
    return selected.size() == 1 ? lstOfficer_->row(selected.front()) : -1;
}

// A negative row opens the dialog with an empty definition, which stands for a new entry; any
// other row must be a valid index into list_.rows.
void frmJunshi::editEntry(int row)
{
    const QString edited = row < 0 ? QString() : list_.rows[static_cast<size_t>(row)].definition;
    frmOfficer dialog(p_, role_, edited, this);
    dialog.exec();
    // This result() is frmOfficer's own text, which hides the int of QDialog. It is read however
    // the dialog was closed: after a cancel it is still the definition passed in, so
    // ApplyEditedEntry gets the old text back, or an empty one for a new entry.
    const int selected = ApplyEditedEntry(list_, row, dialog.result());
    showRows(selected < 0 ? std::vector<int>{} : std::vector<int>{selected});
}

void frmJunshi::moveRow(int by)
{
    const int row = singleSelectedRow();
    if (row < 0) {
        p_.host->message(QStringLiteral("请选择挂机队列"));
        return;
    }
    // The selection follows the entry so that the button can be pressed repeatedly: moving row 2
    // by -1 selects row 1, but when MoveQueueRow returns false row 2 stays selected.
    showRows({MoveQueueRow(list_, row, by) ? row + by : row});
}

void frmJunshi::deleteRows()
{
    // One flag per row, in row order, is collected before anything is deleted, so no index shifts
    // underway: rows 0 and 2 of three give {true, false, true}.
    std::vector<bool> selected;
    for (int row = 0; row < lstOfficer_->count(); ++row)
        selected.push_back(lstOfficer_->item(row)->isSelected());
    DeleteQueueRows(list_, selected);
    showRows({});
}

void frmJunshi::saveRows()
{
    SaveQueueList(p_, role_, QueueDefinitions(list_));
    // Asked right after the save, since the failure shows only in the settings object. On failure
    // the dialog stays open with edited untouched, so closing it still brings the question in
    // reject().
    if (p_.settings.lastWriteFailed()) {
        p_.host->message(QStringLiteral("无法写入设置文件：") + QDir::toNativeSeparators(p_.settingsPath()));
        return;
    }
    list_.edited = false;
    accept();
}

void frmJunshi::reject()
{
    // While a tool runs the dialog refuses to close, because the tool's callback still uses this
    // object and its controls. The busy test comes first, so no question appears during a run.
    if (busy_.busy() || (list_.edited && !p_.host->confirm(UnsavedListQuestion)))
        return;
    QDialog::reject();
}

void frmJunshi::runTool(const std::function<void()>& tool)
{
    // Declared before the run and therefore destroyed after it: the controls come back once
    // busy_.run has returned.
    DialogBusy busy(this);
    busy_.run([&tool] {
        // Caught inside the callback, so a failing tool ends like a finished one for busy_.run and
        // the button handler. A caller that needs to know the outcome must carry it out itself, as
        // the equip button does with done.
        try {
            tool();
        } catch (const std::exception&) {   // the tools log what went wrong
        }
    });
}

void OpenMilitarySettings(Program& p, QWidget* parent)
{
    // Roles count from 1 here; 0 or a number above RoleCount means there is nothing to open, and
    // the call ends without a message. The check also comes before the cast to quint8.
    if (p.SelectedRole < 1 || p.SelectedRole > p.RoleCount)
        return;
    const auto role = static_cast<quint8>(p.SelectedRole);
    try {
        // The cursor is restored at the end of the try block, before either the error message or
        // the dialog appears.
        WaitCursor wait;
        OpenJunshi(p, role);
    } catch (const std::exception&) {
        p.host->message(QStringLiteral("游戏连接失败，请稍后再试"));
        return;
    }
    frmJunshi dialog(p, role, parent);
    dialog.exec();
}
