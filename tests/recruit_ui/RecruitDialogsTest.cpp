// The timed recruitment dialogs driven as a user drives them, and what the settings file holds
// afterwards.
#include "program/Settings.h"
#include "recruit/RecruitSlots.h"
#include "support/QtPrint.h"
#include "support/TestProgram.h"
#include "support/UiApp.h"
#include "window/recruit/frmSj.h"
#include "window/recruit/frmSjList.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Works the two timed recruitment dialogs through their controls and compares the messages and
// questions the host received, the dialogs' results and the stored settings. A modal dialog is
// served by a callback queued before the click that opens it, because that click returns only
// after the dialog has closed. The host's answer to a question likewise has to be set before the
// click that asks it. The fixture has three roles, the third on another server, and the list is
// opened for role 2, so an account elsewhere, the role itself and a valid account can be tried in
// turn.
void Type(QWidget& dialog, const char* box, const QString& text)
{
    auto& edit = Control<QLineEdit>(dialog, box);
    // With everything selected, the insert replaces the old text. Unlike setText it also validates
    // the result, as typing does.
    edit.selectAll();
    edit.insert(text);
}

// Clicks `button` and lets `act` work the modal dialog it opens.
template <class Dialog>
void WithDialog(QPushButton& button, const std::function<void(Dialog&)>& act)
{
    // The callback holds a reference to this; it stays valid because the click below does not
    // return while the dialog is open.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // A failed assertion leaves only the callback, not the test. The flag then stays false and
        // the check after the click reports it.
        ASSERT_NE(dialog, nullptr);
        seen = true;
        act(*dialog);
        // A dialog that is still open, for example after a refused confirmation, would keep the
        // click from returning.
        if (dialog->isVisible())
            dialog->reject();
    });
    button.click();
    EXPECT_TRUE(seen);
}

// "选择" of the slot list: ticks the picker's lines `rows` (role rows + 1) and confirms.
void PickSmallAccounts(QWidget& list, std::initializer_list<int> rows)
{
    // Copying the initializer list does not copy its elements. They live until the caller's
    // statement ends, and the callback runs before that.
    WithDialog<QDialog>(Control<QPushButton>(list, "Command6"), [rows](QDialog& picker) {
        auto& roles = Control<QListWidget>(picker, "TV");
        // Rows count from 0 and roles from 1, so row 2 is role 3.
        for (int row : rows)
            roles.item(row)->setCheckState(Qt::Checked);
        Control<QPushButton>(picker, "Command1").click();
    });
}

class RecruitDialogsTest : public ::testing::Test {
protected:
    RecruitDialogsTest()
    {
        UiTestApp();
        for (int n = 1; n <= 3; ++n) {
            ++t.p.RoleCount;
            t.p.role(n).GameServer = n == 3 ? QStringLiteral("2区") : QStringLiteral("1区");
            t.p.role(n).GamePlayerName = QStringLiteral("角色%1").arg(n);
            // With the day known, saving a list has no need to read the server's clock.
            t.p.role(n).ServerDayStart = t.clock.now() - 0.5;   // the server's day is known
            SaveRoleSettings(t.p, static_cast<quint8>(n), SaveResetDefaults);
        }
    }
    // The default cannot be mistaken for a stored value, so a missing key differs from an empty
    // one or a "0".
    QString stored(const char* key) { return ReadIniValue(t.p, RoleSection(2), QString::fromLatin1(key), QStringLiteral("<none>")); }

    TestProgram t;
};

TEST_F(RecruitDialogsTest, ASlotIsCheckedConfirmedAndShown)
{
    // The numbers must come back as list entries: 6 as 传说1星, 4 as 史诗 and 8 as 传说3星. The 1 ticks
    // the purchase, and the two last numbers tick the padding.
    frmSj dialog(t.p, QStringLiteral("12:30:00;5,10,6,1,4,8"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("卡点刷将设置"));
    EXPECT_EQ(Control<QLineEdit>(dialog, "txtSjTime").text(), QStringLiteral("12:30:00"));
    EXPECT_EQ(Control<QComboBox>(dialog, "cobSjQ").currentText(), QStringLiteral("传说1星"));
    EXPECT_EQ(Control<QComboBox>(dialog, "cobSjStartQ").currentText(), QStringLiteral("史诗"));
    EXPECT_EQ(Control<QComboBox>(dialog, "cobSjEndQ").currentText(), QStringLiteral("传说3星"));
    EXPECT_TRUE(Control<QCheckBox>(dialog, "chkBuy").isChecked());
    EXPECT_TRUE(Control<QCheckBox>(dialog, "Check1").isChecked());

    dialog.show();
    Type(dialog, "txtSjTime", QStringLiteral("00:00"));   // no time of day
    Control<QPushButton>(dialog, "Command3").click();
    EXPECT_EQ(t.host.messages, QStringList{SlotIncomplete});
    Type(dialog, "txtSjTime", QStringLiteral("9:05"));
    // Without padding the start and stop qualities are left out of the text, which ends after the
    // purchase flag.
    Control<QCheckBox>(dialog, "Check1").setChecked(false);
    t.host.confirmAnswer = false;   // Cancel: the dialog stays
    Control<QPushButton>(dialog, "Command3").click();
    EXPECT_TRUE(dialog.isVisible());
    // One question after two clicks: the unusable time was turned away before anything was asked.
    ASSERT_EQ(t.host.questions.size(), 1);
    EXPECT_TRUE(t.host.questions[0].startsWith(QStringLiteral("卡点时间：09:05:00\r\n卡点时间持续：5分钟\r\n刷将次数：10")));
    t.host.confirmAnswer = true;
    Control<QPushButton>(dialog, "Command3").click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.slotText(), QStringLiteral("09:05:00;5,10,6,1"));
}

TEST_F(RecruitDialogsTest, TheListSavesItsKeysAndPicksTheNextRecruitment)
{
    // Set before the list is built, which takes its first choice from the role.
    t.p.role(2).AutoShuaJiangQ = 7;
    frmSjList list(t.p, 2);
    list.show();
    EXPECT_EQ(Control<QComboBox>(list, "cobSjQ").currentText(), QStringLiteral("传说2星"));

    // Only the time, the count and the padding are entered. The quality 6 and the padding limits 4
    // and 8 stored at the end are the slot dialog's own defaults.
    WithDialog<frmSj>(Control<QPushButton>(list, "Command2"), [](frmSj& slot) {
        Type(slot, "txtSjTime", QStringLiteral("12:30"));
        Type(slot, "txtSjTimes", QStringLiteral("10"));
        Control<QCheckBox>(slot, "Check1").setChecked(true);
        Control<QPushButton>(slot, "Command3").click();
    });
    auto& lines = Control<QListWidget>(list, "lstSj");
    ASSERT_EQ(lines.count(), 1);
    EXPECT_TRUE(lines.item(0)->text().startsWith(QStringLiteral("刷将（垫招）：时间：12:30:00  持续：5分钟  次数：10")));

    // A change needs a line; the changed slot replaces it.
    lines.clearSelection();
    // With no line selected no slot dialog opens, so this click needs no callback.
    Control<QPushButton>(list, "Command3").click();
    EXPECT_EQ(t.host.messages, QStringList{QStringLiteral("请选择需要修改的刷将队列")});
    lines.setCurrentRow(0);
    WithDialog<frmSj>(Control<QPushButton>(list, "Command3"), [](frmSj& slot) {
        Type(slot, "txtSjTimeLast", QStringLiteral("8"));
        Control<QPushButton>(slot, "Command3").click();
    });
    EXPECT_TRUE(lines.item(0)->text().contains(QStringLiteral("持续：8分钟")));

    // Small accounts of another server are not taken.
    PickSmallAccounts(list, {0, 2});
    EXPECT_EQ(t.host.messages.last(), SmallAccountsElsewhere);
    // One unsuitable account rejects the whole choice: role 1 was ticked as well and is accepted
    // when picked alone further down.
    EXPECT_EQ(Control<QLineEdit>(list, "Text4").text(), QString());

    // Nor the role itself: padding for itself would spend its own scrolls.
    PickSmallAccounts(list, {0, 1});
    EXPECT_EQ(t.host.messages.last(), SmallAccountIsTheRole);
    EXPECT_EQ(Control<QLineEdit>(list, "Text4").text(), QString());

    t.host.confirmAnswer = false;   // padding without small accounts: the user thinks again
    Control<QPushButton>(list, "Command5").click();
    EXPECT_EQ(t.host.questions.last(), PaddingUnmarkedQuestion);
    // The "0" comes from the defaults the fixture saved; declining the question writes nothing.
    EXPECT_EQ(stored("AutoShuaJiangNumber"), QStringLiteral("0"));

    PickSmallAccounts(list, {0});
    EXPECT_EQ(Control<QLineEdit>(list, "Text4").text(), QStringLiteral("角色1"));
    // Position 4 in the list is also quality 4, so the stored value below is "4".
    Control<QComboBox>(list, "cobSjQ").setCurrentIndex(4);   // 史诗
    const int questions = static_cast<int>(t.host.questions.size());
    Control<QPushButton>(list, "Command5").click();
    // The answer is still set to Cancel, so a question here would also have kept the list from
    // being saved.
    EXPECT_EQ(t.host.questions.size(), questions);   // nothing to ask
    EXPECT_EQ(list.result(), QDialog::Accepted);
    EXPECT_EQ(stored("AutoShuaJiangNumber"), QStringLiteral("1"));
    // The 8 minutes come from the changed slot; the other values are as first entered.
    EXPECT_EQ(stored("AutoShuaJiangStr0"), QStringLiteral("12:30:00;8,10,6,0,4,8"));
    // One mark per role: role 1 pads, roles 2 and 3 do not.
    EXPECT_EQ(stored("AutoShuaJiangLitleStr"), QStringLiteral("100"));
    EXPECT_EQ(stored("AutoShuaJiangQ"), QStringLiteral("4"));
    EXPECT_EQ(t.p.role(2).RecruitState, QStringLiteral(",0,4,0"));   // the free refresh was never read: now
}

}  // namespace
