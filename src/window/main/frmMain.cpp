/*
 * Forms the main window: role list, task list, status lines, dialog buttons and the start button.
 * It also acts as the program's host while it exists. Play is driven by Timer1, which calls a tick
 * function set from outside; the start button switches that timer and the Running flag together.
 * Dialogs are likewise plugged in as functions, and their buttons stay disabled until that is
 * done. Since a tick may still be finishing after a stop, actions that change roles or settings
 * first check both the button's caption and SchedulerIdle.
 */
#include "window/main/frmMain.h"

#include "ground/Browser.h"
#include "ground/Wait.h"
#include "ops/Ops.h"
#include "play/StatusReports.h"
#include "program/Program.h"
#include "program/Settings.h"
#include "program/Tasks.h"
#include "window/main/Looks.h"
#include "window/main/OpenBrowser.h"
#include "window/main/frmLog.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The caption doubles as state: cmdStartClicked and playStopped compare the button's text with it,
// so the button must never show any other wording for a stopped state.
const QString StartCaption = QStringLiteral("开始挂机");
const QString StopCaption = QStringLiteral("停止挂机");
const QString WaitMessage = QStringLiteral("还未真正停止挂机，请稍等几秒钟！");

// How a dialog button checks that play has really stopped before it opens its dialog.
enum class Guard { WithMessage, Silent, None };

// The fixed part of a dialog button; the part that changes, the widget and its open function, is
// in dialogs_ under the same index.
struct DialogInfo {
    const char* objectName;
    const char* caption;
    Guard guard;
    const char* pendingTip;   // tool tip while the dialog is not there yet
};
const char* const AccountTip = "添加和修改帐号的窗口将在以后的版本中提供；现在请用命令 quillmoor roles add 添加帐号";
const char* const SettingsTip = "此设置窗口将在以后的版本中提供";
// Indexed by frmMain::Dialog.
const std::array<DialogInfo, 8> Dialogs = {{
    {"cmdReg", "添加", Guard::WithMessage, AccountTip},
    {"cmdUpdata", "修改", Guard::WithMessage, AccountTip},
    {"Command1", "建筑/书院", Guard::WithMessage, SettingsTip},
    {"Command2", "军事设置", Guard::WithMessage, SettingsTip},
    {"Command3", "自动使用", Guard::WithMessage, SettingsTip},
    {"Command4", "其他设置", Guard::WithMessage, SettingsTip},
    {"Command5", "小工具", Guard::Silent, SettingsTip},
    {"Command12", "卡点刷将", Guard::None, SettingsTip},
}};
// The order sets the places in the settings frame, two to a row.
constexpr std::array<frmMain::Dialog, 6> SettingsDialogs = {
    frmMain::Dialog::Building, frmMain::Dialog::Military, frmMain::Dialog::ItemUse,
    frmMain::Dialog::Other,    frmMain::Dialog::Tools,    frmMain::Dialog::Recruit};

// Runs parallel to InfoDesignTexts and lblInfo_, so the entries of all three must keep the same
// order.
const char* const InfoCaptions[5] = {"当前选中的角色（进行设置使用）", "当前挂机循环到的角色", "当前系统时间",
                                     "当前角色挂机已占用的时间（毫秒）", "累计下载数据流量"};
const char* const InfoDesignTexts[5] = {"无", "无", "", "0", "0.00M"};

// The enum value is used directly as an array index, so a new dialog needs its row in Dialogs at
// the matching place.
size_t Index(frmMain::Dialog d) { return static_cast<size_t>(d); }

// A list whose lines line up in columns, wide enough for the given number of columns.
QListWidget* AlignedList(QWidget* parent, const char* objectName, int columns)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(objectName));
    list->setFont(AlignedFont());
    list->setUniformItemSizes(true);
    const QFontMetrics metrics(list->font());
    const int indicator = list->style()->pixelMetric(QStyle::PM_IndicatorWidth);
    const int scrollBar = list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Room for the check box and the scroll bar is added to the text width, so that neither covers
    // the last columns.
    list->setMinimumWidth(metrics.horizontalAdvance(QString(columns, QLatin1Char('0'))) + indicator + scrollBar
                          + 2 * list->frameWidth() + 16);
    return list;
}

// Fills a list with empty lines and makes it tall enough to show them all.
void AddLines(QListWidget* list, int lines, bool checkable)
{
    for (int k = 0; k < lines; ++k) {
        // Creating the item with the list as its parent also appends it.
        auto* item = new QListWidgetItem(list);
        if (checkable) {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    // Measured after the rows are added, because sizeHintForRow gives -1 for a row that does not
    // exist.
    list->setMinimumHeight(list->sizeHintForRow(0) * lines + 2 * list->frameWidth());
}
}

// Builds the controls, loads the settings and fills the lists in that order, since each step needs
// the one before. The earlier host is remembered before this window takes its place, so the
// destructor can put it back.
frmMain::frmMain(Program& p, QWidget* parent)
    : QWidget(parent), p_(p), previousHost_(p.host), logWindow_(new frmLog(p, this)),
      Timer1_(new QTimer(this)), Timer3_(new QTimer(this)), Timer4_(new QTimer(this)), Timer5_(new QTimer(this))
{
    p_.host = this;
    // Stays false until the end of the constructor, so playStopped() gives false while the window
    // is half built.
    p_.SchedulerIdle = false;
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(AppIcon());
    buildControls();

    setWindowTitle(QStringLiteral("Quillmoor 【版本：%1.%2.%3】")
                       .arg(QUILLMOOR_VERSION_MAJOR)
                       .arg(QUILLMOOR_VERSION_MINOR)
                       .arg(QUILLMOOR_VERSION_PATCH));
    LoadAllSettings(p_);
    // The settings must be loaded by now, as the list and the ticks follow RoleCount. All roles
    // start ticked, which is why Command8 is given the caption for clearing them.
    RefrashTv();
    for (int i = 1; i <= p_.RoleCount; ++i)
        setRoleTicked(i, true);
    Command8_->setText(QStringLiteral("全清"));
    updateButtons();
    QDir().mkpath(p_.dataDir());
    // Gives the window a current role from the start, if there is one and the refresh has not
    // chosen it already.
    if (TV_->count() > 0 && TV_->currentRow() < 0)
        TV_->setCurrentRow(0);
    p_.CycleRole = 1;
    p_.LogWindowOpen = true;

    // At the top of the screen, so that the log window fits below.
    adjustSize();
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        // Centred across the free area: 1920 wide with a window of 1000 gives an offset of 460. A
        // window wider than the screen gets 0, so its left edge stays visible.
        move(free.left() + qMax(0, (free.width() - width()) / 2), free.top());
    }
    savedPos_ = pos();

    // Only the interval is set here; cmdStartClicked starts and stops this timer.
    Timer1_->setInterval(500);
    connect(Timer1_, &QTimer::timeout, this, [this] {
        // The function may be unset, and calling an empty std::function would throw.
        if (schedulerTick)
            schedulerTick();
    });
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    Timer3_->setObjectName(QStringLiteral("Timer3"));
    Timer3_->setInterval(200);
    connect(Timer3_, &QTimer::timeout, this, [this] {
        if (quizTick)
            quizTick();
    });
    Timer4_->setInterval(1000);
    connect(Timer4_, &QTimer::timeout, this, &frmMain::Timer4Tick);
    Timer4_->start();
    Timer5_->setInterval(200);
    connect(Timer5_, &QTimer::timeout, this, &frmMain::Timer5Tick);
    Timer5_->start();
    // Run once by hand, so that its work does not wait for the first full second.
    Timer4Tick();
    p_.SchedulerIdle = true;
}

frmMain::~frmMain()
{
    if (tray_)
        tray_->hide();
    // Without this the program would keep a host pointer to a destroyed window.
    p_.host = previousHost_;
}

QPushButton* frmMain::makeButton(const char* objectName, const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(objectName));
    return button;
}

void frmMain::buildControls()
{
    // These buttons come first because the role and settings frames take them from dialogs_ and
    // place them in their layouts.
    for (size_t d = 0; d < Dialogs.size(); ++d) {
        dialogs_[d].button = makeButton(Dialogs[d].objectName, QString::fromUtf8(Dialogs[d].caption));
        dialogs_[d].button->setToolTip(QString::fromUtf8(Dialogs[d].pendingTip));
        const auto which = static_cast<Dialog>(d);
        connect(dialogs_[d].button, &QPushButton::clicked, this, [this, which] { runDialog(which); });
    }

    auto* middle = new QHBoxLayout;
    middle->addWidget(buildRoleFrame(), 4);
    middle->addWidget(buildTaskFrame(), 5);
    auto* right = new QVBoxLayout;
    right->addWidget(buildStatusFrame());
    right->addWidget(buildSettingsFrame());
    right->addWidget(buildPlayFrame());
    right->addStretch(1);
    middle->addLayout(right, 4);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildCounters());
    layout->addLayout(middle, 1);
    // Every builder stores its frame in a slot of Frame1_, so the naming has to wait until all of
    // them have run.
    for (size_t k = 0; k < Frame1_.size(); ++k)
        Frame1_[k]->setObjectName(QStringLiteral("Frame1_%1").arg(k));
}

QWidget* frmMain::buildCounters()
{
    auto* frame = new QGroupBox(QStringLiteral("挂机情况"), this);
    Frame1_[0] = frame;
    auto* row = new QHBoxLayout(frame);
    for (size_t k = 0; k < lblInfo_.size(); ++k) {
        auto* info = new QGroupBox(QString::fromUtf8(InfoCaptions[k]), frame);
        info->setObjectName(QStringLiteral("frmInfo%1").arg(k));
        auto* label = new QLabel(QString::fromUtf8(InfoDesignTexts[k]), info);
        label->setObjectName(QStringLiteral("lblInfo%1").arg(k));
        label->setAlignment(Qt::AlignCenter);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto* box = new QVBoxLayout(info);
        box->addWidget(label);
        lblInfo_[k] = label;
        // The two counters that show role names get more of the width than the other three.
        row->addWidget(info, k == 0 || k == 1 ? 3 : 2);
    }
    return frame;
}

QGroupBox* frmMain::buildRoleFrame()
{
    auto* frame = new QGroupBox(this);
    Frame1_[1] = frame;
    TV_ = AlignedList(frame, "TV", 30);
    cmdDelPlayer_ = makeButton("cmdDelPlayer", QStringLiteral("删除"));
    Command8_ = makeButton("Command8", QStringLiteral("全清"));
    Command9_ = makeButton("Command9", QStringLiteral("浏览器"));
    auto* buttons = new QGridLayout;
    buttons->addWidget(dialogs_[Index(Dialog::Add)].button, 0, 0);
    buttons->addWidget(dialogs_[Index(Dialog::Change)].button, 0, 1);
    buttons->addWidget(cmdDelPlayer_, 0, 2);
    buttons->addWidget(Command8_, 1, 0);
    buttons->addWidget(Command9_, 1, 1);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(TV_, 1);
    layout->addLayout(buttons);

    // Key events reach the list itself while mouse events go to its viewport, so the filter is
    // needed on both.
    TV_->installEventFilter(this);
    TV_->viewport()->installEventFilter(this);
    connect(TV_, &QListWidget::currentRowChanged, this, [this] {
        if (!fillingLists_)
            TvSelectionChanged();
    });
    // itemChanged is sent for any change to an item, its text included, not only for a tick. Code
    // that fills the list sets fillingLists_ to keep this handler and the one above quiet.
    connect(TV_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!fillingLists_)
            roleTickChanged(TV_->row(item));
    });
    connect(cmdDelPlayer_, &QPushButton::clicked, this, &frmMain::cmdDelPlayerClicked);
    connect(Command8_, &QPushButton::clicked, this, &frmMain::command8Clicked);
    connect(Command9_, &QPushButton::clicked, this, &frmMain::command9Clicked);
    return frame;
}

QGroupBox* frmMain::buildTaskFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("当前任务列表"), this);
    Frame1_[2] = frame;
    lstTask_ = AlignedList(frame, "lstTask", 38);
    // Filled before itemChanged is connected below, so these changes do not run the handler.
    AddLines(lstTask_, TaskCount, true);
    Command6_ = makeButton("Command6", QStringLiteral("任务详情"));
    cmdTaskAll_ = makeButton("cmdTaskAll", QStringLiteral("全部选择"));
    Command7_ = makeButton("Command7", QStringLiteral("任务设置"));
    Command7_->setToolTip(QStringLiteral("把上面的勾选设置给所有勾选的帐号"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command6_);
    buttons->addWidget(cmdTaskAll_);
    buttons->addWidget(Command7_);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(lstTask_, 1);
    layout->addLayout(buttons);

    connect(lstTask_, &QListWidget::itemChanged, this, [this] {
        if (fillingLists_)
            return;
        // The button offers to clear only while every task is ticked; a single unticked one turns
        // it back to selecting all.
        bool all = true;
        for (int k = 0; k < lstTask_->count(); ++k)
            all = all && lstTask_->item(k)->checkState() == Qt::Checked;
        cmdTaskAll_->setText(all ? QStringLiteral("全部清除") : QStringLiteral("全部选择"));
    });
    connect(Command6_, &QPushButton::clicked, this, [this] { ShowTaskDetails(p_, lstTask_->currentRow()); });
    connect(cmdTaskAll_, &QPushButton::clicked, this, &frmMain::cmdTaskAllClicked);
    connect(Command7_, &QPushButton::clicked, this, &frmMain::command7Clicked);
    return frame;
}

QGroupBox* frmMain::buildStatusFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("状态信息"), this);
    Frame1_[4] = frame;
    lstType_ = AlignedList(frame, "lstType", 34);
    // The status lines are for reading only, so they take neither selection nor focus.
    lstType_->setSelectionMode(QAbstractItemView::NoSelection);
    lstType_->setFocusPolicy(Qt::NoFocus);
    AddLines(lstType_, StatusLineCount, false);
    lstType_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Fixes the height that AddLines worked out, so all lines show and the layout cannot stretch
    // the list.
    lstType_->setFixedHeight(lstType_->minimumHeight());
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(lstType_);
    return frame;
}

QGroupBox* frmMain::buildSettingsFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("当前城池设置"), this);
    Frame1_[5] = frame;
    auto* grid = new QGridLayout(frame);
    // Fills row by row: entry 3, Other, lands in row 1, column 1.
    for (size_t k = 0; k < SettingsDialogs.size(); ++k)
        grid->addWidget(dialogs_[Index(SettingsDialogs[k])].button, static_cast<int>(k / 2), static_cast<int>(k % 2));
    return frame;
}

QGroupBox* frmMain::buildPlayFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("挂机"), this);
    Frame1_[3] = frame;
    cmdStart_ = makeButton("cmdStart", StartCaption);
    // Half as high again as usual: a hint of 24 gives 36.
    cmdStart_->setMinimumHeight(cmdStart_->sizeHint().height() * 3 / 2);
    QFont bold = cmdStart_->font();
    bold.setBold(true);
    cmdStart_->setFont(bold);
    Command10_ = makeButton("Command10", QStringLiteral("挂机日志"));
    auto* layout = new QHBoxLayout(frame);
    layout->addWidget(cmdStart_, 2);
    layout->addWidget(Command10_, 1);
    connect(cmdStart_, &QPushButton::clicked, this, &frmMain::cmdStartClicked);
    connect(Command10_, &QPushButton::clicked, this, &frmMain::command10Clicked);
    return frame;
}

// Plugs in the function that opens a dialog. Giving an empty one takes the dialog away again: the
// waiting tool tip returns and updateButtons disables the button. The controls must have been
// built before.
void frmMain::setDialog(Dialog which, std::function<void()> open)
{
    DialogButton& d = dialogs_[Index(which)];
    d.open = std::move(open);
    d.button->setToolTip(d.open ? QString() : QString::fromUtf8(Dialogs[Index(which)].pendingTip));
    updateButtons();
}

// Every button's Enabled state follows from play, the role count and the selection.
void frmMain::updateButtons()
{
    const bool running = p_.Running;
    const bool hasRoles = p_.RoleCount != 0;
    const bool selected = p_.SelectedRole > 0;
    // Stays enabled during play whatever the role count, so that play can always be stopped.
    cmdStart_->setEnabled(hasRoles || running);
    // Goes by the role count alone, so the settings buttons work without a selected role; Change
    // and delete below need one.
    EnableSettingsButtons(!running && hasRoles);
    Command7_->setEnabled(!running);
    cmdDelPlayer_->setEnabled(!running && selected);
    dialogs_[Index(Dialog::Add)].button->setEnabled(!running && p_.RoleCount < p_.capacity
                                                    && dialogs_[Index(Dialog::Add)].open);
    dialogs_[Index(Dialog::Change)].button->setEnabled(!running && selected && dialogs_[Index(Dialog::Change)].open);
}

void frmMain::EnableSettingsButtons(bool enabled)
{
    // Passing true does not enable a button whose dialog has not been set.
    for (Dialog d : SettingsDialogs)
        dialogs_[Index(d)].button->setEnabled(enabled && dialogs_[Index(d)].open);
}

// The buttons that change roles or settings wait until play has stopped and the last tick
// has finished.
bool frmMain::playStopped() { return cmdStart_->text() == StartCaption && p_.SchedulerIdle; }

void frmMain::runDialog(Dialog which)
{
    const DialogInfo& info = Dialogs[Index(which)];
    // The buttons become enabled as soon as stop is pressed, while a tick may still be running;
    // this check covers that gap. Silent refuses without a message, and None skips the check.
    if (info.guard != Guard::None && !playStopped()) {
        if (info.guard == Guard::WithMessage)
            message(WaitMessage);
        return;
    }
    // Checked again at the click, in case the role count has changed since the button was last
    // updated.
    if (which == Dialog::Add && p_.RoleCount >= p_.capacity) {
        message(QStringLiteral("已达到帐号上限，不能再新增了。"));
        return;
    }
    // A copy, so the function stays alive while it runs even if setDialog replaces the stored one
    // meanwhile.
    const std::function<void()> open = dialogs_[Index(which)].open;
    if (!open)
        return;
    open();
    // The dialog's outcome is not known here, so the list is refreshed even when the user
    // cancelled.
    if (which == Dialog::Add || which == Dialog::Change) {
        RefrashTv();
        rolesChanged();
    }
}

// Ends each action that may have altered the roles: it sets the buttons again and tells the user
// if the settings file could not be written.
void frmMain::rolesChanged()
{
    updateButtons();
    if (p_.settings.lastWriteFailed())
        message(QStringLiteral("无法写入设置文件：") + QDir::toNativeSeparators(p_.settingsPath()));
}

// One button both starts and stops play. The caption is read first and decides the direction, so
// it has to be changed last, after Running, the buttons and the timer have followed it.
void frmMain::cmdStartClicked()
{
    const QString caption = cmdStart_->text();
    if (writeLog)
        writeLog(0, caption);
    p_.Running = caption == StartCaption;
    updateButtons();
    if (p_.Running) {
        NotePlayStarted(p_);
        Timer1_->start();
        cmdStart_->setText(StopCaption);
    } else {
        NotePlayStopped(p_);
        // Stopping the timer prevents further ticks but does not end one already under way, which
        // is why playStopped() also looks at SchedulerIdle.
        Timer1_->stop();
        cmdStart_->setText(StartCaption);
        lblInfo_[3]->setText(QStringLiteral("0"));
    }
}

// Goes through the button's handler only while play is running, so it can stop play but never
// start it; startPlay covers the other direction.
void frmMain::pressStart()
{
    if (p_.Running)
        cmdStartClicked();
}

void frmMain::startPlay()
{
    // The button is disabled when there are no roles, so in that case nothing starts.
    if (!p_.Running && cmdStart_->isEnabled())
        cmdStartClicked();
}

void frmMain::cmdDelPlayerClicked()
{
    if (!playStopped()) {
        message(WaitMessage);
        return;
    }
    const int i = p_.SelectedRole;
    if (i < 1 || i > p_.RoleCount)
        return;
    // Refers to the stored record, so it is used only for the question and not after RemoveRole.
    const RoleRecord& r = p_.role(i);
    if (!confirm(QStringLiteral("确定删除帐号：  【") + r.GameCop + QLatin1Char('-') + r.GameServer
                 + QStringLiteral("】 ") + r.GamePlayerName + QStringLiteral("  吗？")))
        return;
    RemoveRole(p_, i);
    {
        // The list loses its highlight with the line, and the refresh highlights the first.
        const QScopedValueRollback<bool> filling(fillingLists_, true);
        // takeItem hands the item over to the caller, hence the delete. Roles count from 1 and
        // rows from 0, so role 3 is row 2. fillingLists_ keeps the selection handler from running
        // while list and roles are being brought into line.
        delete TV_->takeItem(i - 1);
        TV_->setCurrentRow(-1);
    }
    RefrashTv();
    rolesChanged();
}

void frmMain::command9Clicked()
{
    const int i = p_.SelectedRole;
    if (i < 1 || i > p_.RoleCount)
        return;
    // The browser setting is judged before the address, so with both wrong the user hears about
    // the browser first.
    const BrowserLaunch launch = ChooseBrowserLaunch(p_.BrowserPath);
    const QString badBrowser = QStringLiteral("浏览器地址设置不正确，请到其他设置中进行设置后，再点此按钮");
    if (launch == BrowserLaunch::MissingProgram) {
        message(badBrowser);
        return;
    }
    const QString url = p_.role(i).GameUrl.trimmed();
    if (!IsWebAddress(url)) {
        message(QStringLiteral("当前帐号没有可以打开的游戏网址"));
        return;
    }
    // A program that was found may still fail to start, and the same message is shown then.
    if (!OpenInBrowser(launch, p_.BrowserPath, url))
        message(badBrowser);
}

void frmMain::command10Clicked()
{
    // Follows the flag rather than visibility, so a log window that is open but hidden along with
    // this one counts as open.
    if (p_.LogWindowOpen)
        logWindow_->closeWindow();
    else
        logWindow_->openWindow(*this);
}
