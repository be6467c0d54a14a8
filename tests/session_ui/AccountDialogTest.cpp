// The account dialog driven as a user drives it, against the simulated portals.
#include "program/Settings.h"
#include "session/GameEntry.h"
#include "support/QtPrint.h"
#include "support/SimPortals.h"
#include "support/TestProgram.h"
#include "support/UiApp.h"
#include "window/session/frmAdd.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <gtest/gtest.h>

namespace {

const QString Official = QStringLiteral("官网三国时代");

// Each test gets its own program with simulated portals attached. Qt widgets need an application
// object, so the constructor calls UiTestApp() before a test body builds a dialog.
class AccountDialogTest : public ::testing::Test {
protected:
    AccountDialogTest() { UiTestApp(); }
    QString stored(int role, const char* key) { return ReadIniValue(t.p, RoleSection(role), QString::fromLatin1(key), QStringLiteral("<none>")); }
    static void type(QWidget& dialog, const char* box, const QString& text)
    {
        auto& edit = Control<QLineEdit>(dialog, box);
        // The inserted text replaces the selection, so a box that already has content ends up
        // holding `text` alone.
        edit.selectAll();
        edit.insert(text);   // as typed: the dialog hears of it
    }

    TestProgram t;
    // Declared after `t` because it is built from t.p, and for the same reason it is destroyed
    // first.
    SimPortals sim{t.p};
};

TEST_F(AccountDialogTest, AddsAnOfficialRole)
{
    frmAdd dialog(t.p);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("增加帐号"));
    auto& confirm = Control<QPushButton>(dialog, "Command1");
    auto& servers = Control<QComboBox>(dialog, "cobServer");
    EXPECT_EQ(confirm.text(), QStringLiteral("新增"));
    EXPECT_EQ(Control<QComboBox>(dialog, "cobCop").currentText(), Official);
    EXPECT_TRUE(Control<QLabel>(dialog, "lblUrl").text().endsWith(QStringLiteral("login2.jsp?channel=null")));
    // There is nothing to choose from until the servers have been fetched, which takes a user name
    // and password.
    EXPECT_FALSE(servers.isEnabled());

    type(dialog, "txtUser", QStringLiteral("zhao"));
    type(dialog, "txtPwd", QStringLiteral("demo-zhao"));
    // The first click has no server to work with: it fetches the list, asks for a choice and
    // stores no role.
    confirm.click();
    EXPECT_EQ(t.host.messages, QStringList{QStringLiteral("请补充游戏所在服务器信息！")});
    EXPECT_TRUE(servers.isEnabled());
    EXPECT_EQ(servers.count(), 3);
    // No server is chosen in advance, so the user has to pick one before the next click can
    // succeed.
    EXPECT_EQ(servers.currentIndex(), -1);
    EXPECT_EQ(t.p.RoleCount, 0);

    servers.setCurrentIndex(servers.findText(QStringLiteral("1区")));
    confirm.click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Still the one message from the first click; the second click added none.
    EXPECT_EQ(t.host.messages.size(), 1);
    EXPECT_EQ(t.p.RoleCount, 1);
    EXPECT_EQ(stored(1, "GameCop"), Official);
    EXPECT_EQ(stored(1, "GameServer"), QStringLiteral("1区"));
    EXPECT_EQ(stored(1, "GameUser"), QStringLiteral("zhao"));
    // This name was never typed in: it comes from the game, which shows that confirming also
    // logged the role in.
    EXPECT_EQ(stored(1, "GamePlayerName"), QStringLiteral("赵安"));
    EXPECT_EQ(stored(1, "TaskList"), QString());
    EXPECT_EQ(stored(1, "Shuyuan"), QStringLiteral("1111111111111111111111111111112"));
}

TEST_F(AccountDialogTest, ChangeModeOpensWithTheServersListedAndKeepsThePassword)
{
    ++t.p.RoleCount;
    RoleRecord& r = t.p.role(1);
    r.GameCop = Official;
    r.GameUser = QStringLiteral("qian");
    r.GamePwd = QStringLiteral("demo-qian");
    r.GameServer = QStringLiteral("2区");
    SaveRoleSettings(t.p, 1, SaveResetDefaults);
    // Changed after the first save and then stored by a second one, so that the checks at the end
    // can tell whether the dialog's own save keeps settings it does not show.
    r.TaskList = QStringLiteral("111");
    r.FarmCord = QStringLiteral("3:20%:40%:40%");
    SaveRoleSettings(t.p, 1, SaveRewrite);

    // Passing a role number opens the dialog for changing that role instead of adding one.
    frmAdd dialog(t.p, 1);
    // Before it shows: the servers are fetched and the role's one chosen; the password stays hidden.
    auto& servers = Control<QComboBox>(dialog, "cobServer");
    EXPECT_TRUE(servers.isEnabled());
    EXPECT_EQ(servers.currentText(), QStringLiteral("2区"));
    EXPECT_EQ(Control<QLineEdit>(dialog, "txtUser").text(), QStringLiteral("qian"));
    EXPECT_TRUE(Control<QLineEdit>(dialog, "txtPwd").text().isEmpty());
    EXPECT_EQ(Control<QPushButton>(dialog, "Command1").text(), QStringLiteral("修改"));
    dialog.show();

    // Confirmed with the password box left empty, which must keep the stored password and not
    // overwrite it with nothing.
    Control<QPushButton>(dialog, "Command1").click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(t.host.messages.isEmpty());
    // Loading again makes the checks below look at what was saved and not at what the dialog left
    // in memory.
    t.reload();
    EXPECT_EQ(t.p.RoleCount, 1);
    EXPECT_EQ(t.p.role(1).GamePwd, QStringLiteral("demo-qian"));
    EXPECT_EQ(t.p.role(1).GamePlayerName, QStringLiteral("钱明"));
    EXPECT_EQ(stored(1, "TaskList"), QStringLiteral("111"));
    EXPECT_EQ(stored(1, "FarmCord"), QStringLiteral("3:20%:40%:40%"));
}

TEST_F(AccountDialogTest, TheUrlEntryAsksForTheLinkAndTheServerName)
{
    frmAdd dialog(t.p);
    dialog.show();
    auto& channels = Control<QComboBox>(dialog, "cobCop");
    channels.setCurrentIndex(channels.findText(UrlOnlyChannel));
    EXPECT_EQ(Control<QLabel>(dialog, "Label1").text(), QStringLiteral("登录Url："));
    // Qt calls a widget visible only when its window is shown too, so these checks depend on the
    // show() above. Without it, those that expect true would fail.
    EXPECT_FALSE(Control<QLineEdit>(dialog, "txtPwd").isVisible());
    EXPECT_FALSE(Control<QLabel>(dialog, "Label3").isVisible());
    EXPECT_TRUE(Control<QLineEdit>(dialog, "txtServer").isVisible());
    EXPECT_FALSE(Control<QComboBox>(dialog, "cobServer").isVisible());
    EXPECT_TRUE(Control<QLabel>(dialog, "lblUrl").text().startsWith(QStringLiteral("请先在浏览器中登录")));

    // The link goes into the box that otherwise takes the user name. The user in it is unknown to
    // the game, so the first login fails.
    type(dialog, "txtUser", sim.server.baseUrl() + QStringLiteral("/s2/sanguo/index.jsp?userName=nobody&pwd=x"));
    Control<QPushButton>(dialog, "Command1").click();
    // The link alone is not enough: without a server name the click is refused and the dialog
    // stays open for the next try.
    EXPECT_EQ(t.host.messages, QStringList{QStringLiteral("请填写完信息后，再点击当前按钮")});
    type(dialog, "txtServer", QStringLiteral("2区"));
    Control<QPushButton>(dialog, "Command1").click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);   // a failed first login is the session keeper's to log
    EXPECT_EQ(stored(1, "GameCop"), UrlOnlyChannel);
    EXPECT_EQ(stored(1, "GameServer"), QStringLiteral("2区"));
    // Typed into the user box, but kept in GameUrl for this channel.
    EXPECT_EQ(t.p.role(1).GameUrl, sim.server.baseUrl() + QStringLiteral("/s2/sanguo/index.jsp?userName=nobody&pwd=x"));

    // Back to a portal channel: the password and the server list return.
    frmAdd other(t.p);
    other.show();
    auto& otherChannels = Control<QComboBox>(other, "cobCop");
    otherChannels.setCurrentIndex(otherChannels.findText(UrlOnlyChannel));
    // Switching away and back shows that the change of channel restores each field it had hidden
    // or relabelled.
    otherChannels.setCurrentIndex(0);
    EXPECT_TRUE(Control<QLineEdit>(other, "txtPwd").isVisible());
    EXPECT_TRUE(Control<QComboBox>(other, "cobServer").isVisible());
    EXPECT_EQ(Control<QLabel>(other, "Label1").text(), QStringLiteral("游戏登录用户名："));
}

}  // namespace
