// The military and item dialogs driven as a user drives them, against the simulated world.
#include "support/ArmyAtHome.h"
#include "support/GameWorld.h"
#include "support/UiApp.h"

#include "economy/BackpackView.h"
#include "military/QueueForm.h"
#include "military/QueueRules.h"
#include "play/Scheduler.h"
#include "program/Settings.h"
#include "window/economy/frmAutoUse.h"
#include "window/economy/frmBeibao.h"
#include "window/military/frmJunshi.h"
#include "window/military/frmWj.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cmath>
#include <functional>
#include <utility>

namespace {

// Runs `user` on the modal dialog the next click opens.
void OnNextDialog(const std::function<void(QDialog&)>& user)
{
    // Call this before the click. A modal dialog runs its own event loop inside the click, and the
    // zero timer fires there. `user` must close the dialog, or the click doesn't return; until
    // then the caller's locals stay alive, so capturing them by reference works.
    QTimer::singleShot(0, [user] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // ASSERT_NE leaves the lambda at once, so `user` is not called with a null dialog.
        ASSERT_NE(dialog, nullptr);
        user(*dialog);
    });
}

// The constructor prepares the army and opens the military settings once, then clears the records,
// so the requests of that setup don't show up in a test's counts.
struct MilitaryDialogs : ::testing::Test {
    MilitaryDialogs()
    {
        UiTestApp();
        ArmyAtHomeWithBandits(w);
        w.p.SelectedRole = GameWorld::R;
        OpenJunshi(w.p, GameWorld::R);
        w.clearRecords();
    }
    template <typename T>
    T& find(QDialog& d, const char* name) { return Control<T>(d, name); }

    GameWorld w;
};

// The user adds a 普通土匪 entry for 关平 and 廖化 and saves the list; the next scheduler
// visit of the role runs it.
TEST_F(MilitaryDialogs, AnEntryBuiltInTheDialogsRunsAtTheNextSchedulerVisit)
{
    frmJunshi junshi(w.p, GameWorld::R);
    EXPECT_TRUE(junshi.windowTitle().startsWith(QStringLiteral("军事设置 【 官府等级：")));
    // Set inside the callback. Expectations in there say nothing if the dialog never opens, so the
    // test checks this flag after the click.
    bool officerShown = false;
    OnNextDialog([&](QDialog& officer) {
        officerShown = true;
        EXPECT_EQ(officer.objectName(), QStringLiteral("frmOfficer"));
        auto& generals = find<QListWidget>(officer, "lstWj");
        ASSERT_EQ(generals.count(), 5);
        EXPECT_TRUE(generals.item(0)->text().startsWith(QStringLiteral("关平")));
        generals.item(0)->setSelected(true);
        generals.item(1)->setSelected(true);
        // The chosen type decides which inputs show: for this one the target list and the start
        // time are hidden and Text5 appears. The 80 typed into Text5 and the 3 in txtTimes both
        // turn up in the saved definition.
        find<QRadioButton>(officer, "optType1").click();   // 普通土匪
        EXPECT_FALSE(find<QListWidget>(officer, "lstTarget").isVisibleTo(&officer));
        EXPECT_TRUE(find<QLineEdit>(officer, "Text5").isVisibleTo(&officer));
        EXPECT_FALSE(find<QLineEdit>(officer, "txtStart").isVisibleTo(&officer));
        EXPECT_EQ(find<QLineEdit>(officer, "txtPb").text(), DefaultTroopText);
        find<QLineEdit>(officer, "Text5").setText(QStringLiteral("80"));
        find<QLineEdit>(officer, "txtTimes").setText(QStringLiteral("3"));
        find<QPushButton>(officer, "Command1").click();
    });
    find<QPushButton>(junshi, "Command1").click();
    ASSERT_TRUE(officerShown);

    auto& rows = find<QListWidget>(junshi, "lstOfficer");
    ASSERT_EQ(rows.count(), 1);
    EXPECT_TRUE(rows.item(0)->text().startsWith(QStringLiteral("普通土匪  关平;廖化"))) << rows.item(0)->text().toStdString();
    find<QPushButton>(junshi, "Command4").click();   // 保存
    EXPECT_EQ(junshi.result(), QDialog::Accepted);

    ASSERT_EQ(w.role.ChuZhengCount, 1);
    const QString definition = w.role.ChuZhengList[0].definition;
    // Commas separate the fields of a definition, so the commas inside the name list and the id
    // list are stored as %2C. The memory copy and the settings file must hold the same text.
    EXPECT_EQ(definition, QStringLiteral("关平%2C廖化,,101%2C102,2,1,2,,80,True,,3,,0,,,,,,DND1D1D1D1,"));
    EXPECT_EQ(ReadIniValue(w.p, RoleSection(GameWorld::R), QStringLiteral("ChuZhengList0"), {}), definition);
    // Saving makes the role due immediately; otherwise the tick below would have no reason to
    // visit it.
    EXPECT_EQ(w.role.ExpeditionDue, w.p.clock->now());

    // Unattended play with only "出征" ticked: the next tick serves the role and fights.
    w.role.TaskList = QStringLiteral("00001");
    // Times are counted in days, so rounding down gives the start of today, and adding 0.5 puts
    // the quiz twelve hours ahead, out of the way of this tick.
    w.role.ServerDayStart = std::floor(w.p.clock->now());
    w.role.QuizStart = w.p.clock->now() + 0.5;
    w.p.RoleTicked[GameWorld::R] = true;
    w.p.Running = true;
    w.tp.clock.advanceMs(500);   // the play timer's next tick
    SchedulerTick(w.p);
    const QStringList battles = w.bodiesWith(QStringLiteral("serverType=battle"));
    ASSERT_EQ(battles.size(), 1) << w.bodies().join(u'\n').toStdString();
    EXPECT_TRUE(battles[0].contains(QStringLiteral("officerIDs=101%2C102")));
    // The run is counted and the due time moves past the present, so the same entry is not fought
    // again straight away.
    EXPECT_EQ(w.role.ChuZhengList[0].runsToday, 1);
    EXPECT_GT(w.role.ExpeditionDue, w.p.clock->now());
}

TEST_F(MilitaryDialogs, TheListButtonsNeedOneRowAndABatchSaveKeepsTheEdits)
{
    const QString bandits = QStringLiteral("关平,,101,2,1,2,,100,True,,1,,0,,,,,,DND1D1D1D1,");
    const QString tower = QStringLiteral("廖化,,102,8,0,0,,100,False,19:00,1,1,0,,,,,,DND1D1D1D1,");
    SaveQueueList(w.p, GameWorld::R, {bandits, tower});
    frmJunshi junshi(w.p, GameWorld::R);
    auto& rows = find<QListWidget>(junshi, "lstOfficer");
    ASSERT_EQ(rows.count(), 2);

    find<QPushButton>(junshi, "Command2").click();
    find<QPushButton>(junshi, "Command6").click();
    EXPECT_EQ(w.tp.host.messages, (QStringList{"请选择需要修改的挂机队列", "请选择挂机队列"}));

    rows.item(0)->setSelected(true);
    find<QPushButton>(junshi, "Command6").click();   // down
    EXPECT_TRUE(rows.item(1)->text().startsWith(QStringLiteral("普通土匪")));
    EXPECT_TRUE(rows.item(1)->isSelected());

    // "修改" of the tower entry, cancelled: the definition stays, the tower options showed.
    rows.clearSelection();
    rows.item(0)->setSelected(true);
    OnNextDialog([&](QDialog& officer) {
        EXPECT_TRUE(find<QRadioButton>(officer, "optType7").isChecked());
        EXPECT_TRUE(find<QLineEdit>(officer, "txtGF").isVisibleTo(&officer));
        EXPECT_EQ(find<QLineEdit>(officer, "txtStart").text(), QStringLiteral("19:00"));
        officer.reject();
    });
    find<QPushButton>(junshi, "Command2").click();
    EXPECT_TRUE(rows.item(0)->text().startsWith(QStringLiteral("修罗塔")));

    find<QPushButton>(junshi, "Command3").click();   // 删除
    ASSERT_EQ(rows.count(), 1);

    // A batch save of a tribute entry (no ticked small account here) goes into other roles: the
    // list stays open with its edits, nothing saved yet.
    junshi.show();
    OnNextDialog([&](QDialog& officer) {
        find<QRadioButton>(officer, "optType13").click();
        auto& targets = find<QListWidget>(officer, "lstTarget");
        ASSERT_GT(targets.count(), 0);
        targets.item(0)->setSelected(true);
        find<QPushButton>(officer, "Command2").click();
    });
    find<QPushButton>(junshi, "Command1").click();
    EXPECT_EQ(w.tp.host.messages.last(), QStringLiteral("已保存到0个帐号"));
    EXPECT_TRUE(junshi.isVisible());
    EXPECT_EQ(rows.count(), 1);
    EXPECT_EQ(w.role.ChuZhengCount, 2);

    // Esc with the edits unsaved asks first; "Cancel" keeps the dialog and its list.
    w.tp.host.confirmAnswer = false;
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&junshi, &esc);
    EXPECT_EQ(w.tp.host.questions, QStringList{UnsavedListQuestion});
    EXPECT_TRUE(junshi.isVisible());
    w.tp.host.confirmAnswer = true;
    QApplication::sendEvent(&junshi, &esc);
    EXPECT_FALSE(junshi.isVisible());
    EXPECT_EQ(w.role.ChuZhengCount, 2);
}

// While a dialog reads from the game its waits let clicks through: its controls are disabled
// meanwhile, so a second mode click or a second "使用" never starts another read.
TEST_F(MilitaryDialogs, DialogsTakeNoClicksWhileTheyReadFromTheGame)
{
    frmJunshi junshi(w.p, GameWorld::R);
    junshi.show();
    OnNextDialog([&](QDialog& officer) {
        auto& generals = find<QListWidget>(officer, "lstWj");
        generals.item(0)->setSelected(true);
        int pumpsWhileBusy = 0;
        w.tp.host.onPump = [&] {
            if (find<QRadioButton>(officer, "optType11").isEnabled())
                return;
            ++pumpsWhileBusy;
            find<QRadioButton>(officer, "optType11").click();   // a second mode, while mode 11's targets load
        };
        find<QRadioButton>(officer, "optType10").click();
        w.tp.host.onPump = nullptr;
        EXPECT_GT(pumpsWhileBusy, 0);
        EXPECT_TRUE(find<QRadioButton>(officer, "optType10").isChecked());
        EXPECT_TRUE(find<QRadioButton>(officer, "optType11").isEnabled());
        officer.reject();
    });
    find<QPushButton>(junshi, "Command1").click();

    // An equipment tool disables the list editor too while it talks to the game.
    auto& add = find<QPushButton>(junshi, "Command1");
    bool addDisabled = false;
    w.tp.host.onPump = [&] { addDisabled = addDisabled || !add.isEnabled(); };
    find<QLineEdit>(junshi, "txtWjList").setText(QStringLiteral("关平,"));
    find<QPushButton>(junshi, "cmdADown").click();
    w.tp.host.onPump = nullptr;
    EXPECT_TRUE(addDisabled);
    EXPECT_TRUE(add.isEnabled());

    // "使用" in the backpack window: a second click while the items are used uses nothing more.
    OnNextDialog([&](QDialog& backpack) {
        auto& items = find<QListWidget>(backpack, "lstBeibao");
        const QList<QListWidgetItem*> boxes = items.findItems(QStringLiteral("【3级木材箱×2"), Qt::MatchStartsWith);
        EXPECT_EQ(boxes.size(), 1);
        for (QListWidgetItem* box : boxes)
            box->setSelected(true);
        auto& use = find<QPushButton>(backpack, "Command1");
        w.clearRecords();
        bool clickedAgain = false;
        w.tp.host.onPump = [&use, &clickedAgain] {
            if (!std::exchange(clickedAgain, true))
                use.click();
        };
        use.click();
        w.tp.host.onPump = nullptr;
        EXPECT_EQ(w.bodiesWith(QStringLiteral("beibao&eventID=3")).size(), 2);   // each unit once
        backpack.reject();
    });
    OpenBackpack(w.p, GameWorld::R, &junshi);
}

// Ids named in EquipOrder come first and the other generals follow in roster order, so ",3," shows
// as 3, 1, 2, 4, 5. Moving the first row down gives 1, 3, 2, 4, 5, and confirming writes out all
// five ids.
TEST_F(MilitaryDialogs, TheGeneralOrderIsKeptOnlyWhenConfirmed)
{
    w.p.EquipOrder = QStringLiteral(",3,");
    frmJunshi junshi(w.p, GameWorld::R);
    OnNextDialog([&](QDialog& order) {
        auto& generals = find<QListWidget>(order, "lstWj");
        ASSERT_EQ(generals.count(), 5);
        EXPECT_TRUE(generals.item(0)->text().startsWith(QStringLiteral("周仓")));
        generals.setCurrentRow(0);
        find<QPushButton>(order, "Command6").click();
        find<QPushButton>(order, "cmdOk").click();
    });
    find<QPushButton>(junshi, "cmdWjList").click();
    EXPECT_EQ(w.p.EquipOrder, QStringLiteral(",1,3,2,4,5,"));
    EXPECT_EQ(find<QLineEdit>(junshi, "txtWjList").text(), QStringLiteral("关平,周仓,廖化,马岱,黄月英,"));

    OnNextDialog([&](QDialog& order) {
        // The same kind of change followed by a cancel: the order confirmed before must survive.
        find<QListWidget>(order, "lstWj").setCurrentRow(1);
        find<QPushButton>(order, "Command5").click();
        order.reject();
    });
    find<QPushButton>(junshi, "cmdWjList").click();
    EXPECT_EQ(w.p.EquipOrder, QStringLiteral(",1,3,2,4,5,"));
}

// "选择" of the use list: the backpack shows, the picked items go into the list, and the dialog
// saves it.
TEST_F(MilitaryDialogs, ItemsPickedFromTheBackpackGoIntoTheUseList)
{
    w.role.AutoUseList = QStringLiteral(",礼金宝箱,");
    frmAutoUse dialog(w.p);
    OnNextDialog([&](QDialog& backpack) {
        EXPECT_EQ(backpack.windowTitle(), BackpackCaption(w.role));
        auto& items = find<QListWidget>(backpack, "lstBeibao");
        // Finds a row by the start of its text, since more may follow the name. It returns null
        // unless exactly one row matches, so a missing or ambiguous item fails the assertion below
        // instead of being dereferenced.
        const auto row = [&items](const QString& name) {
            const QList<QListWidgetItem*> found = items.findItems(QStringLiteral("【") + name, Qt::MatchStartsWith);
            return found.size() == 1 ? found.front() : nullptr;
        };
        ASSERT_TRUE(row(QStringLiteral("礼金宝箱")) && row(QStringLiteral("3级木材箱")));
        EXPECT_TRUE(row(QStringLiteral("礼金宝箱"))->isSelected());   // in the list already
        // One selected row means that the list's own item is the sole preselection; the click
        // below then adds a second.
        EXPECT_EQ(items.selectedItems().size(), 1);
        row(QStringLiteral("3级木材箱"))->setSelected(true);
        auto& append = find<QPushButton>(backpack, "Command2");
        EXPECT_EQ(append.text(), QStringLiteral("追加使用"));
        append.click();
    });
    find<QPushButton>(dialog, "cmdUseList").click();
    // 礼金宝箱 was selected too but appears once, so appending skips names already in the list. The
    // commas at both ends are kept.
    EXPECT_EQ(find<QLineEdit>(dialog, "txtUseList").text(), QStringLiteral(",礼金宝箱,3级木材箱,"));
    find<QPushButton>(dialog, "cmdSave0").click();
    EXPECT_EQ(ReadIniValue(w.p, RoleSection(GameWorld::R), QStringLiteral("AutoUseList"), {}), QStringLiteral(",礼金宝箱,3级木材箱,"));

    // Without a selected role there is nothing to show, so nothing may be saved to the ticked roles.
    w.p.SelectedRole = 0;
    frmAutoUse blank(w.p);
    EXPECT_FALSE(find<QPushButton>(blank, "cmdSave1").isEnabled());
}

}  // namespace
