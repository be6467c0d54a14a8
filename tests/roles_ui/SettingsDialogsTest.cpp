// The settings dialogs driven as a user drives them, and what the settings file holds afterwards.
#include "program/Settings.h"
#include "support/QtPrint.h"
#include "support/TestProgram.h"
#include "support/UiApp.h"
#include "window/roles/frmBuilding.h"
#include "window/roles/frmOther.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// A host that answers questions as the test says.
struct AnsweringHost : RecordingHost {
    // The question is recorded before the answer is given, so a test sees it even when the answer
    // is no.
    bool confirm(const QString& text) override
    {
        questions << text;
        return answer;
    }
    QStringList questions;
    // Yes by default, so a test that expects no question must check that the list is empty.
    bool answer = true;
};

// Three saved default roles with role 2 selected and roles 1 and 3 ticked. The two save buttons
// therefore write to different roles, and a mix-up would show in the file.
class SettingsDialogsTest : public ::testing::Test {
protected:
    SettingsDialogsTest()
    {
        UiTestApp();
        // The program reports to the recording host, so messages and questions end up in lists
        // instead of on the screen.
        t.p.host = &host;
        for (int n = 1; n <= 3; ++n) {
            ++t.p.RoleCount;
            t.p.role(n).GameServer = QStringLiteral("%1区").arg(n);
            SaveRoleSettings(t.p, static_cast<quint8>(n), SaveResetDefaults);
        }
        t.p.SelectedRole = 2;
        t.p.RoleTicked[1] = t.p.RoleTicked[3] = true;
    }
    QString stored(int role, const char* key)
    {
        return ReadIniValue(t.p, role ? RoleSection(role) : UserInfoSection, QString::fromLatin1(key), QStringLiteral("<none>"));
    }
    // insert() adds at the cursor, so the box is cleared first; otherwise the new text would join
    // the old.
    void setText(QWidget& dialog, const char* box, const QString& text)
    {
        auto& edit = Control<QLineEdit>(dialog, box);
        edit.clear();
        edit.insert(text);
    }

    TestProgram t;
    AnsweringHost host;
};

// The dialog is filled from the selected role but saved here to the ticked ones, so role 2's
// settings, as edited, end up in roles 1 and 3.
TEST_F(SettingsDialogsTest, BuildingSettingsGoToEveryTickedRole)
{
    // Set in memory and not saved. That is why the file still has role 2's defaults at the end,
    // after the reload.
    t.p.role(2).Building = QStringLiteral("1010101023,3");
    t.p.role(2).Shuyuan = QStringLiteral("0111111111111111111111111111114");
    frmBuilding dialog(t.p);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("建设/书院"));

    // The selected role's settings on show.
    EXPECT_TRUE(Control<QCheckBox>(dialog, "chkBulid0").isChecked());
    // Check boxes count from 0 like the digits: the second digit of the text is 0.
    EXPECT_FALSE(Control<QCheckBox>(dialog, "chkBulid1").isChecked());
    EXPECT_TRUE(Control<QRadioButton>(dialog, "OptBulid2").isChecked());
    EXPECT_TRUE(Control<QRadioButton>(dialog, "OptJs3").isChecked());
    EXPECT_EQ(Control<QLineEdit>(dialog, "Text2").text(), QStringLiteral("3"));
    EXPECT_EQ(Control<QLineEdit>(dialog, "Text1").text(), QStringLiteral("9"));
    // chkShuyuan11 belongs to the first digit, the only 0 in the text. The two digits in the name
    // are not a running index.
    EXPECT_FALSE(Control<QCheckBox>(dialog, "chkShuyuan11").isChecked());
    EXPECT_EQ(Control<QCheckBox>(dialog, "chkShuyuan31").text(), QStringLiteral("步兵攻击"));
    // Visibility means something here just because the dialog has been shown; before that every
    // child reports false.
    EXPECT_FALSE(Control<QCheckBox>(dialog, "chkShuyuan15").isVisible());   // no technology behind it
    EXPECT_TRUE(Control<QRadioButton>(dialog, "optShuyuan4").isChecked());

    // This click ticks the second kind, giving 11101010. The two radio buttons then set choice 1
    // and speed-up 0.
    Control<QCheckBox>(dialog, "chkBulid1").click();
    Control<QRadioButton>(dialog, "OptBulid1").click();
    Control<QRadioButton>(dialog, "OptJs0").click();
    setText(dialog, "Text2", QStringLiteral("6"));
    setText(dialog, "Text1", QStringLiteral("12"));
    Control<QCheckBox>(dialog, "chkShuyuan11").click();
    Control<QRadioButton>(dialog, "optShuyuan2").click();
    // cmdSave1 saves to the ticked roles; cmdSave0, used in other tests here, saves to the
    // selected one.
    Control<QPushButton>(dialog, "cmdSave1").click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(host.messages.isEmpty());
    t.reload();
    for (int n : {1, 3}) {
        // Kinds 11101010, then 1 and 0 for the radio buttons, then the 6 typed into Text2.
        EXPECT_EQ(stored(n, "Building"), QStringLiteral("1110101010,6"));
        EXPECT_EQ(stored(n, "MinJuN"), QStringLiteral("12"));
        // Ticking the one open box makes thirty ones, and optShuyuan2 supplies the last digit.
        EXPECT_EQ(stored(n, "Shuyuan"), QString(30, u'1') + u'2');
    }
    EXPECT_EQ(stored(2, "Building"), QStringLiteral("1111111111"));   // selected but not ticked
}

TEST_F(SettingsDialogsTest, BuildingDialogRefusesABadNumberAndSavesNothing)
{
    frmBuilding dialog(t.p);
    dialog.show();
    setText(dialog, "Text1", QStringLiteral("很多"));
    // Compared after the refusal and again after the cancel: neither may touch the file.
    const int writes = t.p.settings.writeCount();
    Control<QPushButton>(dialog, "cmdSave0").click();
    // Stops the test here if there is no message, because the next line reads the first one.
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].startsWith(QStringLiteral("民居最大数量")));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(t.p.settings.writeCount(), writes);

    // Cancelling works with the bad number still in the box; it isn't checked on this way out.
    Control<QPushButton>(dialog, "Command2").click();   // 取消
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(t.p.settings.writeCount(), writes);
}

TEST_F(SettingsDialogsTest, OtherSettingsStoreTheRoleAndTheProgramWideValues)
{
    frmOther dialog(t.p);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("其它设置"));
    // Mode 0 has no position among the durations in the form, yet the box shows it as a choice of
    // its own.
    EXPECT_EQ(Control<QComboBox>(dialog, "cobFarm").currentText(), QStringLiteral("只收获"));
    EXPECT_EQ(Control<QLineEdit>(dialog, "txtFarm").text(), QStringLiteral("30%:35%:35%"));
    EXPECT_EQ(Control<QComboBox>(dialog, "cmbSw").currentText(), QStringLiteral("1"));
    EXPECT_TRUE(Control<QCheckBox>(dialog, "chkWjState3").isChecked());
    EXPECT_EQ(Control<QLineEdit>(dialog, "txtHttpTimeOut").text(), QStringLiteral("5"));
    EXPECT_TRUE(Control<QCheckBox>(dialog, "Check1").isEnabled());
    EXPECT_TRUE(Control<QCheckBox>(dialog, "Check1").isChecked());   // 自动扩充背包, as the roles buy cells

    Control<QComboBox>(dialog, "cobFarm").setCurrentIndex(2);   // 2小时
    setText(dialog, "txtFarm", QStringLiteral("20%:40%:40%"));
    // The position in the star box is the star number: index 3 becomes the last part of "1,0,3".
    Control<QComboBox>(dialog, "cmbJz").setCurrentIndex(3);
    // Adds 疲劳 to the two states ticked by default.
    Control<QCheckBox>(dialog, "chkWjState0").click();
    // In this dialog Text1 is the arena reach; in the building dialog the same name is the house
    // limit.
    setText(dialog, "Text1", QStringLiteral("2"));
    setText(dialog, "txtWctx", QStringLiteral("20"));
    setText(dialog, "txtHttpTimeOut", QStringLiteral("8"));
    Control<QPushButton>(dialog, "cmdSave0").click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The question about treatment is for the case where no state is ticked, so an ordinary save
    // must not ask.
    EXPECT_TRUE(host.questions.isEmpty());
    EXPECT_EQ(stored(2, "FarmCord"), QStringLiteral("2:20%:40%:40%"));
    EXPECT_EQ(stored(2, "GameTaskStar"), QStringLiteral("1,0,3"));
    // The default text has a comma between its states; saving writes it anew without one.
    EXPECT_EQ(stored(2, "YiGuanYL"), QStringLiteral("疲劳中毒濒死"));
    EXPECT_EQ(stored(2, "JingjiChangPeibing"), QStringLiteral("2DND100D100D100D100"));
    EXPECT_EQ(stored(1, "FarmCord"), QStringLiteral("0:30%:35%:35%"));   // only the selected role
    EXPECT_EQ(stored(0, "QuestionTime"), QStringLiteral("20"));
    // Typed in seconds, stored in milliseconds: 8 becomes 8000.
    EXPECT_EQ(stored(0, "TimeOut"), QStringLiteral("8000"));
    EXPECT_EQ(t.p.HttpTimeOutMs, 8000);
}

// "只收获" can be chosen again after a crop duration; shares that do not add up to 100 keep the
// farm plan, save the rest and say so.
TEST_F(SettingsDialogsTest, TheFarmPlanCanGoBackToHarvestOnlyAndBadSharesKeepIt)
{
    {
        // The inner block closes this dialog before the second one is opened, which then starts
        // from what was saved here.
        frmOther dialog(t.p);
        dialog.show();
        auto& farm = Control<QComboBox>(dialog, "cobFarm");
        // Moves to a duration first, so that going back to harvest only is a real change of the
        // box.
        farm.setCurrentIndex(3);
        // Found by its text, so the test doesn't depend on where the row stands.
        farm.setCurrentIndex(farm.findText(QStringLiteral("只收获")));
        // The box is ticked by default, so one click clears it and 0 is stored.
        Control<QCheckBox>(dialog, "Check1").click();
        Control<QPushButton>(dialog, "cmdSave0").click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(stored(2, "FarmCord"), QStringLiteral("0:30%:35%:35%"));
        EXPECT_EQ(stored(2, "AutoKuoBeibao"), QStringLiteral("0"));
    }
    frmOther dialog(t.p);
    dialog.show();
    Control<QComboBox>(dialog, "cobFarm").setCurrentIndex(1);
    // The shares add up to 90. The newly chosen duration is then dropped too, since duration and
    // shares are stored as one plan.
    setText(dialog, "txtFarm", QStringLiteral("30%:30%:30%"));
    setText(dialog, "txtWctx", QStringLiteral("25"));
    Control<QPushButton>(dialog, "cmdSave0").click();
    // Kept shares are not a refusal: the dialog closes as after a normal save and the user gets a
    // message.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(host.messages.last(), FarmPlanKeptMessage);
    EXPECT_EQ(stored(2, "FarmCord"), QStringLiteral("0:30%:35%:35%"));
    EXPECT_EQ(stored(0, "QuestionTime"), QStringLiteral("25"));
}

TEST_F(SettingsDialogsTest, NoHospitalStateAsksFirstAndCancelSavesNothing)
{
    frmOther dialog(t.p);
    dialog.show();
    // These two are the states ticked by default, so clicking both leaves none.
    for (const char* box : {"chkWjState2", "chkWjState3"})
        Control<QCheckBox>(dialog, box).click();
    setText(dialog, "txtWctx", QStringLiteral("10"));
    host.answer = false;
    const int writes = t.p.settings.writeCount();
    // Saves to two roles, so a question asked inside a loop over the roles would appear twice.
    Control<QPushButton>(dialog, "cmdSave1").click();
    EXPECT_EQ(host.questions, QStringList{QStringLiteral("确定不进行武将医疗吗？")});
    EXPECT_TRUE(dialog.isVisible());
    // Nothing at all is written after a no, not even the quiz time, which has nothing to do with
    // treatment.
    EXPECT_EQ(t.p.settings.writeCount(), writes);

    // The dialog is still open with the same entries, so the second try changes just the answer.
    host.answer = true;
    Control<QPushButton>(dialog, "cmdSave1").click();
    EXPECT_EQ(host.questions.size(), 2);   // once per save, not once per role
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(stored(1, "YiGuanYL"), QString());
    EXPECT_EQ(stored(3, "YiGuanYL"), QString());
    // Role 2 is not ticked and keeps its default text, comma included.
    EXPECT_EQ(stored(2, "YiGuanYL"), QStringLiteral("中毒,濒死"));
    // The program-wide values are stored whichever roles the save is for.
    EXPECT_EQ(stored(0, "QuestionTime"), QStringLiteral("10"));
}

TEST_F(SettingsDialogsTest, TheWebPageMovesToTheSavedAddressOrNothingIsSaved)
{
    QStringList served;
    bool serves = false;
    // Stands in for the web server: it notes the address, fills in the message and reports success
    // or failure. It holds serves by reference, so changing that variable later changes the
    // outcome.
    t.p.serveWebPage = [&](const QString& address, QString* message) {
        served << address;
        *message = serves ? QStringLiteral("网页已开启：http://") + address + u'/' : QStringLiteral("端口已被占用");
        return serves;
    };
    frmOther dialog(t.p);
    dialog.show();
    setText(dialog, "txtWeb", QStringLiteral("127.0.0.1:8480"));
    Control<QPushButton>(dialog, "cmdSave0").click();
    EXPECT_EQ(host.messages, QStringList{QStringLiteral("端口已被占用")});
    EXPECT_TRUE(dialog.isVisible());
    // The address is tried before anything is stored, so a failure leaves the key absent and the
    // dialog open for another try.
    EXPECT_EQ(stored(0, "WebAddress"), QStringLiteral("<none>"));
    EXPECT_EQ(stored(2, "GameTaskStar"), QStringLiteral("1,0,0"));

    serves = true;
    Control<QPushButton>(dialog, "cmdSave0").click();
    // One failed and one successful attempt, both with the address as typed.
    EXPECT_EQ(served, (QStringList{QStringLiteral("127.0.0.1:8480"), QStringLiteral("127.0.0.1:8480")}));
    EXPECT_EQ(host.messages.last(), QStringLiteral("网页已开启：http://127.0.0.1:8480/"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(stored(0, "WebAddress"), QStringLiteral("127.0.0.1:8480"));

    // Saved again unchanged: the page is left as it is.
    frmOther again(t.p);
    again.show();
    EXPECT_EQ(Control<QLineEdit>(again, "txtWeb").text(), QStringLiteral("127.0.0.1:8480"));
    Control<QPushButton>(again, "cmdSave0").click();
    // Still two: saving the address already in use doesn't call the server again, which would
    // otherwise restart a running page.
    EXPECT_EQ(served.size(), 2);
}

TEST_F(SettingsDialogsTest, ATimeOutThatIsNoNumberIsRefused)
{
    frmOther dialog(t.p);
    dialog.show();
    // A numeral written as a word is not accepted as a number of seconds.
    setText(dialog, "txtHttpTimeOut", QStringLiteral("五"));
    Control<QPushButton>(dialog, "cmdSave0").click();
    ASSERT_EQ(host.messages.size(), 1);
    EXPECT_TRUE(host.messages[0].startsWith(QStringLiteral("连接游戏超时")));
    EXPECT_TRUE(dialog.isVisible());
    // The setup doesn't store a timeout, so an absent key shows that the refused save wrote none.
    EXPECT_EQ(stored(0, "TimeOut"), QStringLiteral("<none>"));
}

}  // namespace
