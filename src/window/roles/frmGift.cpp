/*
 * Lets the user choose which friends of a role get a gift, and which gift. OpenGiftSettings reads
 * the friends and gifts from the game and then runs the dialog, whose constructor selects what the
 * role's stored plan names. The controls show names while the plan holds ids; choices_ keeps both
 * in the same order, so a row number leads from one to the other. command1Clicked collects the
 * plan with plan() and closes the dialog only if SaveGiftPlan accepts it.
 */
#include "window/roles/frmGift.h"

#include "ground/Host.h"
#include "program/Program.h"
#include "window/main/Looks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmGift::frmGift(Program& p, quint8 role, const GiftChoices& choices, QWidget* parent)
    : QDialog(parent), p_(p), role_(role), choices_(choices)
{
    setObjectName(QStringLiteral("frmGift"));
    setWindowTitle(QStringLiteral("赠送好友礼物设置"));
    setWindowIcon(AppIcon());

    lstFd_ = new QListWidget(this);
    lstFd_->setObjectName(QStringLiteral("lstFd"));
    lstFd_->setSelectionMode(QAbstractItemView::MultiSelection);
    lstFd_->addItems(choices_.friendNames);
    Combo1_ = new QComboBox(this);
    Combo1_->setObjectName(QStringLiteral("Combo1"));
    Combo1_->addItems(choices_.giftNames);
    Combo1_->setPlaceholderText(QStringLiteral("请选择礼物"));
    Check1_ = new QCheckBox(QStringLiteral("自动使用小礼袋"), this);
    Check1_->setObjectName(QStringLiteral("Check1"));
    Check1_->setToolTip(QStringLiteral("当天的赠送次数用完时，使用小礼袋增加次数"));
    lblCount_ = new QLabel(this);
    auto* save = new QPushButton(QStringLiteral("保存"), this);
    save->setObjectName(QStringLiteral("Command1"));
    save->setDefault(true);

    const GiftPlan stored = ParseZengSong(p_.role(role_).ZengSong);
    // A stored friend who is missing from the list matches no row, so the next save drops that id.
    // The rows must stay in the order of choices_, which rules out sorting the widget.
    for (int i = 0; i < lstFd_->count(); ++i)
        lstFd_->item(i)->setSelected(stored.friendIds.contains(choices_.friendIds.value(i)));
    // -1 shows the placeholder. indexOf also returns -1 when the stored gift is not among those
    // offered.
    Combo1_->setCurrentIndex(stored.giftId.isEmpty() ? -1 : static_cast<int>(choices_.giftIds.indexOf(stored.giftId)));
    Check1_->setChecked(stored.useSmallBag);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("每天赠送礼物的好友（最多%1个，点击选择或取消）：").arg(MaxGiftFriends), this));
    layout->addWidget(lstFd_, 1);
    layout->addWidget(lblCount_);
    auto* gift = new QHBoxLayout;
    gift->addWidget(new QLabel(QStringLiteral("赠送的礼物："), this));
    gift->addWidget(Combo1_, 1);
    layout->addLayout(gift);
    layout->addWidget(Check1_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    layout->addLayout(buttons);
    resize(sizeHint().width() + 80, sizeHint().height() + 120);

    connect(lstFd_, &QListWidget::itemSelectionChanged, this, &frmGift::showCount);
    connect(save, &QPushButton::clicked, this, &frmGift::command1Clicked);
    // The signal was connected after the stored friends were selected, so the first count has to
    // be shown by hand.
    showCount();
}

void frmGift::showCount()
{
    const auto chosen = lstFd_->selectedItems().size();
    lblCount_->setText(QStringLiteral("已选择 %1 个好友").arg(chosen));
    // Too many friends only turn the count red; the selection itself is not limited. The empty
    // style sheet brings the normal colour back.
    lblCount_->setStyleSheet(chosen > MaxGiftFriends ? QStringLiteral("color: #b00020;") : QString());
}

GiftPlan frmGift::plan() const
{
    GiftPlan plan;
    // Walking the rows gives the ids in list order, whatever the order of the clicks.
    for (int i = 0; i < lstFd_->count(); ++i)
        if (lstFd_->item(i)->isSelected())
            plan.friendIds << choices_.friendIds.value(i);
    // Without a chosen gift the index is -1, and value() then returns an empty id where at() would
    // be out of range.
    plan.giftId = choices_.giftIds.value(Combo1_->currentIndex());
    plan.useSmallBag = Check1_->isChecked();
    return plan;
}

void frmGift::command1Clicked()
{
    // A refused plan leaves the dialog open with its choices, so the user can correct them.
    if (!SaveGiftPlan(p_, role_, plan())) {
        p_.host->message(GiftPlanRefused);
        return;
    }
    p_.host->message(QStringLiteral("设置成功"));
    accept();
}

void OpenGiftSettings(Program& p, QWidget* parent)
{
    const int role = p.SelectedRole;
    // Tested before the casts to quint8, which would wrap a larger number: 257 would become role
    // 1.
    if (role < 1 || role > p.RoleCount)
        return;
    GiftChoices choices;
    // Override cursors stack, so each path restores this one exactly once, and does so before a
    // message or the dialog opens, which would otherwise show the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        choices = ReadGiftChoices(p, static_cast<quint8>(role));
    } catch (const std::exception&) {
        QApplication::restoreOverrideCursor();
        p.host->message(QStringLiteral("无法从游戏中读取好友和礼物（登录失败或网络超时），请稍后再试。"));
        return;
    }
    QApplication::restoreOverrideCursor();
    frmGift dialog(p, static_cast<quint8>(role), choices, parent);
    dialog.exec();
}
