// The batch tools dialog over three demo roles on the simulated world.
#include "program/Settings.h"
#include "support/QtPrint.h"
#include "support/SimPortals.h"
#include "support/TestProgram.h"
#include "support/UiApp.h"
#include "window/tools/frmTool.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs the batch tools window for three roles on a simulated game and checks in the simulated
// world that the war declarations arrived. The fixture enters the roles and saves their settings
// before the window is built, since the window reads the current role as it opens. The test then
// picks the roles in a modal picker, types a target name and presses the button, and compares the
// world, the host's log and the window's own controls.
struct DemoRole {
    const char* channel;
    const char* user;
    const char* password;
};
// Three players of 1区: two of 魏 and one of 吴.
const DemoRole Roles[] = {{"官网三国时代", "zhao", "demo-zhao"},
                          {"360三国时代", "li", "demo-li"},
                          {"腾讯三国时代", "20250001", "demo-qq"}};

class BatchToolDialogTest : public ::testing::Test {
protected:
    BatchToolDialogTest()
    {
        // Qt needs its application object before the first widget is built.
        UiTestApp();
        for (const DemoRole& d : Roles) {
            // Role numbers start at 1, and the count is raised before the new role's record is
            // filled.
            const int n = ++t.p.RoleCount;
            RoleRecord& r = t.p.role(n);
            r.GameCop = QString::fromUtf8(d.channel);
            r.GameUser = QString::fromUtf8(d.user);
            r.GamePwd = QString::fromUtf8(d.password);
            r.GameServer = QStringLiteral("1区");
            SaveRoleSettings(t.p, static_cast<quint8>(n), SaveResetDefaults);
        }
        t.p.SelectedRole = 1;
    }
    // The players the given demo user's city is at war with.
    QStringList enemiesOf(const QString& gameUser)
    {
        return sim.server.withWorld([&](sim::World& w) {
            QStringList names;
            // Only the end of the user name is compared, so text in front of it in the simulated
            // world does no harm; the server id keeps players of other servers out.
            for (const sim::Player& player : w.players())
                if (player.gameUser.endsWith(gameUser) && player.serverId == QLatin1String("s1"))
                    for (const sim::Neighbour& n : w.economy().city(w, player).neighbours)
                        if (n.relation == 2)
                            names << n.name;
            return names;
        });
    }

    TestProgram t;
    // Declared after t because it is built from t.p: members are constructed in this order and
    // destroyed in reverse.
    SimPortals sim{t.p};
};

TEST_F(BatchToolDialogTest, EverySelectedRoleDeclaresWar)
{
    frmTool dialog(t.p);
    dialog.show();
    EXPECT_EQ(Control<QComboBox>(dialog, "cobShuajiang").currentText(), QStringLiteral("史诗"));
    EXPECT_EQ(Control<QComboBox>(dialog, "cobDianZhao").currentText(), QStringLiteral("史诗"));
    // The current role's tavern was read as the dialog opened.
    EXPECT_EQ(Control<QLineEdit>(dialog, "txtZhaoxianNum").text(), QString::number(t.p.role(1).recruitmentsPossible));
    EXPECT_EQ(Control<QLineEdit>(dialog, "txtSelected").text(), t.p.role(1).GamePlayerName);

    // Queued before the click, because the click does not return until the modal picker is closed.
    // The timer fires inside the picker's own event loop and works it from there.
    QTimer::singleShot(0, [] {
        auto* picker = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        auto& roles = Control<QListWidget>(*picker, "TV");
        for (int i = 0; i < roles.count(); ++i)
            roles.item(i)->setCheckState(Qt::Checked);
        Control<QPushButton>(*picker, "Command1").click();
    });
    Control<QPushButton>(dialog, "cmdPick").click();
    // One character per role, in role order; all three are ticked.
    EXPECT_EQ(t.p.PickedRoles, QStringLiteral("111"));

    std::vector<int> shown;   // the progress bar's values while the run goes on
    auto& bar = Control<QProgressBar>(dialog, "progress");
    // Connected before the run, as the bar is hidden again when the run is over and the steps in
    // between could not be read afterwards.
    QObject::connect(&bar, &QProgressBar::valueChanged, [&shown](int v) { shown.push_back(v); });
    const QStringList users = {QStringLiteral("zhao"), QStringLiteral("li"), QStringLiteral("20250001")};
    // No role may be at war with the target beforehand, or the check after the click would prove
    // nothing.
    for (const QString& user : users)
        EXPECT_FALSE(enemiesOf(user).contains(QStringLiteral("卫青"))) << user;
    auto& name = Control<QLineEdit>(dialog, "txtAutoXuan");
    name.setText(QStringLiteral("卫青"));
    Control<QPushButton>(dialog, "Command4").click();

    for (const QString& user : users)
        EXPECT_TRUE(enemiesOf(user).contains(QStringLiteral("卫青"))) << user;
    // The log is shared by all roles, so one line per role makes three.
    EXPECT_EQ(t.host.logLines.filter(QStringLiteral("自动宣战，目标：卫青")).size(), 3) << t.host.logLines.join('\n');
    // The bar moves one step per role.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(bar.isVisible());
    EXPECT_TRUE(Control<QPushButton>(dialog, "Command4").isEnabled());
    EXPECT_FALSE(Control<QPushButton>(dialog, "Command5").isEnabled());   // no backpack window given

    // A second declaration on the same player: the game refuses it for every role.
    t.host.logLines.clear();
    // The name box is left as it was, so the same target is used again.
    Control<QPushButton>(dialog, "Command4").click();
    EXPECT_EQ(t.host.logLines.filter(QStringLiteral("已经向该玩家宣战")).size(), 3) << t.host.logLines.join('\n');

    bool backpackOpened = false;   // "包裹处理" opens the backpack window it is given
    // The callback holds a reference to the flag, which is declared first and so outlives the
    // window.
    frmTool withBackpack(t.p, [&backpackOpened] { backpackOpened = true; });
    Control<QPushButton>(withBackpack, "Command5").click();
    EXPECT_TRUE(backpackOpened);
}

}  // namespace
