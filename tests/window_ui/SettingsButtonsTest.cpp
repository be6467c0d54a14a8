// The main window's buttons open the settings dialogs.
#include "UiTest.h"

#include "window/main/SettingsDialogs.h"

#include <QDialog>
#include <QPushButton>
#include <QTimer>

namespace {

// Clicks the button and notes which dialog came up before closing it.
QString DialogOpenedBy(QPushButton& button)
{
    QString opened;
    QTimer::singleShot(0, [&opened] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = dialog->objectName() + u' ' + dialog->windowTitle();
            dialog->reject();
        }
    });
    button.click();
    return opened;
}

TEST_F(MainWindowTest, SettingsButtonsOpenTheirDialogs)
{
    addRole(QStringLiteral("S12"), QStringLiteral("张三"));
    TestWindow& w = open();
    InstallSettingsDialogs(w, t.p);
    for (const char* wired : {"cmdReg", "cmdUpdata", "Command1", "Command2", "Command3", "Command4"}) {
        EXPECT_TRUE(find<QPushButton>(wired).isEnabled()) << wired;
        EXPECT_TRUE(find<QPushButton>(wired).toolTip().isEmpty()) << wired;
    }
    // "军事设置" logs the role in before its dialog shows (its tests drive it against the simulated world).

    EXPECT_EQ(DialogOpenedBy(find<QPushButton>("Command1")), QStringLiteral("frmBuilding 建设/书院"));
    EXPECT_EQ(DialogOpenedBy(find<QPushButton>("Command3")), QStringLiteral("frmAutoUse 自动使用"));
    EXPECT_EQ(DialogOpenedBy(find<QPushButton>("Command4")), QStringLiteral("frmOther 其它设置"));
    EXPECT_EQ(DialogOpenedBy(find<QPushButton>("Command12")), QStringLiteral("frmSjList 卡点刷将 - 张三"));
    EXPECT_EQ(DialogOpenedBy(find<QPushButton>("cmdReg")), QStringLiteral("frmAdd 增加帐号"));
    EXPECT_EQ(DialogOpenedBy(find<QPushButton>("cmdUpdata")), QStringLiteral("frmAdd 增加帐号"));
    // The role has no account to fetch servers with: the change dialog says so as it opens.
    EXPECT_EQ(w.messages, QStringList{QStringLiteral("请填写完信息后，再点击当前按钮")});
    EXPECT_EQ(t.p.RoleCount, 1);
}

}  // namespace
