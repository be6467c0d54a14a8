// The gift settings dialog on the simulated game, and the account picker.
#include "program/Settings.h"
#include "support/GameWorld.h"
#include "support/UiApp.h"
#include "window/roles/frmGift.h"
#include "window/roles/frmPickRoles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Selects the first count rows and nothing else. The old selection is cleared first, or going from
// six to two would leave six. The list must have at least count rows, because item() returns null
// past the end.
void SelectFriends(QListWidget& list, int count)
{
    list.clearSelection();
    for (int i = 0; i < count; ++i)
        list.item(i)->setSelected(true);
}

TEST(GiftDialog, StoresOneToFiveFriendsAndAGift)
{
    // Comes before any dialog is built, since Qt widgets need an application object first.
    UiTestApp();
    GameWorld w;
    const GiftChoices choices = ReadGiftChoices(w.p, w.R);
    // The refusal below needs a sixth friend to select.
    ASSERT_GE(choices.friendIds.size(), 6);
    frmGift dialog(w.p, w.R, choices);
    dialog.show();
    auto& friends = Control<QListWidget>(dialog, "lstFd");
    EXPECT_EQ(friends.count(), choices.friendNames.size());
    EXPECT_TRUE(friends.selectedItems().isEmpty());   // nothing chosen yet (",,")

    // One friend over the limit of five: the dialog shows the refusal, stays open and leaves the
    // role's plan alone.
    SelectFriends(friends, 6);
    Control<QComboBox>(dialog, "Combo1").setCurrentIndex(2);
    Control<QPushButton>(dialog, "Command1").click();
    EXPECT_EQ(w.tp.host.messages, QStringList{GiftPlanRefused});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(w.role.ZengSong, QStringLiteral(",,"));

    // The gift box still stands at index 2 from the refused attempt, so the stored plan ends up
    // with giftIds[2].
    SelectFriends(friends, 2);
    Control<QCheckBox>(dialog, "Check1").setChecked(true);
    Control<QPushButton>(dialog, "Command1").click();
    EXPECT_EQ(w.tp.host.messages.last(), QStringLiteral("设置成功"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const QString plan = choices.friendIds[0] + QStringLiteral("%2C") + choices.friendIds[1] + u',' + choices.giftIds[2]
        + QStringLiteral(",1");
    EXPECT_EQ(ReadIniValue(w.p, RoleSection(w.R), QStringLiteral("ZengSong"), QString()), plan);

    // Opened again, it shows the stored plan.
    frmGift again(w.p, w.R, choices);
    // The dialog is built anew from the role's text, so this covers the way back from ids to
    // selected rows and from the gift id to its index.
    EXPECT_EQ(Control<QListWidget>(again, "lstFd").selectedItems().size(), 2);
    EXPECT_TRUE(Control<QListWidget>(again, "lstFd").item(1)->isSelected());
    EXPECT_EQ(Control<QComboBox>(again, "Combo1").currentIndex(), 2);
    EXPECT_TRUE(Control<QCheckBox>(again, "Check1").isChecked());
}

TEST(PickerDialog, TicksTheMarkedRolesAndWritesOneMarkPerRole)
{
    UiTestApp();
    TestProgram t;
    t.p.RoleCount = 3;
    for (int n = 1; n <= 3; ++n) {
        t.p.role(n).GameServer = QStringLiteral("%1区").arg(n);
        t.p.role(n).GamePlayerName = QStringLiteral("角色%1").arg(n);
    }
    t.p.PickedRoles = QStringLiteral("1");   // shorter than the roles
    frmPickRoles dialog(t.p);
    dialog.show();
    auto& list = Control<QListWidget>(dialog, "TV");
    ASSERT_EQ(list.count(), 3);
    // Row 2 shows role 3: rows count from zero, roles from one.
    EXPECT_EQ(list.item(2)->text(), QStringLiteral("【3区】 角色3"));
    EXPECT_EQ(list.item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(list.item(1)->checkState(), Qt::Unchecked);

    // Moves the mark from the first role to the third. The text grows from one digit to three,
    // because saving writes a mark for each role, ticked or not.
    list.item(0)->setCheckState(Qt::Unchecked);
    list.item(2)->setCheckState(Qt::Checked);
    Control<QPushButton>(dialog, "Command1").click();
    EXPECT_EQ(t.p.PickedRoles, QStringLiteral("001"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
