/*
 * Builds a dialog of batch actions over the program's roles and runs them one at a time. Buttons
 * made by button() are collected in actions_, and the batch handlers go through run(), which locks
 * those buttons, shows the progress bar and calls the batch function in place. Stopping is only a
 * request: the stop button and reject() set p_.StopRequested, and the dialog stays until the tool
 * returns. selection_ keeps the picked roles as text, which selectedRoles() turns into role
 * numbers for the pad and war batches and for the display.
 */
#include "tools/ui/frmTool.h"

#include "recruit/RecruitSlots.h"
#include "roles/RolePicker.h"
#include "roles/ui/frmPickRoles.h"
#include "shell/Program.h"
#include "shell/ui/Looks.h"
#include "tools/BatchRules.h"
#include "tools/BatchTools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// An index into the entries of QualityChoiceNames(), counted from 0, so both boxes open on the
// fifth entry. It has to move if that list changes its order.
constexpr int EpicPosition = 4;   // 史诗
}

frmTool::frmTool(Program& p, std::function<void()> openBackpack, QWidget* parent)
    : QDialog(parent), p_(p), openBackpack_(std::move(openBackpack))
{
    setObjectName(QStringLiteral("frmTool"));
    setWindowTitle(QStringLiteral("小工具"));
    setWindowIcon(AppIcon());
    // One flag per role, with role n at index n - 1. With 3 roles and role 2 current the marks are
    // false, true, false. The max() keeps a negative RoleCount from becoming a huge size_t.
    std::vector<bool> marks(static_cast<size_t>(std::max<int>(p_.RoleCount, 0)), false);
    if (p_.SelectedRole >= 1 && p_.SelectedRole <= p_.RoleCount)
        marks[static_cast<size_t>(p_.SelectedRole - 1)] = true;
    selection_ = PickedText(marks);

    QPushButton* friends = button("Command1", QStringLiteral("当前辅助所有账号互加好友"));
    QPushButton* gifts = button("Command7", QStringLiteral("当前辅助所有账号互赠招贤"));

    auto* recruitFrame = new QGroupBox(QStringLiteral("当前帐号刷将设置"), this);
    cobShuajiang_ = new QComboBox(recruitFrame);
    cobShuajiang_->setObjectName(QStringLiteral("cobShuajiang"));
    cobShuajiang_->addItems(QualityChoiceNames());
    txtZhaoxianNum_ = new QLineEdit(recruitFrame);
    txtZhaoxianNum_->setObjectName(QStringLiteral("txtZhaoxianNum"));
    // The validator limits what can be typed but still lets the box be empty, so the recruit
    // handler checks the number again.
    txtZhaoxianNum_->setValidator(new QIntValidator(0, 32767, txtZhaoxianNum_));
    QPushButton* recruit = button("Command3", QStringLiteral("开刷"));
    auto* recruitRow = new QHBoxLayout(recruitFrame);
    recruitRow->addWidget(new QLabel(QStringLiteral("只招募资质在："), recruitFrame));
    recruitRow->addWidget(cobShuajiang_);
    recruitRow->addWidget(new QLabel(QStringLiteral("及以上的武将。最大刷将次数："), recruitFrame));
    recruitRow->addWidget(txtZhaoxianNum_);
    recruitRow->addWidget(new QLabel(QStringLiteral("次"), recruitFrame));
    recruitRow->addWidget(recruit);

    auto* padFrame = new QGroupBox(QStringLiteral("选中帐号垫招"), this);
    cobDianZhao_ = new QComboBox(padFrame);
    cobDianZhao_->setObjectName(QStringLiteral("cobDianZhao"));
    cobDianZhao_->addItems(QualityChoiceNames());
    chkBuy_ = new QCheckBox(QStringLiteral("自动购买招贤"), padFrame);
    chkBuy_->setObjectName(QStringLiteral("chkBuy"));
    QPushButton* pad = button("Command6", QStringLiteral("开刷"));
    auto* padRow = new QHBoxLayout(padFrame);
    padRow->addWidget(new QLabel(QStringLiteral("刷到资质在："), padFrame));
    padRow->addWidget(cobDianZhao_);
    padRow->addWidget(new QLabel(QStringLiteral("及以上的武将时停止"), padFrame));
    padRow->addWidget(chkBuy_);
    padRow->addWidget(pad);

    QPushButton* backpack = button("Command5", QStringLiteral("包裹处理"));
    if (!openBackpack_) {
        backpack->setToolTip(QStringLiteral("包裹窗口将在以后的版本中提供"));
        // button() has just appended the backpack button, so pop_back() takes out exactly that
        // one. Left in actions_, it would be enabled again by run() after the first batch. This
        // has to happen before the next call of button().
        actions_.pop_back();
        backpack->setEnabled(false);
    }

    auto* warFrame = new QGroupBox(QStringLiteral("自动宣战，选中帐号全部向指定目标宣战"), this);
    txtAutoXuan_ = new QLineEdit(warFrame);
    txtAutoXuan_->setObjectName(QStringLiteral("txtAutoXuan"));
    QPushButton* war = button("Command4", QStringLiteral("宣战"));
    auto* warRow = new QHBoxLayout(warFrame);
    warRow->addWidget(new QLabel(QStringLiteral("宣战目标："), warFrame));
    warRow->addWidget(txtAutoXuan_, 1);
    warRow->addWidget(war);

    txtSelected_ = new QLineEdit(this);
    txtSelected_->setObjectName(QStringLiteral("txtSelected"));
    txtSelected_->setReadOnly(true);
    QPushButton* pick = button("cmdPick", QStringLiteral("选择帐号"));
    auto* selectedRow = new QHBoxLayout;
    selectedRow->addWidget(new QLabel(QStringLiteral("选中帐号："), this));
    selectedRow->addWidget(txtSelected_, 1);
    selectedRow->addWidget(pick);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setVisible(false);
    // Made without button() to stay out of actions_: run() has to enable it while the others are
    // disabled.
    cmdStop_ = new QPushButton(QStringLiteral("停止"), this);
    cmdStop_->setObjectName(QStringLiteral("cmdStop"));
    cmdStop_->setEnabled(false);
    auto* runRow = new QHBoxLayout;
    runRow->addWidget(progress_, 1);
    runRow->addWidget(cmdStop_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(friends);
    layout->addWidget(gifts);
    layout->addWidget(recruitFrame);
    layout->addLayout(selectedRow);
    layout->addWidget(padFrame);
    layout->addWidget(backpack);
    layout->addWidget(warFrame);
    layout->addLayout(runRow);

    connect(friends, &QPushButton::clicked, this, [this] {
        run([this] { MakeAllRolesFriends(p_, [this](int d, int t) { progress(d, t); }); });
    });
    connect(gifts, &QPushButton::clicked, this, [this] {
        run([this] { GiftScrollsToAllRoles(p_, [this](int d, int t) { progress(d, t); }); });
    });
    connect(recruit, &QPushButton::clicked, this, [this] {
        const QString typed = txtZhaoxianNum_->text().trimmed();
        bool ok = false;
        const qint64 count = typed.toLongLong(&ok);
        // An empty or unreadable number, or no current role, makes the click do nothing.
        if (!ok || p_.SelectedRole < 1)
            return;
        const auto role = static_cast<quint8>(p_.SelectedRole);
        const int quality = QualityOfChoice(cobShuajiang_->currentIndex());
        // No progress callback goes along here, so the bar stays in its busy state for the whole
        // recruiting run. The lambda holds copies of role, quality and count.
        run([=, this] { RecruitOnRole(p_, role, quality, count); });
    });
    connect(pad, &QPushButton::clicked, this, [this] {
        const int quality = QualityOfChoice(cobDianZhao_->currentIndex());
        if (quality == 0)
            return;
        // Read before the run starts and captured by value, so changing the box during a batch
        // does not affect that batch.
        const bool buy = chkBuy_->isChecked();
        run([=, this] { PadOverRoles(p_, selectedRoles(), quality, buy, [this](int d, int t) { progress(d, t); }); });
    });
    connect(war, &QPushButton::clicked, this, [this] {
        const QString name = txtAutoXuan_->text();
        // War goes ahead without a current role too, passing 0 for it. With 5 roles, -1 becomes 0
        // and 7 becomes 5, so the number fits the range before it is narrowed to quint8.
        const auto current = static_cast<quint8>(std::clamp<int>(p_.SelectedRole, 0, p_.RoleCount));
        run([=, this] {
            DeclareWarOnPlayer(p_, current, selectedRoles(), name, [this](int d, int t) { progress(d, t); });
        });
    });
    connect(backpack, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function would throw. The window is opened directly and not
        // through run(), as it is no batch.
        if (openBackpack_)
            openBackpack_();
    });
    connect(pick, &QPushButton::clicked, this, &frmTool::pickRoles);
    connect(cmdStop_, &QPushButton::clicked, this, [this] {
        p_.StopRequested = true;
        // The button goes grey to show that the request is taken; run() enables it again for the
        // next tool.
        cmdStop_->setEnabled(false);
    });

    // The current role's tavern figures; the dialog opens with what it has when it cannot read them.
    if (p_.SelectedRole >= 1 && p_.SelectedRole <= p_.RoleCount) {
        ReadTavernFigures(p_, static_cast<quint8>(p_.SelectedRole));
        txtZhaoxianNum_->setText(QString::number(p_.role(p_.SelectedRole).recruitmentsPossible));
    }
    cobDianZhao_->setCurrentIndex(EpicPosition);
    cobShuajiang_->setCurrentIndex(EpicPosition);
    showSelection();
}

// Makes a button and enters it in actions_, so run() disables it during a batch. The dialog is its
// first parent; adding it to the layout of a group box moves it into that box.
QPushButton* frmTool::button(const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    actions_.push_back(b);
    return b;
}

std::vector<quint8> frmTool::selectedRoles() const { return MarkedRoles(p_, selection_); }

void frmTool::showSelection()
{
    QStringList names;
    for (quint8 r : selectedRoles())
        names << p_.role(r).GamePlayerName;
    txtSelected_->setText(names.join(u','));
}

void frmTool::pickRoles()
{
    // p_.PickedRoles carries the selection to the picker and back. It is read back only after OK,
    // so cancelling leaves selection_ as it was.
    p_.PickedRoles = selection_;
    frmPickRoles picker(p_, this);
    if (picker.exec() == QDialog::Accepted)
        selection_ = p_.PickedRoles;
    showSelection();
}

// The tool runs on this thread and run() returns only when it is done. The buttons are disabled
// first so that a click handled while the tool is working cannot start a second batch inside the
// first. running_ spans the whole call, since reject() depends on it.
void frmTool::run(const std::function<void()>& tool)
{
    running_ = true;
    for (QPushButton* b : actions_)
        b->setEnabled(false);
    progress_->setRange(0, 0);   // busy until the first step is done
    progress_->setVisible(true);
    cmdStop_->setEnabled(true);
    tool();
    cmdStop_->setEnabled(false);
    progress_->setVisible(false);
    for (QPushButton* b : actions_)
        b->setEnabled(true);
    running_ = false;
}

void frmTool::progress(int done, int total)
{
    // A range of 0 to 0 would put the bar back into its busy state, so the upper end is at least
    // 1. With done 3 and total 12 it stands at a quarter.
    progress_->setRange(0, std::max(total, 1));
    progress_->setValue(done);
}

// Escape and the window's close button both arrive here. While a tool is running the dialog has to
// outlive it, because run() and the progress callbacks still use its members. Closing is therefore
// turned into a stop request, and the user closes again once the tool has returned.
void frmTool::reject()
{
    if (running_) {
        p_.StopRequested = true;
        return;
    }
    QDialog::reject();
}
