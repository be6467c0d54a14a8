/*
 * Drives the main window through its named widgets and checks that lists, buttons, program state
 * and settings file agree. Roles are added before the window is opened, because start-up fills the
 * lists from them. The test window records messages and questions and answers the latter itself,
 * so no dialog blocks. Two flags matter throughout: Running says that play is on, while
 * SchedulerIdle says that no tick is under way; between the two lies a time when play is stopped
 * but actions still have to wait.
 */
#include "UiTest.h"

#include "ground/Dates.h"
#include "social/WarReports.h"
#include "window/main/frmLog.h"

#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>

namespace {
// Shown when play has been stopped but SchedulerIdle is still false.
const QString WaitMessage = QStringLiteral("还未真正停止挂机，请稍等几秒钟！");
// The buttons that open a role's settings; with no role there is nothing to set, so they are
// greyed.
const char* const SettingsButtons[] = {"Command1", "Command2", "Command3", "Command4", "Command5", "Command12"};

// Finds the start entry by its place, third of five. Another number of entries gives nullptr, so a
// changed menu shows up as a failed assertion and not as the wrong entry being used.
QAction* StartAction(QMenu* menu)
{
    const QList<QAction*> actions = menu->actions();
    return actions.size() == 5 ? actions[2] : nullptr;
}
}

TEST_F(MainWindowTest, StartsWithAnEmptySettingsFile)
{
    TestWindow& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quillmoor 【版本：%1.%2.%3】")
                                   .arg(QUILLMOOR_VERSION_MAJOR)
                                   .arg(QUILLMOOR_VERSION_MINOR)
                                   .arg(QUILLMOOR_VERSION_PATCH));
    EXPECT_EQ(t.p.RoleCount, 0);
    EXPECT_EQ(find<QListWidget>("TV").count(), 0);
    EXPECT_EQ(find<QGroupBox>("Frame1_1").title(), QStringLiteral("角色信息： (0/255)"));
    EXPECT_EQ(t.p.SelectedRole, 0);
    EXPECT_FALSE(find<QPushButton>("cmdStart").isEnabled());
    for (const char* button : SettingsButtons)
        EXPECT_FALSE(find<QPushButton>(button).isEnabled()) << button;
    EXPECT_TRUE(QDir(t.p.dataDir()).exists());
    EXPECT_TRUE(t.p.SchedulerIdle);
    // The cycle starts at role 1 even though there is no role yet.
    EXPECT_EQ(t.p.CycleRole, 1);

    // The log window is open, directly below the main window.
    frmLog& log = w.logWindow();
    EXPECT_TRUE(t.p.LogWindowOpen);
    EXPECT_TRUE(log.isVisible());
    const QRect main = w.frameGeometry();
    // The row at top plus height is the first one below the window's frame.
    EXPECT_EQ(log.pos(), QPoint(main.left(), main.top() + main.height()));
    EXPECT_TRUE(w.messages.isEmpty());
}

TEST_F(MainWindowTest, StartUpTicksEveryRoleAndSelectsTheFirst)
{
    addRole(QStringLiteral("S12"), QStringLiteral("张三"), QStringLiteral("101"));
    // The digits before the V are the ticks of the tasks; the 3 behind it is a marker that appears
    // in the role's line.
    addRole(QStringLiteral("S7"), QStringLiteral("李四"), QStringLiteral("111111111111111111111V3"));
    TestWindow& w = open();
    EXPECT_EQ(lines("TV"), (QStringList{QStringLiteral("1  【S12】  张三(魏)"), QStringLiteral("2  【S7】 3 李四(魏)")}));
    EXPECT_EQ(ticks("TV"), (std::vector<bool>{true, true}));
    // Roles are numbered from 1 and list rows from 0, so row 0 goes with RoleTicked[1].
    EXPECT_TRUE(t.p.RoleTicked[1] && t.p.RoleTicked[2] && !t.p.RoleTicked[3]);
    EXPECT_EQ(t.p.SelectedRole, 1);
    EXPECT_EQ(find<QGroupBox>("Frame1_1").title(), QStringLiteral("角色信息： (2/255)"));
    // The button offers what a click would do: with every role ticked it clears them.
    EXPECT_EQ(find<QPushButton>("Command8").text(), QStringLiteral("全清"));
    EXPECT_TRUE(find<QPushButton>("cmdStart").isEnabled());
    EXPECT_EQ(find<QLabel>("lblInfo0").text(), QStringLiteral("1 【S12】 张三"));

    // TaskList "101": tasks 0 and 2 ticked, no others.
    std::vector<bool> expected(21, false);
    // A TaskList shorter than the 21 tasks leaves the rest unticked.
    expected[0] = expected[2] = true;
    EXPECT_EQ(ticks("lstTask"), expected);
    EXPECT_EQ(lines("lstTask")[0], QStringLiteral("收资源          "));
    EXPECT_EQ(find<QPushButton>("cmdTaskAll").text(), QStringLiteral("全部选择"));

    // The other role's list is all ticked; its marker digit is no task.
    find<QListWidget>("TV").setCurrentRow(1);
    // Moving the highlight selects the role, row 1 being role 2, and the task list follows.
    EXPECT_EQ(t.p.SelectedRole, 2);
    EXPECT_EQ(ticks("lstTask"), std::vector<bool>(21, true));
    EXPECT_EQ(find<QPushButton>("cmdTaskAll").text(), QStringLiteral("全部清除"));
    (void)w;
}

TEST_F(MainWindowTest, RemovingTheLastRoleEmptiesTheListAndTheFile)
{
    addRole(QStringLiteral("S12"), QStringLiteral("张三"), QStringLiteral("101"));
    TestWindow& w = open();
    // This is the reply the window gives to its next question, here a refusal.
    w.answer = false;
    find<QPushButton>("cmdDelPlayer").click();
    EXPECT_EQ(w.questions, QStringList{QStringLiteral("确定删除帐号：  【官方-S12】 张三  吗？")});
    EXPECT_EQ(t.p.RoleCount, 1);   // cancelled

    w.answer = true;
    find<QPushButton>("cmdDelPlayer").click();
    EXPECT_EQ(t.p.RoleCount, 0);
    EXPECT_EQ(find<QListWidget>("TV").count(), 0);
    EXPECT_EQ(t.p.SelectedRole, 0);
    EXPECT_FALSE(find<QPushButton>("cmdStart").isEnabled());
    EXPECT_FALSE(find<QPushButton>("cmdDelPlayer").isEnabled());
    EXPECT_EQ(find<QGroupBox>("Frame1_1").title(), QStringLiteral("角色信息： (0/255)"));
    // The 21 lines remain, but with no text and no tick, as there is no role left to describe.
    EXPECT_EQ(lines("lstTask"), QStringList(21, QString()));   // nothing of the removed role stays
    EXPECT_EQ(ticks("lstTask"), std::vector<bool>(21, false));
    EXPECT_EQ(find<QLabel>("lblInfo0").text(), QStringLiteral("无"));
    // Reading the settings again from the file proves that the removal was saved and not just made
    // in memory.
    t.reload();
    EXPECT_EQ(t.p.RoleCount, 0);
    EXPECT_FALSE(t.p.settings.hasSection(RoleSection(1)));
    EXPECT_TRUE(w.messages.isEmpty());
}

TEST_F(MainWindowTest, RemovingAMiddleRoleKeepsTheOthersAndTheirTicks)
{
    addRole(QStringLiteral("S1"), QStringLiteral("一"));
    addRole(QStringLiteral("S2"), QStringLiteral("二"));
    addRole(QStringLiteral("S3"), QStringLiteral("三"));
    TestWindow& w = open();
    find<QListWidget>("TV").item(2)->setCheckState(Qt::Unchecked);
    // Changing a tick in the list writes through to the program at once, and the button's text
    // turns to selecting all.
    EXPECT_FALSE(t.p.RoleTicked[3]);
    EXPECT_EQ(find<QPushButton>("Command8").text(), QStringLiteral("全选"));
    find<QListWidget>("TV").setCurrentRow(1);
    find<QPushButton>("cmdDelPlayer").click();
    // The third role moves up to place 2 and is numbered afresh.
    EXPECT_EQ(lines("TV"), (QStringList{QStringLiteral("1  【S1】  一(魏)"), QStringLiteral("2  【S3】  三(魏)")}));
    // The tick moves with its role: the third was unticked and is still so at place 2. Ticks kept
    // by number would have given it the tick of the removed role.
    EXPECT_EQ(ticks("TV"), (std::vector<bool>{true, false}));
    EXPECT_TRUE(t.p.RoleTicked[1] && !t.p.RoleTicked[2]);
    EXPECT_EQ(t.p.SelectedRole, 1);
    (void)w;
}

TEST_F(MainWindowTest, DeletePressedWhileATickIsFinishingWaits)
{
    addRole(QStringLiteral("S12"), QStringLiteral("张三"));
    TestWindow& w = open();
    auto& start = find<QPushButton>("cmdStart");
    start.click();
    EXPECT_TRUE(t.p.Running);
    EXPECT_EQ(start.text(), QStringLiteral("停止挂机"));
    // Removing and copying are greyed during play, since both change roles that play is working
    // through.
    EXPECT_FALSE(find<QPushButton>("cmdDelPlayer").isEnabled());
    EXPECT_FALSE(find<QPushButton>("Command7").isEnabled());

    // The flag is lowered by hand to hold the window in the state between the stop and the end of
    // the last tick.
    t.p.SchedulerIdle = false;   // a tick is still running when play is stopped
    start.click();
    EXPECT_FALSE(t.p.Running);
    EXPECT_EQ(start.text(), QStringLiteral("开始挂机"));
    EXPECT_EQ(find<QLabel>("lblInfo3").text(), QStringLiteral("0"));
    // The button is enabled again as Running is false, so the click itself has to look at
    // SchedulerIdle.
    find<QPushButton>("cmdDelPlayer").click();
    EXPECT_EQ(w.messages, QStringList{WaitMessage});
    // The refusal comes before the question, so the user is not asked about something that cannot
    // be done yet.
    EXPECT_TRUE(w.questions.isEmpty());
    EXPECT_EQ(t.p.RoleCount, 1);

    t.p.SchedulerIdle = true;
    // The reply is not set in this test; the role's removal shows that the window says yes by
    // default.
    find<QPushButton>("cmdDelPlayer").click();
    EXPECT_EQ(t.p.RoleCount, 0);
}

TEST_F(MainWindowTest, StartAndStopAreLoggedAndRunTheSchedulerTimer)
{
    addRole(QStringLiteral("S12"), QStringLiteral("张三"));
    TestWindow& w = open();
    QStringList logged;
    // These two hooks take the place of the real log and the real tick, so the calls can be
    // recorded and counted.
    w.writeLog = [&logged](quint8 role, const QString& text) { logged << QStringLiteral("%1 %2").arg(role).arg(text); };
    int ticks = 0;
    w.schedulerTick = [&ticks] { ++ticks; };
    find<QPushButton>("cmdStart").click();
    w.pressStart();   // the scheduler stops play this way when no role is ticked
    EXPECT_EQ(logged, (QStringList{QStringLiteral("0 开始挂机"), QStringLiteral("0 停止挂机")}));
    EXPECT_FALSE(t.p.Running);
    // No events are handled between start and stop, so the timer has had no chance to fire, and
    // starting must not run a tick by itself.
    EXPECT_EQ(ticks, 0);

    // Stopped by hand while a tick was still running: the tick's own stop at its end must not
    // start play again.
    w.pressStart();
    // pressStart() stops running play but does nothing when play is already stopped; it is not a
    // toggle like the button.
    EXPECT_FALSE(t.p.Running);
    EXPECT_EQ(find<QPushButton>("cmdStart").text(), QStringLiteral("开始挂机"));
    EXPECT_EQ(logged.size(), 2);

    w.startPlay();   // the demo's automatic start
    EXPECT_TRUE(t.p.Running);
    // Starting while play is on changes nothing: the count of log lines below is 3, the two from
    // before and one from the first startPlay().
    w.startPlay();
    EXPECT_TRUE(t.p.Running);
    EXPECT_EQ(logged.last(), QStringLiteral("0 开始挂机"));
    EXPECT_EQ(logged.size(), 3);
}

// A click or a key released on the highlighted role shows its task list afresh (the due times
// move on while the same role stays highlighted).
TEST_F(MainWindowTest, AReleaseOnTheHighlightedRoleRefreshesItsTasks)
{
    addRole(QStringLiteral("S12"), QStringLiteral("张三"), QStringLiteral("1"));
    open();
    auto& roles = find<QListWidget>("TV");
    // The position is taken inside the line of the first role, in the coordinates of the viewport.
    const QPoint onLine = roles.visualItemRect(roles.item(0)).center();
    QMouseEvent release(QEvent::MouseButtonRelease, onLine, roles.viewport()->mapToGlobal(onLine), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QKeyEvent keyUp(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    // Mouse events arrive at the list's viewport and key events at the list itself, so each event
    // is paired with its own target.
    struct Case {
        QWidget* target;
        QEvent* event;
    } cases[] = {{roles.viewport(), &release}, {&roles, &keyUp}};
    for (const Case& c : cases) {
        const QString before = lines("lstTask")[0];
        // A due time a minute in the past marks the task with a star, but the line shows it only
        // after being built anew.
        t.p.role(1).FarmDue = t.clock.now() - OneMinute;
        // sendEvent() delivers at once and does not take ownership, so the events can live on the
        // stack and be sent again.
        QCoreApplication::sendEvent(c.target, c.event);
        EXPECT_NE(lines("lstTask")[0], before);
        EXPECT_TRUE(lines("lstTask")[0].endsWith(QStringLiteral("★")));
        // A due time of 0 is no due time, so the line returns to its plain form and the next case
        // starts from the same text.
        t.p.role(1).FarmDue = 0;
        QCoreApplication::sendEvent(c.target, c.event);
        EXPECT_EQ(lines("lstTask")[0], QStringLiteral("收资源          "));
    }
}

TEST_F(MainWindowTest, TaskCopyWithNoRoleTickedWritesNothing)
{
    addRole(QStringLiteral("S1"), QStringLiteral("一"), QStringLiteral("0V1"));
    addRole(QStringLiteral("S2"), QStringLiteral("二"), QStringLiteral("1"));
    TestWindow& w = open();
    // All roles are ticked at start-up, so the button clears them.
    find<QPushButton>("Command8").click();   // untick every role
    EXPECT_EQ(ticks("TV"), (std::vector<bool>{false, false}));
    EXPECT_EQ(find<QPushButton>("Command8").text(), QStringLiteral("全选"));
    // The shown ticks now differ from both stored lists, so a wrong copy would be noticed in the
    // file.
    find<QPushButton>("cmdTaskAll").click();
    find<QPushButton>("Command7").click();
    // The names of the ticked roles come before the line break; here there are none. The question
    // is still asked, and a yes to it copies to nobody.
    EXPECT_EQ(w.questions, QStringList{QStringLiteral("\r\n确定将当前选中的帐号，任务列表全部设置成一样的吗？")});
    t.reload();
    EXPECT_EQ(t.p.role(1).TaskList, QStringLiteral("0V1"));
    EXPECT_EQ(t.p.role(2).TaskList, QStringLiteral("1"));
}

TEST_F(MainWindowTest, TaskCopyGivesTheTicksToEveryTickedRole)
{
    addRole(QStringLiteral("S1"), QStringLiteral("一"), QStringLiteral("0V1"));
    addRole(QStringLiteral("S2"), QStringLiteral("二"), QStringLiteral("1"));
    addRole(QStringLiteral("S3"), QStringLiteral("三"), QStringLiteral("01"));
    TestWindow& w = open();
    // Role 2 is left out of the copy, between two roles that take part.
    find<QListWidget>("TV").item(1)->setCheckState(Qt::Unchecked);
    auto& all = find<QPushButton>("cmdTaskAll");
    all.click();
    EXPECT_EQ(all.text(), QStringLiteral("全部清除"));
    EXPECT_EQ(ticks("lstTask"), std::vector<bool>(21, true));
    // One task less than all is enough to turn the button back to selecting all.
    find<QListWidget>("lstTask").item(20)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(all.text(), QStringLiteral("全部选择"));
    w.answer = false;
    find<QPushButton>("Command7").click();
    EXPECT_EQ(t.p.role(1).TaskList, QStringLiteral("0V1"));   // cancelled
    w.answer = true;
    find<QPushButton>("Command7").click();
    // The question names the ticked roles, 1 and 3, and not the highlighted one alone.
    EXPECT_EQ(w.questions.last(), QStringLiteral("一 , 三\r\n确定将当前选中的帐号，任务列表全部设置成一样的吗？"));
    // Twenty ticked tasks and the last one cleared. Both copied lists become exactly this: role 1
    // loses its V marker, and role 3's two digits grow to 21.
    const QString copied = QString(20, QLatin1Char('1')) + QLatin1Char('0');
    t.reload();
    EXPECT_EQ(t.p.role(1).TaskList, copied);
    EXPECT_EQ(t.p.role(2).TaskList, QStringLiteral("1"));
    EXPECT_EQ(t.p.role(3).TaskList, copied);
}

TEST_F(MainWindowTest, TrayMenuFollowsTheStartButton)
{
    TestWindow& w = open();
    QAction* start = StartAction(w.TrayMenu());
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(w.TrayMenu()->actions()[0]->text(), QStringLiteral("打开主面板"));
    EXPECT_EQ(w.TrayMenu()->actions()[4]->text(), QStringLiteral("退出游戏"));
    EXPECT_EQ(start->text(), QStringLiteral("开始挂机"));
    EXPECT_FALSE(start->isEnabled());   // no roles: greyed like the button
    // Closing the window ends its tray menu too, so the pointer to the start entry is no longer
    // valid and is fetched again from the second window.
    window.reset();

    addRole(QStringLiteral("S12"), QStringLiteral("张三"));
    TestWindow& w2 = open();
    find<QPushButton>("cmdStart").click();
    start = StartAction(w2.TrayMenu());
    EXPECT_EQ(start->text(), QStringLiteral("停止挂机"));
    EXPECT_TRUE(start->isEnabled());
    // The entry goes the same way as the button, so state, button text and menu text change
    // together.
    start->trigger();   // stops play like the button
    EXPECT_FALSE(t.p.Running);
    EXPECT_EQ(find<QPushButton>("cmdStart").text(), QStringLiteral("开始挂机"));
    EXPECT_EQ(StartAction(w2.TrayMenu())->text(), QStringLiteral("开始挂机"));
}

TEST_F(MainWindowTest, DialogButtonsWaitForPlayToStop)
{
    addRole(QStringLiteral("S12"), QStringLiteral("张三"));
    TestWindow& w = open();
    auto& building = find<QPushButton>("Command1");
    auto& tools = find<QPushButton>("Command5");
    auto& add = find<QPushButton>("cmdReg");
    // A button is enabled once a dialog has been set for it; until then the add button explains
    // itself in a tool tip.
    EXPECT_FALSE(building.isEnabled());   // no dialog yet
    EXPECT_FALSE(add.isEnabled());
    EXPECT_FALSE(add.toolTip().isEmpty());
    QStringList opened;
    w.setDialog(frmMain::Dialog::Building, [&opened] { opened << QStringLiteral("building"); });
    w.setDialog(frmMain::Dialog::Tools, [&opened] { opened << QStringLiteral("tools"); });
    w.setDialog(frmMain::Dialog::Add, [&] {
        opened << QStringLiteral("add");
        // Roles are numbered from 1, so the raised count is also the number of the new role.
        const int n = ++t.p.RoleCount;
        t.p.role(n).GameServer = QStringLiteral("S9");
        t.p.role(n).GamePlayerName = QStringLiteral("新");
    });
    EXPECT_TRUE(building.isEnabled());
    EXPECT_TRUE(add.toolTip().isEmpty());
    // Setting some dialogs leaves the others as they were: this button has none and stays greyed.
    EXPECT_FALSE(find<QPushButton>("Command2").isEnabled());

    find<QPushButton>("cmdStart").click();
    EXPECT_FALSE(building.isEnabled());
    EXPECT_FALSE(add.isEnabled());
    // With the tick still under way the buttons are enabled after the stop, but a click must not
    // open anything.
    t.p.SchedulerIdle = false;
    find<QPushButton>("cmdStart").click();
    building.click();
    tools.click();
    add.click();
    EXPECT_EQ(w.messages, (QStringList{WaitMessage, WaitMessage}));   // the tools button says nothing
    EXPECT_TRUE(opened.isEmpty());

    t.p.SchedulerIdle = true;
    building.click();
    tools.click();
    add.click();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("building"), QStringLiteral("tools"), QStringLiteral("add")}));
    // The dialog added its role to the program alone; the window fills its list again once the
    // dialog returns.
    EXPECT_EQ(find<QListWidget>("TV").count(), 2);   // the role list follows the dialog

    // Two roles exist now, so a capacity of 2 is just reached and the next addition is refused
    // before the dialog opens.
    t.p.capacity = 2;
    add.click();
    EXPECT_EQ(w.messages.last(), QStringLiteral("已达到帐号上限，不能再新增了。"));
}

TEST_F(MainWindowTest, BrowserButtonRefusesAMissingProgram)
{
    addRole(QStringLiteral("S12"), QStringLiteral("张三"));
    TestWindow& w = open();
    // The path lies in the test's own folder, where no such file exists, so nothing can be
    // launched.
    t.p.BrowserPath = QDir(t.dir()).filePath(QStringLiteral("no-browser"));
    find<QPushButton>("Command9").click();
    EXPECT_EQ(w.messages, QStringList{QStringLiteral("浏览器地址设置不正确，请到其他设置中进行设置后，再点此按钮")});
}

TEST_F(MainWindowTest, HostCallsReachTheLists)
{
    addRole(QStringLiteral("S1"), QStringLiteral("一"));
    addRole(QStringLiteral("S2"), QStringLiteral("二"));
    TestWindow& w = open();
    // The calls go through the Host interface, the way the rest of the program reaches the window.
    Host& host = w;
    // The interface counts roles from 1. The change has to show in three places: the answer of the
    // host, the program's flags and the second row of the list.
    host.setRoleTicked(2, false);
    EXPECT_FALSE(host.isRoleTicked(2));
    EXPECT_FALSE(t.p.RoleTicked[2]);
    EXPECT_EQ(ticks("TV"), (std::vector<bool>{true, false}));

    t.p.role(1).FarmDue = t.clock.now() - OneMinute;
    t.p.role(1).money = 1500;
    // Values set directly in the program do not show by themselves; this call rebuilds both lists
    // for the selected role, role 1.
    host.refreshTaskView();
    EXPECT_TRUE(lines("lstTask")[0].endsWith(QStringLiteral("★")));
    // Amounts are grouped by thousands, 1500 being shown as 1,500.
    EXPECT_TRUE(lines("lstType")[0].endsWith(QStringLiteral(" 1,500")));

    host.setFramesEnabled(false);
    EXPECT_FALSE(find<QGroupBox>("Frame1_0").isEnabled());
    EXPECT_FALSE(find<QGroupBox>("Frame1_5").isEnabled());
    // The index is the number at the end of the label's name, so 3 reaches lblInfo3.
    host.setStatusLabel(3, QStringLiteral("42"));
    EXPECT_EQ(find<QLabel>("lblInfo3").text(), QStringLiteral("42"));
}

// The game's notices shown whole share one window, however many arrive while nobody looks.
TEST_F(MainWindowTest, NoticesOfTheGameShareOneWindow)
{
    addRole(QStringLiteral("S1"), QStringLiteral("一"));
    TestWindow& w = open();
    DescribeWarReport(t.p, 1, QStringLiteral(R"({"junqingType":42,"block":{"n":1}})"), QString());
    DescribeWarReport(t.p, 1, QStringLiteral(R"({"junqingType":43,"block":{"n":2}})"), QString());
    const QList<QPlainTextEdit*> viewers = w.findChildren<QPlainTextEdit*>(QStringLiteral("noticeViewer"));
    // The second notice must find the viewer of the first and add to it; a window for each would
    // pile up during unattended play.
    ASSERT_EQ(viewers.size(), 1);
    EXPECT_TRUE(viewers[0]->isVisible());
    EXPECT_TRUE(viewers[0]->toPlainText().contains(QStringLiteral(R"("n":1)")));
    EXPECT_TRUE(viewers[0]->toPlainText().contains(QStringLiteral(R"("n":2)")));
    // Notices have a viewer of their own, apart from the one that shows the daily log.
    EXPECT_TRUE(w.findChildren<QPlainTextEdit*>(QStringLiteral("reportViewer")).isEmpty());
}

// A question before something that cannot be undone preselects Cancel: a reflex Enter keeps
// things as they are. Other questions preselect OK.
TEST_F(MainWindowTest, AQuestionBeforeSomethingLastingPreselectsCancel)
{
    // This local name hides the fixture's member of the same name and refers to the same window.
    TestWindow& window = open();
    for (const bool lasting : {true, false}) {
        SCOPED_TRACE(lasting);
        QMessageBox::StandardButton preset = QMessageBox::NoButton;
        // The timer has to be set before the question is asked, because the question blocks. It
        // then fires inside the dialog's own event loop, where the box is the active modal widget.
        QTimer::singleShot(0, [&preset] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // The preselected button is read before the box is closed, as the box may be gone once
            // the question returns.
            preset = box->standardButton(box->defaultButton());
            box->done(QMessageBox::Cancel);
        });
        const QString question = QStringLiteral("确定需要丢弃吗？");
        // The qualified name calls the real question of frmMain; the test window's own version
        // would answer without showing a box. Closing with Cancel makes both kinds return false.
        EXPECT_FALSE(lasting ? window.frmMain::confirmDestructive(question) : window.frmMain::confirm(question));
        EXPECT_EQ(preset, lasting ? QMessageBox::Cancel : QMessageBox::Ok);
    }
}
