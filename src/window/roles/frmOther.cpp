/*
 * Lays out a mixed set of settings, some for the chosen roles and some shared by all, and moves
 * them between the controls and an OtherForm. The constructor builds the boxes first and fills
 * them with showForm when a role is selected. On saving, the base class calls save(), which takes
 * the result of form() through a check, a question and the web address before SaveOtherForm; a
 * stop at one of these keeps the dialog open. showForm and form mirror each other and have to
 * change together.
 */
#include "window/roles/frmOther.h"

#include "program/Program.h"
#include "window/roles/frmGift.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <variant>

namespace {
QComboBox* Combo(QWidget* parent, const char* objectName, const QStringList& items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(objectName));
    // Filling an empty combo box selects its first item, so index 0 is what form() reads until
    // showForm sets another.
    combo->addItems(items);
    return combo;
}

// Texts and controls in one line.
QHBoxLayout* Line(QWidget* parent, std::initializer_list<std::variant<const char*, QWidget*>> parts)
{
    auto* row = new QHBoxLayout;
    // A text part becomes a label and is decoded as UTF-8, so the literals must be compiled as
    // UTF-8. Control pointers such as QLineEdit* convert to the QWidget* alternative and are
    // placed as they are.
    for (const auto& part : parts) {
        if (const auto* text = std::get_if<const char*>(&part))
            row->addWidget(new QLabel(QString::fromUtf8(*text), parent));
        else
            row->addWidget(std::get<QWidget*>(part));
    }
    row->addStretch(1);
    return row;
}

QStringList StarItems()
{
    QStringList items;
    // Starting at 0 makes an item's index equal to its number of stars, which showForm and form
    // rely on when they use the index as the value.
    for (int s = 0; s <= MaxQuestStars; ++s)
        items << QString::number(s);
    return items;
}
}  // namespace

frmOther::frmOther(Program& p, QWidget* parent) : SettingsDialog(p, "frmOther", QStringLiteral("其它设置"), parent)
{
    auto* left = new QVBoxLayout;
    left->addWidget(buildFarm());
    left->addWidget(buildQuests());
    left->addWidget(buildHospital());
    left->addWidget(buildArena());
    left->addWidget(buildBlackMarket());
    left->addStretch(1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addWidget(buildProgramWide(), 2);

    QPushButton* gifts = button("Command3", QStringLiteral("赠送设置（当前账号）"));
    gifts->setToolTip(QStringLiteral("从游戏中读取当前帐号的好友和礼物，设置每天赠送的好友和礼物"));
    // The gift dialog stores its own plan, so cancelling this dialog afterwards does not undo it.
    connect(gifts, &QPushButton::clicked, this, [this] { OpenGiftSettings(p_, this); });
    QPushButton* cancel = button("Command2", QStringLiteral("取消"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = saveRow({cancel});
    // saveRow begins with a stretch; inserting at 0 puts the gift button in front of it, at the
    // left edge and apart from the save buttons.
    buttons->insertWidget(0, gifts);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);
    gifts->setEnabled(p_.SelectedRole >= 1 && p_.SelectedRole <= p_.RoleCount);
    // The button's state stands for the range check just made, which also has to hold before the
    // cast to quint8. Without a selected role the shared settings stay blank too, as they arrive
    // in the same form.
    if (gifts->isEnabled())
        showForm(ReadOtherForm(p_, static_cast<quint8>(p_.SelectedRole)));
}

QWidget* frmOther::buildFarm()
{
    QGroupBox* box = frame(QStringLiteral("农场设置"));
    cobFarm_ = Combo(box, "cobFarm", FarmChoiceNames());
    // 11 is the length of a text such as 30%:35%:35%.
    txtFarm_ = lineEdit("txtFarm", 11);
    txtFarm_->setPlaceholderText(QStringLiteral("30%:35%:35%"));
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(Line(box, {"农场建造资源类型：", cobFarm_, "建造比例（矿石：粮食：木材）", txtFarm_}));
    return box;
}

QWidget* frmOther::buildQuests()
{
    QGroupBox* box = frame(QStringLiteral("自动刷新高星联盟、声望、君主任务（有无字天书时）"));
    const char* names[3] = {"cmbSw", "cmbLm", "cmbJz"};
    // The index gives the meaning: 0 is 声望, 1 is 联盟 and 2 is 君主, the order the line below uses and
    // form.questStars follows. stars_ must not have more entries than names.
    for (size_t k = 0; k < stars_.size(); ++k)
        stars_[k] = Combo(box, names[k], StarItems());
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(Line(box, {"自动刷新声望任务", stars_[0], "星，联盟任务", stars_[1], "星，君主任务", stars_[2], "星"}));
    return box;
}

QWidget* frmOther::buildHospital()
{
    QGroupBox* box = frame(QStringLiteral("武将出现以下状态时自动进行医疗"));
    auto* row = new QHBoxLayout(box);
    // Box k belongs to TreatedStateNames()[k] and form.treat[k]. The count has to cover the whole
    // of chkWjState_, since showForm and form go through each of its entries.
    for (int k = 0; k < 4; ++k) {
        chkWjState_[static_cast<size_t>(k)] = checkBox(QStringLiteral("chkWjState%1").arg(k), TreatedStateNames()[k]);
        row->addWidget(chkWjState_[static_cast<size_t>(k)]);
    }
    row->addStretch(1);
    return box;
}

QWidget* frmOther::buildArena()
{
    QGroupBox* box = frame(QStringLiteral("竞技场挑战（最多只能选择比自己排名高5的玩家），注意：竞技场过程中停止其他所有军事活动"));
    Text1_ = lineEdit("Text1", 1);
    // Allows one character, so the largest number that fits is 9. Other characters can be typed
    // too, and the text goes to CheckOtherForm as it is.
    Text1_->setMaxLength(1);
    Text2_ = lineEdit("Text2");
    Text2_->setToolTip(QStringLiteral("竞技场出战的配兵"));
    auto* row = Line(box, {"挑战比自己排名高", Text1_, "名以内的玩家，配兵：", Text2_});
    // Line() ends with a stretch of 1, so a factor of 4 gives the troops box four fifths of the
    // spare width. It can be set only now that the box is in the row.
    row->setStretchFactor(Text2_, 4);
    auto* layout = new QVBoxLayout(box);
    layout->addLayout(row);
    return box;
}

QWidget* frmOther::buildBlackMarket()
{
    QGroupBox* box = frame(QStringLiteral("自动购买黑市中的如下宝物，如为图纸则自动使用（*代表多个字符，?代表单个字符）"));
    Text7_ = lineEdit("Text7");
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(Text7_);
    return box;
}

// The settings every role shares, in a column of their own.
QWidget* frmOther::buildProgramWide()
{
    QGroupBox* column = frame(QStringLiteral("所有帐号统一设置"));
    auto* layout = new QVBoxLayout(column);

    // frame() makes the dialog the parent; adding the box to the column's layout moves it into the
    // column.
    QGroupBox* quiz = frame(QStringLiteral("文策天下设置（所有帐号统一设置，可视自己网速设置"));
    txtWctx_ = lineEdit("txtWctx", 3);
    (new QVBoxLayout(quiz))->addLayout(Line(quiz, {"在最后", txtWctx_, "秒时，进行答题"}));
    layout->addWidget(quiz);

    QGroupBox* timeOut = frame(QStringLiteral("连接游戏超时设置（当网速较慢时修改此选项，可提高挂机效率）"));
    // A group box does not wrap its title, so the tool tip keeps a long one readable when the
    // column is narrow.
    timeOut->setToolTip(timeOut->title());
    txtHttpTimeOut_ = lineEdit("txtHttpTimeOut", 3);
    (new QVBoxLayout(timeOut))->addLayout(Line(timeOut, {txtHttpTimeOut_, "秒"}));
    layout->addWidget(timeOut);

    QGroupBox* browser = frame(QStringLiteral("浏览器地址，用于直接打开游戏"));
    txtIE_ = lineEdit("txtIE");
    txtIE_->setPlaceholderText(QStringLiteral("留空则使用系统默认浏览器"));
    (new QVBoxLayout(browser))->addWidget(txtIE_);
    layout->addWidget(browser);

    QGroupBox* web = frame(QStringLiteral("手机网页（在浏览器中查看和控制挂机）"));
    txtWeb_ = lineEdit("txtWeb");
    txtWeb_->setPlaceholderText(QStringLiteral("留空则不开启，例如 127.0.0.1:8480"));
    txtWeb_->setToolTip(QStringLiteral("网页的地址和端口；不是本机地址时需要 TLS 证书（见说明）"));
    (new QVBoxLayout(web))->addWidget(txtWeb_);
    layout->addWidget(web);

    QGroupBox* backpack = frame(QStringLiteral("背包空间不够，且有元宝时自动扩充"));
    Check1_ = checkBox(QStringLiteral("Check1"), QStringLiteral("自动扩充背包"));
    Check1_->setToolTip(QStringLiteral("背包只剩不到2格且元宝不少于20时，用元宝扩充10格"));
    (new QVBoxLayout(backpack))->addWidget(Check1_);
    layout->addWidget(backpack);
    layout->addStretch(1);
    // Flat boxes drop most of their border in common styles, which avoids five frames nested
    // inside the column's own.
    for (QGroupBox* box : {quiz, timeOut, browser, web, backpack})
        box->setFlat(true);
    return column;
}

void frmOther::showForm(const OtherForm& form)
{
    // The first item stands for -1, so the index is one higher than the value: -1 selects item 0
    // and 0 selects item 1.
    cobFarm_->setCurrentIndex(form.farmDuration + 1);
    txtFarm_->setText(form.farmShares);
    // Stars are used as the index directly. A number outside the list would leave the combo
    // without a choice, and form() would then read -1.
    for (size_t k = 0; k < stars_.size(); ++k)
        stars_[k]->setCurrentIndex(form.questStars[k]);
    for (size_t k = 0; k < chkWjState_.size(); ++k)
        chkWjState_[k]->setChecked(form.treat[k]);
    Text1_->setText(form.arenaReach);
    Text2_->setText(form.arenaTroops);
    Text7_->setText(form.blackMarket);
    txtWctx_->setText(form.quizSeconds);
    txtHttpTimeOut_->setText(form.timeOutSeconds);
    txtIE_->setText(form.browserPath);
    Check1_->setChecked(form.expandBackpack);
    txtWeb_->setText(form.webAddress);
}

OtherForm frmOther::form() const
{
    OtherForm form;
    // Takes back the shift made in showForm: item 0 gives -1, item 1 gives 0.
    form.farmDuration = cobFarm_->currentIndex() - 1;
    form.farmShares = txtFarm_->text();
    for (size_t k = 0; k < stars_.size(); ++k)
        form.questStars[k] = stars_[k]->currentIndex();
    for (size_t k = 0; k < chkWjState_.size(); ++k)
        form.treat[k] = chkWjState_[k]->isChecked();
    // The texts are handed over as typed, without trimming or conversion; judging them is left to
    // CheckOtherForm.
    form.arenaReach = Text1_->text();
    form.arenaTroops = Text2_->text();
    form.blackMarket = Text7_->text();
    form.quizSeconds = txtWctx_->text();
    form.timeOutSeconds = txtHttpTimeOut_->text();
    form.browserPath = txtIE_->text();
    form.expandBackpack = Check1_->isChecked();
    form.webAddress = txtWeb_->text();
    return form;
}

bool frmOther::save(const std::vector<quint8>& roles)
{
    // Read once, so the check, the question and the save all work on the same values.
    const OtherForm f = form();
    const QString problem = CheckOtherForm(p_, f);
    if (!problem.isEmpty()) {
        message(problem);
        return false;
    }
    // Asked once, before anything is written: Cancel saves nothing and the dialog stays open.
    if (TreatsNoState(f) && !confirm(QStringLiteral("确定不进行武将医疗吗？")))
        return false;
    QString web;
    // Done before saving, so a failure returns with the settings not yet passed on. web has two
    // uses: the reason after a failure, or a notice after success, which is held back until the
    // save below is done.
    if (!ServeChangedWebAddress(p_, f, &web)) {
        message(web);
        return false;
    }
    SaveOtherForm(p_, f, roles);
    if (!web.isEmpty())
        message(web);
    // Only a notice: the other settings have been passed on, and returning true lets the base
    // class go on to its write check and close the dialog.
    if (FarmPlanKept(f))
        message(FarmPlanKeptMessage);
    return true;
}
