#include "window/tools/frmTool.h"

#include "program/Program.h"
#include "recruit/RecruitSlots.h"
#include "roles/RolePicker.h"
#include "tools/BatchRules.h"
#include "tools/BatchTools.h"
#include "window/main/Looks.h"
#include "window/recruit/QualityList.h"
#include "window/roles/frmPickRoles.h"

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

#include <variant>

namespace {
constexpr int EpicQuality = 4;   // 史诗, the lists' choice as the dialog opens

QLineEdit* Edit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// The controls of a frame side by side; texts become labels.
void FillRow(QWidget* frame, std::initializer_list<std::variant<QString, QWidget*>> items)
{
    auto* row = new QHBoxLayout(frame);
    for (const auto& item : items)
        row->addWidget(std::holds_alternative<QString>(item) ? new QLabel(std::get<QString>(item), frame)
                                                              : std::get<QWidget*>(item));
}

// A label, a text box taking the room left and a button, in a row.
QHBoxLayout* EditRow(QHBoxLayout* row, QWidget* owner, const QString& label, QLineEdit* edit, QPushButton* button)
{
    row->addWidget(new QLabel(label, owner));
    row->addWidget(edit, 1);
    row->addWidget(button);
    return row;
}
}  // namespace

frmTool::frmTool(Program& p, std::function<void()> openBackpack, QWidget* parent)
    : QDialog(parent), p_(p), openBackpack_(std::move(openBackpack))
{
    setObjectName(QStringLiteral("frmTool"));
    setWindowTitle(QStringLiteral("小工具"));
    setWindowIcon(AppIcon());
    std::vector<bool> marks(static_cast<size_t>(std::max<int>(p_.RoleCount, 0)), false);
    if (p_.SelectedRole >= 1 && p_.SelectedRole <= p_.RoleCount)
        marks[static_cast<size_t>(p_.SelectedRole - 1)] = true;
    selection_ = PickedText(marks);

    QPushButton* friends = button("Command1", QStringLiteral("当前辅助所有账号互加好友"));
    QPushButton* gifts = button("Command7", QStringLiteral("当前辅助所有账号互赠招贤"));

    auto* recruitFrame = new QGroupBox(QStringLiteral("当前帐号刷将设置"), this);
    cobShuajiang_ = QualityList(recruitFrame, "cobShuajiang", EpicQuality);
    txtZhaoxianNum_ = Edit(recruitFrame, "txtZhaoxianNum");
    txtZhaoxianNum_->setValidator(new QIntValidator(0, 32767, txtZhaoxianNum_));
    QPushButton* recruit = button("Command3", QStringLiteral("开刷"));
    FillRow(recruitFrame, {QStringLiteral("只招募资质在："), cobShuajiang_, QStringLiteral("及以上的武将。最大刷将次数："),
                           txtZhaoxianNum_, QStringLiteral("次"), recruit});

    auto* padFrame = new QGroupBox(QStringLiteral("选中帐号垫招"), this);
    cobDianZhao_ = QualityList(padFrame, "cobDianZhao", EpicQuality);
    chkBuy_ = new QCheckBox(QStringLiteral("自动购买招贤"), padFrame);
    chkBuy_->setObjectName(QStringLiteral("chkBuy"));
    QPushButton* pad = button("Command6", QStringLiteral("开刷"));
    FillRow(padFrame, {QStringLiteral("刷到资质在："), cobDianZhao_, QStringLiteral("及以上的武将时停止"), chkBuy_, pad});

    QPushButton* backpack = button("Command5", QStringLiteral("包裹处理"));
    if (!openBackpack_) {
        backpack->setToolTip(QStringLiteral("包裹窗口将在以后的版本中提供"));
        actions_.pop_back();
        backpack->setEnabled(false);
    }

    auto* warFrame = new QGroupBox(QStringLiteral("自动宣战，选中帐号全部向指定目标宣战"), this);
    txtAutoXuan_ = Edit(warFrame, "txtAutoXuan");
    QPushButton* war = button("Command4", QStringLiteral("宣战"));
    EditRow(new QHBoxLayout(warFrame), warFrame, QStringLiteral("宣战目标："), txtAutoXuan_, war);

    txtSelected_ = Edit(this, "txtSelected");
    txtSelected_->setReadOnly(true);
    QPushButton* pick = button("cmdPick", QStringLiteral("选择帐号"));
    QHBoxLayout* selectedRow = EditRow(new QHBoxLayout, this, QStringLiteral("选中帐号："), txtSelected_, pick);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->setVisible(false);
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
        if (!ok || p_.SelectedRole < 1)
            return;
        const auto role = static_cast<quint8>(p_.SelectedRole);
        const int quality = QualityOfChoice(cobShuajiang_->currentIndex());
        run([=, this] { RecruitOnRole(p_, role, quality, count); });
    });
    connect(pad, &QPushButton::clicked, this, [this] {
        const int quality = QualityOfChoice(cobDianZhao_->currentIndex());
        if (quality == 0)
            return;
        const bool buy = chkBuy_->isChecked();
        run([=, this] { PadOverRoles(p_, selectedRoles(), quality, buy, [this](int d, int t) { progress(d, t); }); });
    });
    connect(war, &QPushButton::clicked, this, [this] {
        const QString name = txtAutoXuan_->text();
        const auto current = static_cast<quint8>(std::clamp<int>(p_.SelectedRole, 0, p_.RoleCount));
        run([=, this] {
            DeclareWarOnPlayer(p_, current, selectedRoles(), name, [this](int d, int t) { progress(d, t); });
        });
    });
    connect(backpack, &QPushButton::clicked, this, [this] {
        if (openBackpack_)
            openBackpack_();
    });
    connect(pick, &QPushButton::clicked, this, &frmTool::pickRoles);
    connect(cmdStop_, &QPushButton::clicked, this, [this] {
        p_.StopRequested = true;
        cmdStop_->setEnabled(false);
    });

    // The current role's tavern figures; the dialog opens with what it has when it cannot read them.
    if (p_.SelectedRole >= 1 && p_.SelectedRole <= p_.RoleCount) {
        ReadTavernFigures(p_, static_cast<quint8>(p_.SelectedRole));
        txtZhaoxianNum_->setText(QString::number(p_.role(p_.SelectedRole).recruitmentsPossible));
    }
    showSelection();
}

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
    p_.PickedRoles = selection_;
    frmPickRoles picker(p_, this);
    if (picker.exec() == QDialog::Accepted)
        selection_ = p_.PickedRoles;
    showSelection();
}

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
    progress_->setRange(0, std::max(total, 1));
    progress_->setValue(done);
}

void frmTool::reject()
{
    if (running_) {
        p_.StopRequested = true;
        return;
    }
    QDialog::reject();
}
