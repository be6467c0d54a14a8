/*
 * Edits a role's list of recruitment slots on a working copy and stores it in one go. The
 * constructor loads the stored list into slots_ and smallMarks_; the add, change, remove and pick
 * handlers alter these copies and redraw the controls from them. Row i of lstSj_ shows slots_[i],
 * so a change to the vector has to be followed by showSlots. Only command5Clicked writes the
 * copies back; closing the dialog in another way drops the changes.
 */
#include "window/recruit/frmSjList.h"

#include "ground/Host.h"
#include "program/Program.h"
#include "recruit/RecruitSlots.h"
#include "window/main/Looks.h"
#include "window/recruit/frmSj.h"
#include "window/roles/frmPickRoles.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

frmSjList::frmSjList(Program& p, quint8 role, QWidget* parent) : QDialog(parent), p_(p), role_(role)
{
    setObjectName(QStringLiteral("frmSjList"));
    setWindowTitle(QStringLiteral("卡点刷将") + QStringLiteral(" - ") + p_.role(role_).GamePlayerName);
    setWindowIcon(AppIcon());
    const RecruitSlotList stored = LoadRecruitSlotList(p_, role_);
    slots_ = stored.slots;
    smallMarks_ = stored.smallMarks;

    lstSj_ = new QListWidget(this);
    lstSj_->setObjectName(QStringLiteral("lstSj"));
    lstSj_->setFont(AlignedFont());
    cobSjQ_ = new QComboBox(this);
    cobSjQ_->setObjectName(QStringLiteral("cobSjQ"));
    cobSjQ_->addItems(QualityChoiceNames());
    cobSjQ_->setCurrentIndex(ChoiceOfQuality(stored.freeQuality));
    Text4_ = new QLineEdit(this);
    Text4_->setObjectName(QStringLiteral("Text4"));
    Text4_->setReadOnly(true);

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    QPushButton* add = button("Command2", QStringLiteral("添加刷将"));
    QPushButton* change = button("Command3", QStringLiteral("修改"));
    QPushButton* remove = button("Command4", QStringLiteral("删除"));
    QPushButton* pick = button("Command6", QStringLiteral("选择"));
    QPushButton* save = button("Command5", QStringLiteral("保存"));

    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(add);
    listButtons->addWidget(change);
    listButtons->addWidget(remove);
    listButtons->addStretch(1);
    auto* free = new QHBoxLayout;
    free->addWidget(new QLabel(QStringLiteral("发现酒馆中有如下资质的武将，自动招募："), this));
    free->addWidget(cobSjQ_);
    free->addStretch(1);
    auto* small = new QHBoxLayout;
    small->addWidget(new QLabel(QStringLiteral("垫招小号："), this));
    small->addWidget(Text4_, 1);
    small->addWidget(pick);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(save);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstSj_, 1);
    layout->addLayout(listButtons);
    layout->addLayout(free);
    layout->addLayout(small);
    layout->addLayout(bottom);
    // Measured in the list's own font, so the font has to be set before this: the width of 100
    // zeros plus 40 pixels.
    resize(lstSj_->fontMetrics().horizontalAdvance(QString(100, u'0')) + 40, 360);

    // -1 is no row, which editSlot takes as a request to add.
    connect(add, &QPushButton::clicked, this, [this] { editSlot(-1); });
    connect(change, &QPushButton::clicked, this, [this] {
        // A row can be current without being selected, for example after Ctrl+click on it, so both
        // are tested. The row test comes first because currentItem() is null when there is no
        // current row.
        if (lstSj_->currentRow() < 0 || !lstSj_->currentItem()->isSelected())
            p_.host->message(QStringLiteral("请选择需要修改的刷将队列"));
        else
            editSlot(lstSj_->currentRow());
    });
    connect(lstSj_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { editSlot(lstSj_->row(item)); });
    connect(remove, &QPushButton::clicked, this, &frmSjList::command4Clicked);
    connect(pick, &QPushButton::clicked, this, &frmSjList::command6Clicked);
    connect(save, &QPushButton::clicked, this, &frmSjList::command5Clicked);
    showSlots();
    showSmallAccounts();
}

void frmSjList::showSlots()
{
    // Rebuilding the list also loses the current row and the selection; editSlot sets its row
    // again afterwards.
    lstSj_->clear();
    for (const QString& text : slots_)
        lstSj_->addItem(RecruitSlotLine(text));
}

// Text4_ is for display only. smallMarks_ remains the value that is checked and stored.
void frmSjList::showSmallAccounts() { Text4_->setText(SmallAccountNames(p_, smallMarks_)); }

void frmSjList::editSlot(int row)
{
    // A row outside slots_ means a new slot: with 3 slots, -1 or 3 appends one, while 2 replaces
    // the last. The slot dialog gets an empty text when adding, and slots_ changes only after it
    // was accepted.
    const bool adding = row < 0 || row >= static_cast<int>(slots_.size());
    frmSj dialog(p_, adding ? QString() : slots_[static_cast<size_t>(row)], this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (adding)
        slots_.push_back(dialog.slotText());
    else
        slots_[static_cast<size_t>(row)] = dialog.slotText();
    showSlots();
    // The redraw lost the current row, so the edited line is chosen again. After adding to 3 slots
    // the size is 4 and the new line is row 3.
    lstSj_->setCurrentRow(adding ? static_cast<int>(slots_.size()) - 1 : row);
}

void frmSjList::command4Clicked()
{
    const int row = lstSj_->currentRow();
    // The range is tested before currentItem() is used, and a row that is current but not selected
    // is not deleted. There is no question to the user; the stored list changes only with the save
    // button.
    if (row < 0 || row >= static_cast<int>(slots_.size()) || !lstSj_->currentItem()->isSelected())
        return;
    slots_.erase(slots_.begin() + row);
    showSlots();
}

void frmSjList::command6Clicked()
{
    // p_.PickedRoles carries the marks to the picker and its result back, so it is filled before
    // the picker is created and read only after acceptance.
    p_.PickedRoles = smallMarks_;
    frmPickRoles picker(p_, this);
    if (picker.exec() != QDialog::Accepted)
        return;
    smallMarks_ = p_.PickedRoles;
    if (const QString refusal = SmallAccountsRefusal(p_, role_, smallMarks_); !refusal.isEmpty()) {
        p_.host->message(refusal);
        // A refused choice does not bring back the earlier one: each mark becomes '0' and the
        // length stays, so "0101" turns into "0000".
        smallMarks_.fill(u'0');
    }
    showSmallAccounts();
}

void frmSjList::command5Clicked()
{
    // A stored quality the list does not offer stays as it is.
    const int index = cobSjQ_->currentIndex();
    const RecruitSlotList list{slots_, smallMarks_, index < 0 ? p_.role(role_).AutoShuaJiangQ : QualityOfChoice(index)};
    // Asked before anything is stored; declining returns to the open dialog with the working copy
    // intact.
    if (PaddingWithoutSmallAccounts(list) && !p_.host->confirm(PaddingUnmarkedQuestion))
        return;
    // A std::exception from this call does not keep the dialog open: accept() below runs either
    // way.
    try {
        SaveRecruitSlotList(p_, role_, list);
    } catch (const std::exception&) {
        // Stored; the next recruitment is picked when the role plays.
    }
    accept();
}
