/*
 * Lets the user edit which backpack items the selected role uses or discards by itself, and saves
 * the result for one or more roles. An ItemUseForm carries the data both ways: the constructor
 * reads it from the role's record and puts it into the boxes, and saving collects the boxes again,
 * checks them and only then writes. Both builders must run before the boxes are filled, because
 * they create the widgets that the member pointers name.
 */
#include "window/economy/frmAutoUse.h"

#include "program/Program.h"
#include "window/economy/frmBeibao.h"
#include "window/military/DialogParts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmAutoUse::frmAutoUse(Program& p, QWidget* parent) : SettingsDialog(p, "frmAutoUse", QStringLiteral("自动使用"), parent)
{
    QPushButton* backpack = button("cmdBeibao", QStringLiteral("背包"));
    backpack->setToolTip(QStringLiteral("查看当前帐号的背包，立即使用或丢弃物品"));
    // The save row must exist before the loop below: findChild looks the buttons up by object name
    // and its result is used unchecked, so a renamed button would crash here.
    auto* buttons = saveRow({});
    buttons->insertWidget(0, backpack);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildLists());
    layout->addWidget(buildItems());
    layout->addLayout(buttons);
    resize(760, sizeHint().height());

    // Roles count from 1, so with RoleCount 3 the values 1 to 3 pass, while 0 and 4 count as no
    // selection.
    const bool selected = p_.SelectedRole >= 1 && p_.SelectedRole <= p_.RoleCount;
    // Without a selected role the boxes show nothing to save: blank lists must not reach any role.
    for (const char* name : {"cmdBeibao", "cmdUseList", "cmdDiuList", "cmdSave0", "cmdSave1"})
        findChild<QWidget*>(QString::fromLatin1(name))->setEnabled(selected);
    if (!selected)
        return;
    // The role is fixed when the dialog opens and captured by value, so the backpack button keeps
    // to it; the two list buttons read SelectedRole at the click instead.
    const auto role = static_cast<quint8>(p_.SelectedRole);
    showForm(ReadItemUseForm(p_.Roles[role]));
    connect(backpack, &QPushButton::clicked, this, [this, role] { OpenBackpack(p_, role, this); });
}

QWidget* frmAutoUse::buildLists()
{
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto list = [&](const QString& caption, const char* boxName, const char* buttonName, ChooserList which) {
        QGroupBox* box = frame(caption);
        QLineEdit* edit = lineEdit(boxName);
        QPushButton* choose = button(buttonName, QStringLiteral("选择"));
        auto* row = new QHBoxLayout(box);
        row->addWidget(edit, 1);
        row->addWidget(choose);
        layout->addWidget(box);
        // The box's present text goes in, unsaved typing included, and the returned list replaces
        // it. Nothing reaches the role's settings until the dialog is saved. The captures are by
        // value because the helper's locals are gone by the time of a click.
        connect(choose, &QPushButton::clicked, this, [this, edit, which] {
            edit->setText(ChooseItems(p_, static_cast<quint8>(p_.SelectedRole), which, edit->text(), this));
        });
        return edit;
    };
    txtUseList_ = list(QStringLiteral("包裹宝物自动使用设置，请谨慎设置"), "txtUseList", "cmdUseList", ChooserList::Use);
    txtDiuList_ = list(QStringLiteral("包裹宝物自动丢弃设置（如在爬塔等情况下有下列物品时则直接不领取，特殊装备不能自动丢弃），请谨慎设置"),
                       "txtDiuList", "cmdDiuList", ChooserList::Discard);
    return column;
}

QWidget* frmAutoUse::buildItems()
{
    QGroupBox* box = frame(QStringLiteral("特殊宝物"));
    chkLB_ = checkBox(QStringLiteral("chkLB"), QStringLiteral("没有宝物时，自动使用声望兑换"));
    txtLB_ = lineEdit("txtLB");
    txtZB_ = lineEdit("txtZB");
    txtHsV_ = lineEdit("txtHsV", 3);
    txtHs_ = lineEdit("txtHs");
    txtZc_ = lineEdit("txtZc", 3);
    txtGf_ = lineEdit("txtGf");
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(NamedLine(box, "Label1", {"自动使用鲁班手札：", txtLB_, chkLB_}));
    layout->addWidget(NamedLine(box, "Label2", {"自动使用征兵令：", txtZB_}));
    layout->addWidget(NamedLine(box, "Label3", {"当活动力低于", txtHsV_, "时，自动使用宝物：", txtHs_}));
    layout->addWidget(NamedLine(box, "Label4", {"当武将忠诚度低于", txtZc_, "时，自动赠送武将宝物"}));
    layout->addWidget(NamedLine(box, "Label5", {"自动在官府进行供奉：", txtGf_}));
    for (QLineEdit* wide : {txtLB_, txtZB_, txtHs_, txtGf_})
        wide->setMinimumWidth(320);
    return box;
}

// Mirror of form(): a field added to one must be added to the other, or saving would lose it. The
// thresholds stay text here; nothing is parsed.
void frmAutoUse::showForm(const ItemUseForm& form)
{
    txtUseList_->setText(form.useList);
    txtDiuList_->setText(form.discardList);
    chkLB_->setChecked(form.lubanExchange);
    txtLB_->setText(form.lubanItems);
    txtZB_->setText(form.recruitItems);
    txtHsV_->setText(form.executionBelow);
    txtHs_->setText(form.executionItems);
    txtZc_->setText(form.loyaltyBelow);
    txtGf_->setText(form.offerings);
}

ItemUseForm frmAutoUse::form() const
{
    ItemUseForm form;
    form.useList = txtUseList_->text();
    form.discardList = txtDiuList_->text();
    form.lubanExchange = chkLB_->isChecked();
    form.lubanItems = txtLB_->text();
    form.recruitItems = txtZB_->text();
    form.executionBelow = txtHsV_->text();
    form.executionItems = txtHs_->text();
    form.loyaltyBelow = txtZc_->text();
    form.offerings = txtGf_->text();
    return form;
}

bool frmAutoUse::save(const std::vector<quint8>& roles)
{
    // The boxes are read once, so the values checked are the very ones written. An empty problem
    // text means the form is acceptable; otherwise the user is told and no role is touched.
    const ItemUseForm f = form();
    const QString problem = CheckItemUseForm(f);
    if (!problem.isEmpty()) {
        message(problem);
        return false;
    }
    SaveItemUseForm(p_, f, roles);
    return true;
}
