/*
 * Builds or changes one queue entry through form_, which holds the state that the widgets only
 * display. The handlers follow one cycle: readBoxes copies the widgets into form_, a form function
 * changes or checks it, and showForm writes it back. Skipping the first step would lose typed text
 * at the next showForm. Steps that may talk to the game go through withGame, while the batch save
 * sets up its own progress dialog. The caller gets the outcome from result_, which changes only on
 * a successful save.
 */
#include "window/military/frmOfficer.h"

#include "ground/GameError.h"
#include "ground/Host.h"
#include "military/QueueRules.h"
#include "program/Program.h"
#include "window/main/Looks.h"
#include "window/military/DialogParts.h"
#include "window/roles/SettingsDialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// Signals are blocked while the rows change; for lstWj_ each selection change would otherwise run
// generalsChanged, which reads from the game. Rows beyond the end of selected stay unselected, and
// surplus flags are ignored.
void ShowRows(QListWidget* list, const QStringList& rows, const std::vector<bool>& selected)
{
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems(rows);
    for (int i = 0; i < list->count() && static_cast<size_t>(i) < selected.size(); ++i)
        list->item(i)->setSelected(selected[static_cast<size_t>(i)]);
}

std::vector<bool> SelectedRows(const QListWidget* list)
{
    std::vector<bool> selected;
    for (int i = 0; i < list->count(); ++i)
        selected.push_back(list->item(i)->isSelected());
    return selected;
}
}  // namespace

// result_ starts as the edited definition, so closing without saving hands the same text back. The
// controls are built before the form is opened, and the general rows are filled here once;
// showForm later changes only their selection.
frmOfficer::frmOfficer(Program& p, quint8 role, const QString& edited, QWidget* parent)
    : QDialog(parent), p_(p), result_(edited)
{
    setObjectName(QStringLiteral("frmOfficer"));
    setWindowTitle(OfficerCaption(p.Roles[role]));
    setWindowIcon(AppIcon());
    buildControls();
    {
        WaitCursor wait;
        form_ = OpenOfficerForm(p, role, edited);
    }
    QStringList generals;
    for (int g = 0; g < RosterSize(p.Roles[role]); ++g)
        generals << GeneralRow(p.Roles[role].generals[static_cast<size_t>(g)], true);
    ShowRows(lstWj_, generals, form_.generalSelected);
    showForm();
}

void frmOfficer::buildControls()
{
    auto* Frame1 = new QGroupBox(QStringLiteral("选择武将（一次最多选择5个）"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    lstWj_ = NamedList(Frame1, "lstWj", true);
    (new QVBoxLayout(Frame1))->addWidget(lstWj_);

    auto* Frame2 = new QGroupBox(QStringLiteral("设置挂机模式"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    optType_ = new QButtonGroup(this);
    auto* modes = new QGridLayout(Frame2);
    // The button id is mode - 1, while cell counts only the buttons placed, so the skipped mode
    // leaves a gap in the ids but none in the grid. Seven fit in a row: cell 6 lands in row 0,
    // column 6, and cell 7 in row 1, column 0.
    for (int mode = 1, cell = 0; mode <= QueueModeCount; ++mode) {
        if (mode == Undecided)
            continue;
        auto* option = new QRadioButton(QueueModeName(mode).trimmed(), Frame2);
        option->setObjectName(QStringLiteral("optType%1").arg(mode - 1));
        optType_->addButton(option, mode - 1);
        modes->addWidget(option, cell / 7, cell % 7);
        ++cell;
    }

    Frame3_ = new QGroupBox(QStringLiteral("攻击目标设置（可多选）"), this);
    Frame3_->setObjectName(QStringLiteral("Frame3"));
    lstTarget_ = NamedList(Frame3_, "lstTarget", true);
    (new QVBoxLayout(Frame3_))->addWidget(lstTarget_);

    auto* Frame4 = new QGroupBox(QStringLiteral("其他设置"), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    Text5_ = NamedEdit(Frame4, "Text5", {}, 4);
    strengthLine_ = NamedLine(Frame4, "Label5", {"允许攻击的目标最大攻击力/武将攻击力比", Text5_, "%"});
    optStart_ = new QButtonGroup(this);
    const char* startCaptions[] = {"现在", "指定开始", "指定到达"};
    const char* startTips[] = {"从现在开始", "从指定的时间开始（超过这个时间的任何时间都可发起）", "指定时间到达，只会出发一次，卡点"};
    auto* startLine = new QHBoxLayout;
    for (int k = 0; k < 3; ++k) {
        auto* option = new QRadioButton(QString::fromUtf8(startCaptions[k]), Frame4);
        option->setObjectName(QStringLiteral("optStart%1").arg(k));
        option->setToolTip(QString::fromUtf8(startTips[k]));
        optStart_->addButton(option, k);
        startLine->addWidget(option);
    }
    txtStart_ = NamedEdit(Frame4, "txtStart", {}, 8);
    startLine->addWidget(txtStart_);
    startLine->addStretch(1);
    txtTimes_ = NamedEdit(Frame4, "txtTimes", {}, 3);
    txtGF_ = NamedEdit(Frame4, "txtGF", {}, 3);
    floorLine_ = NamedLine(Frame4, "Label1", {"从", txtGF_, "关开始（只能是1、11等）"});
    // The Latin-1 bytes live only until the end of this statement, so NamedEdit must not keep the
    // pointer.
    for (size_t k = 0; k < txtBing_.size(); ++k)
        txtBing_[k] = NamedEdit(Frame4, QStringLiteral("txtBing%1").arg(k).toLatin1().constData(), {}, 6);
    reserveLine_ = NamedLine(Frame4, "Label2", {"后备士兵：步兵", txtBing_[0], "弓兵", txtBing_[1], "骑兵", txtBing_[2], "特种",
                                                txtBing_[3], "器械", txtBing_[4]});
    txtPb_ = NamedEdit(Frame4, "txtPb");
    txtIntervar_ = NamedEdit(Frame4, "txtIntervar", {}, 4);
    txtIntervar_->setToolTip(QStringLiteral("当选择多个武将时，按此间隔分别发兵，以保障盟友家里一直有武将"));
    intervalLine_ = NamedLine(Frame4, "Label6", {"执行间隔：", txtIntervar_, "分钟"});
    auto* options = new QVBoxLayout(Frame4);
    options->addWidget(strengthLine_);
    options->addLayout(startLine);
    options->addWidget(NamedLine(Frame4, "Label3", {"执行次数：", txtTimes_}));
    options->addWidget(floorLine_);
    options->addWidget(reserveLine_);
    options->addWidget(NamedLine(Frame4, "Label4", {"配备情况：", txtPb_, "（步弓骑特器：BGQTX，默认：D，相克：K，数量：N或数字）"}));
    options->addWidget(intervalLine_);

    Command1_ = NamedButton(this, "Command1", QStringLiteral("保存到当前帐号"));
    Command1_->setDefault(true);
    Command2_ = NamedButton(this, "Command2", QStringLiteral("直接保存到选中帐号"));
    Command2_->setToolTip(QStringLiteral("保存到主窗口中打勾的小号（向所选目标进贡的帐号）"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Command1_);
    buttons->addWidget(Command2_);

    auto* top = new QHBoxLayout;
    top->addWidget(Frame1, 3);
    top->addWidget(Frame3_, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(Frame2);
    layout->addWidget(Frame4);
    layout->addLayout(buttons);
    resize(980, 640);

    connect(lstWj_, &QListWidget::itemSelectionChanged, this, &frmOfficer::generalsChanged);
    // idClicked follows a click and not a setChecked() call, so code that merely checks a button
    // does not start a mode change.
    connect(optType_, &QButtonGroup::idClicked, this, &frmOfficer::modeClicked);
    connect(optStart_, &QButtonGroup::idClicked, this, &frmOfficer::startClicked);
    connect(Command1_, &QPushButton::clicked, this, &frmOfficer::saveClicked);
    connect(Command2_, &QPushButton::clicked, this, &frmOfficer::batchSaveClicked);
}

// Writes the whole form into the widgets, overwriting whatever was typed, so callers run readBoxes
// first. The constructor is the exception, since nothing has been typed yet.
void frmOfficer::showForm()
{
    const RoleRecord& r = p_.Roles[form_.role];
    {
        // Restoring the selection must not count as a user's change: generalsChanged ends in
        // showForm and would be called again from here.
        const QSignalBlocker quiet(lstWj_);
        for (int i = 0; i < lstWj_->count() && static_cast<size_t>(i) < form_.generalSelected.size(); ++i)
            lstWj_->item(i)->setSelected(form_.generalSelected[static_cast<size_t>(i)]);
    }
    QStringList targets;
    // listedTargets holds indexes into the role's targets, while targetSelected goes by list row:
    // with listedTargets {2, 5}, row 1 shows targets[5] and its flag is targetSelected[1].
    for (const int t : form_.listedTargets)
        targets << TargetRow(r.targets[static_cast<size_t>(t)]);
    ShowRows(lstTarget_, targets, form_.targetSelected);

    // modeShown is indexed by button id, that is mode - 1, and not by the mode itself.
    for (QAbstractButton* option : optType_->buttons())
        option->setVisible(form_.modeShown[static_cast<size_t>(optType_->id(option))]);
    ChooseOption(optType_, form_.mode - 1);
    ChooseOption(optStart_, form_.startOption);
    lstWj_->setVisible(form_.generalsShown);
    Frame3_->setVisible(form_.targetFrameShown);
    lstTarget_->setVisible(form_.targetsShown);
    strengthLine_->setVisible(form_.strengthShown);
    floorLine_->setVisible(form_.floorShown);
    reserveLine_->setVisible(form_.reserveShown);
    intervalLine_->setVisible(form_.intervalShown);
    txtStart_->setVisible(form_.startOption != StartNowOption);
    Command2_->setVisible(form_.batchSaveShown);

    Text5_->setText(form_.strengthLimit);
    txtStart_->setText(form_.startTime);
    txtTimes_->setText(form_.runsPerDay);
    txtGF_->setText(form_.towerFloor);
    for (size_t k = 0; k < txtBing_.size(); ++k)
        txtBing_[k]->setText(form_.reserve[k]);
    txtPb_->setText(form_.troopText);
    txtIntervar_->setText(form_.interval);
}

// Takes over the selections and texts, from hidden boxes as well. Mode and start option are not
// read here; they reach the form only through modeClicked and startClicked. The target flags match
// the rows now on screen, so this has to run before a step that changes listedTargets.
void frmOfficer::readBoxes()
{
    form_.generalSelected = SelectedRows(lstWj_);
    form_.targetSelected = SelectedRows(lstTarget_);
    form_.strengthLimit = Text5_->text();
    form_.startTime = txtStart_->text();
    form_.runsPerDay = txtTimes_->text();
    form_.towerFloor = txtGF_->text();
    for (size_t k = 0; k < txtBing_.size(); ++k)
        form_.reserve[k] = txtBing_[k]->text();
    form_.troopText = txtPb_->text();
    form_.interval = txtIntervar_->text();
}

template <typename Step>
void frmOfficer::withGame(Step&& step)
{
    // A signal that arrives during a running read is dropped, so a second step cannot change the
    // form under the first.
    if (form_.reading.busy())
        return;
    readBoxes();
    {
        // The block ends before showForm, so the controls are enabled again by the time the form
        // is drawn.
        DialogBusy busy(this);
        try {
            // Game and script errors end the step quietly and showForm still runs, which brings
            // the widgets in line with the form as it stands. Other exceptions pass through to the
            // caller and skip showForm.
            step();
        } catch (const GameError&) {
        } catch (const ScriptError&) {
        }
    }
    showForm();
}

void frmOfficer::generalsChanged()
{
    // Starts as true, so a step that was dropped or threw brings no message about too many
    // generals; only a false from ReadSelectedWj does.
    bool taken = true;
    withGame([this, &taken] { taken = ReadSelectedWj(p_, form_); });
    if (!taken && !form_.reading.busy())
        p_.host->message(TooManyGeneralsMessage);
}

void frmOfficer::modeClicked(int option)
{
    // Turns the button id back into the mode: id 0 is mode 1.
    withGame([this, option] { ChooseMode(p_, form_, option + 1); });
}

// Does without withGame, so there is no wait cursor and the controls stay enabled; reading the
// boxes first keeps the typed text through showForm.
void frmOfficer::startClicked(int option)
{
    readBoxes();
    ChooseStartOption(p_, form_, option);
    showForm();
}

void frmOfficer::saveClicked()
{
    readBoxes();
    QString why;
    const std::optional<QString> definition = BuildQueueText(p_, form_, &why);
    // A refused entry leaves the dialog open with its input, and the user sees the reason
    // BuildQueueText put into why.
    if (!definition) {
        p_.host->message(why);
        return;
    }
    result_ = *definition;
    accept();
}

void frmOfficer::batchSaveClicked()
{
    // A modal progress dialog processes events in setValue(), so clicks can arrive in the middle
    // of the batch; this test and the reading flag set below keep a second batch from starting.
    if (form_.reading.busy())
        return;
    readBoxes();
    QString why;
    std::optional<std::vector<quint8>> saved;
    {
        DialogBusy busy(this);
        // Each small account is logged in to look at its targets: the user sees how far it got
        // and may stop.
        QProgressDialog progress(QStringLiteral("正在查看小号的进贡目标…"), QStringLiteral("停止"), 0, 1, this);
        progress.setObjectName(QStringLiteral("batchProgress"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(0);
        form_.reading.run([&] {
            saved = BatchSaveTribute(p_, form_, &why, [&progress](int done, int total) {
                // A range of 0 to 0 would turn the bar into an endless busy indicator, so a total
                // of 0 becomes a maximum of 1.
                progress.setMaximum(std::max(total, 1));
                progress.setValue(done);
                progress.setLabelText(QStringLiteral("正在查看小号的进贡目标…（%1/%2）").arg(done).arg(total));
                // False tells BatchSaveTribute that the user pressed the stop button.
                return !progress.wasCanceled();
            });
        });
    }
    // By now the progress dialog is gone and the controls are back, so the message stands alone.
    // Without a result the dialog stays open and result_ keeps its old text.
    if (!saved) {
        p_.host->message(why);
        return;
    }
    p_.host->message(QStringLiteral("已保存到%1个帐号").arg(saved->size()));
    // The marker takes the place of a definition, so the caller can tell a batch save from an
    // entry meant for its own list.
    result_ = BatchSavedMarker;
    accept();
}
