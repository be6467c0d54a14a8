/*
 * Edits one recruitment slot and turns the controls back into a slot text. The constructor parses
 * the given text into a RecruitSlot, fills the controls from it and connects the save button.
 * command3Clicked reads the controls into a new slot, asks the user to confirm it and puts its
 * text into slotText_ before accepting. Until then slotText() is empty, so a caller reads it only
 * after exec() has returned Accepted.
 */
#include "window/recruit/frmSj.h"

#include "ground/Host.h"
#include "ground/LeadingNumber.h"
#include "program/Program.h"
#include "recruit/RecruitSlots.h"
#include "window/main/Looks.h"
#include "window/recruit/QualityList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* NumberBox(QWidget* parent, const char* name, int value)
{
    auto* box = new QLineEdit(QString::number(value), parent);
    box->setObjectName(QString::fromLatin1(name));
    // The validator filters typing only: an empty box counts as unfinished input, so the code that
    // reads the text has to cope with it.
    box->setValidator(new QIntValidator(0, 32767, box));
    return box;
}

}  // namespace

frmSj::frmSj(Program& p, const QString& slotText, QWidget* parent) : QDialog(parent), p_(p)
{
    setObjectName(QStringLiteral("frmSj"));
    setWindowTitle(QStringLiteral("卡点刷将设置"));
    setWindowIcon(AppIcon());

    RecruitSlot slot;
    // Starting values for a new slot. A text that parses replaces the whole slot, these three
    // included; otherwise they stay.
    slot.quality = 6;
    slot.padStart = 4;
    slot.padStop = 8;
    if (const auto stored = ParseRecruitSlot(slotText))
        slot = *stored;

    txtSjTime_ = new QLineEdit(slot.time, this);
    txtSjTime_->setObjectName(QStringLiteral("txtSjTime"));
    txtSjTime_->setPlaceholderText(QStringLiteral("例如：00:00:01 或 12:30"));
    txtSjTimeLast_ = NumberBox(this, "txtSjTimeLast", slot.minutes);
    txtSjTimes_ = NumberBox(this, "txtSjTimes", slot.refreshes);
    cobSjQ_ = QualityList(this, "cobSjQ", slot.quality);
    chkBuy_ = new QCheckBox(QStringLiteral("自动购买招贤"), this);
    chkBuy_->setObjectName(QStringLiteral("chkBuy"));
    chkBuy_->setChecked(slot.buy);
    Check1_ = new QCheckBox(QStringLiteral("需要小号垫招"), this);
    Check1_->setObjectName(QStringLiteral("Check1"));
    Check1_->setChecked(slot.padding);

    paddingFrame_ = new QGroupBox(this);
    cobSjStartQ_ = QualityList(paddingFrame_, "cobSjStartQ", slot.padStart);
    cobSjEndQ_ = QualityList(paddingFrame_, "cobSjEndQ", slot.padStop);
    auto* padding = new QGridLayout(paddingFrame_);
    padding->addWidget(new QLabel(QStringLiteral("如小号刷到资质为："), paddingFrame_), 0, 0);
    padding->addWidget(cobSjStartQ_, 0, 1);
    padding->addWidget(new QLabel(QStringLiteral("以上的将，则本次卡点刷将开始"), paddingFrame_), 0, 2);
    padding->addWidget(new QLabel(QStringLiteral("如小号刷到资质为："), paddingFrame_), 1, 0);
    padding->addWidget(cobSjEndQ_, 1, 1);
    padding->addWidget(new QLabel(QStringLiteral("以上的将，则本次卡点刷将暂停"), paddingFrame_), 1, 2);
    // Set by hand because Check1_ got its state before the toggled signal is connected below; from
    // then on the signal keeps the frame in step.
    paddingFrame_->setVisible(slot.padding);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("卡点时间："), txtSjTime_);
    form->addRow(QStringLiteral("持续时间（分钟）："), txtSjTimeLast_);
    form->addRow(QStringLiteral("刷将次数："), txtSjTimes_);
    form->addRow(QStringLiteral("刷将资质不低于："), cobSjQ_);
    auto* save = new QPushButton(QStringLiteral("保存"), this);
    save->setObjectName(QStringLiteral("Command3"));
    save->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(chkBuy_);
    layout->addWidget(Check1_);
    layout->addWidget(paddingFrame_);
    layout->addLayout(buttons);
    // Ties the dialog to its layout's size hint, so it grows and shrinks as the padding frame is
    // shown or hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Check1_, &QCheckBox::toggled, paddingFrame_, &QWidget::setVisible);
    connect(save, &QPushButton::clicked, this, &frmSj::command3Clicked);
}

void frmSj::command3Clicked()
{
    RecruitSlot slot;
    // The time is kept in the form SlotTime returns. An empty result, or a blank refresh count, is
    // refused and the dialog stays open; a blank duration is not refused here.
    slot.time = SlotTime(txtSjTime_->text());
    if (slot.time.isEmpty() || txtSjTimes_->text().trimmed().isEmpty()) {
        p_.host->message(SlotIncomplete);
        return;
    }
    slot.minutes = LeadingCount(txtSjTimeLast_->text());
    slot.refreshes = LeadingCount(txtSjTimes_->text());
    slot.quality = QualityOfChoice(cobSjQ_->currentIndex());
    slot.buy = chkBuy_->isChecked();
    slot.padding = Check1_->isChecked();
    // Without padding the two choices are not read and padStart and padStop keep RecruitSlot's
    // defaults, so whatever the hidden frame shows is dropped.
    if (slot.padding) {
        slot.padStart = QualityOfChoice(cobSjStartQ_->currentIndex());
        slot.padStop = QualityOfChoice(cobSjEndQ_->currentIndex());
    }
    // Declining leaves slotText_ untouched and the dialog open for more changes.
    if (!p_.host->confirm(RecruitSlotQuestion(slot)))
        return;
    slotText_ = RecruitSlotText(slot);
    accept();
}
