// The construction and academy settings as the dialog shows and stores them, and where the
// settings dialogs save to.
#include "program/Settings.h"
#include "roles/BuildingForm.h"
#include "roles/SettingsForms.h"
#include "support/QtPrint.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

namespace {

// Building is a run of digits, then a comma and a number. The first eight digits are the building
// kinds, the ninth is the build choice and the tenth the speed-up, so "1010101023,3" gives
// alternating ticks, choice 2, speed-up 3 and "3" items.
TEST(BuildingForm, ReadsTheStoredTexts)
{
    struct Case {
        const char* building;
        std::array<bool, 8> kinds;
        int choice, speedUp;
        const char* items;
    };
    // A missing digit leaves a tick off or a choice at -1, and a missing comma gives "6" items. In
    // the last row 9 and 4 match no option, so both choices become -1, while the items text is
    // whatever follows the first comma, here "7,8".
    const Case cases[] = {
        {"1111111111", {1, 1, 1, 1, 1, 1, 1, 1}, 1, 1, "6"},        // the default: no comma, 6 items
        {"1010101023,3", {1, 0, 1, 0, 1, 0, 1, 0}, 2, 3, "3"},
        {"0000000000,0", {}, 0, 0, "0"},
        {"11", {1, 1}, -1, -1, "6"},                                 // too short: nothing chosen
        {"1111111194,7,8", {1, 1, 1, 1, 1, 1, 1, 1}, -1, -1, "7,8"},  // digits beyond the options
    };
    for (const Case& c : cases) {
        RoleRecord r;
        r.Building = QString::fromUtf8(c.building);
        r.MinJuN = 12;
        const BuildingForm form = ReadBuildingForm(r);
        EXPECT_EQ(form.buildKinds, c.kinds) << c.building;
        EXPECT_EQ(form.buildChoice, c.choice) << c.building;
        EXPECT_EQ(form.speedUp, c.speedUp) << c.building;
        EXPECT_EQ(form.maxSpeedUpItems, QString::fromUtf8(c.items)) << c.building;
        EXPECT_EQ(form.maxHouses, QStringLiteral("12"));
    }
}

// The reverse direction: the form's fields are put back into the digit layout that
// ReadBuildingForm takes apart.
TEST(BuildingForm, WritesTheTextsItWasReadFrom)
{
    BuildingForm form;
    form.buildKinds.fill(true);
    form.buildChoice = 1;   // 低级建筑优先
    form.speedUp = 0;       // 不使用加速
    form.maxSpeedUpItems = QStringLiteral("6");
    // Eight ticks give 11111111, then choice 1 and speed-up 0, then the comma and the items.
    EXPECT_EQ(BuildingText(form), QStringLiteral("1111111110,6"));

    // Nothing chosen: the lowest-first choice and no speed-up; the research text has no 31st digit.
    BuildingForm none;
    // The blanks around the 4 are gone from the stored text, so the writer trims what was typed.
    none.maxSpeedUpItems = QStringLiteral(" 4 ");
    EXPECT_EQ(BuildingText(none), QStringLiteral("0000000010,4"));
    EXPECT_EQ(ShuyuanText(none), QString(30, u'0'));

    // The two adjacent literals are joined into one text; the split sets off the 31st digit, the
    // research to do first. Reading and writing again must give back exactly the same text.
    for (const char* shuyuan : {"1111111111111111111111111111112", "010000000000000000000000000001" "4"}) {
        RoleRecord r;
        r.Shuyuan = QString::fromUtf8(shuyuan);
        EXPECT_EQ(ShuyuanText(ReadBuildingForm(r)), r.Shuyuan);
    }
    RoleRecord r;
    r.Shuyuan = QStringLiteral("01");   // a short text: the boxes beyond it are not ticked
    const BuildingForm shortForm = ReadBuildingForm(r);
    // Digits are matched by position: the second character of "01" ticks index 1, and the missing
    // 31st digit leaves researchFirst at -1.
    EXPECT_TRUE(shortForm.research[1]);
    EXPECT_FALSE(shortForm.research[0] || shortForm.research[2] || shortForm.research[29]);
    EXPECT_EQ(shortForm.researchFirst, -1);
}

// CheckBuildingForm returns an empty text when the form may be stored, and a message otherwise.
TEST(BuildingForm, RefusesNumbersItCannotStore)
{
    struct Case {
        const char* houses;
        const char* items;
        bool ok;
    };
    // Houses may be 0 to 99, with blanks around the number allowed; 100 is the first value refused
    // above the range. Empty text, a written-out numeral, a sign, a fraction and an exponent are
    // refused as well.
    const Case cases[] = {{"9", "6", true},   {" 0 ", "0", true}, {"99", "99", true}, {"", "6", false},
                          {"九", "6", false}, {"-1", "6", false}, {"100", "6", false}, {"9", "6.5", false},
                          {"9", "", false},   {"9", "1e2", false}};
    for (const Case& c : cases) {
        BuildingForm form;
        form.maxHouses = QString::fromUtf8(c.houses);
        form.maxSpeedUpItems = QString::fromUtf8(c.items);
        EXPECT_EQ(CheckBuildingForm(form).isEmpty(), c.ok) << c.houses << " / " << c.items;
    }
}

// Three roles with the default settings already saved. Role 2 is selected while roles 1 and 3 are
// ticked, so the two save targets share no role and a save to the wrong one shows up.
struct SavingTest : ::testing::Test {
    SavingTest()
    {
        for (int n = 1; n <= 3; ++n) {
            // The count goes up first, so that role n lies within it when it is filled in and
            // saved.
            ++t.p.RoleCount;
            t.p.role(n).GameCop = QStringLiteral("官网三国时代");
            t.p.role(n).GamePlayerName = QStringLiteral("角色%1").arg(n);
            SaveRoleSettings(t.p, static_cast<quint8>(n), SaveResetDefaults);
        }
        t.p.SelectedRole = 2;
        t.p.RoleTicked[1] = t.p.RoleTicked[3] = true;
    }
    TestProgram t;
};

// The tick array is indexed by role number, not from zero. No ticks, or a selected role of 0,
// gives an empty list.
TEST_F(SavingTest, SavesToTheSelectedOrEveryTickedRole)
{
    EXPECT_EQ(RolesToSave(t.p, SaveTo::SelectedRole), (std::vector<quint8>{2}));
    EXPECT_EQ(RolesToSave(t.p, SaveTo::TickedRoles), (std::vector<quint8>{1, 3}));
    t.p.RoleTicked[1] = t.p.RoleTicked[3] = false;
    EXPECT_TRUE(RolesToSave(t.p, SaveTo::TickedRoles).empty());
    t.p.SelectedRole = 0;
    EXPECT_TRUE(RolesToSave(t.p, SaveTo::SelectedRole).empty());
}

TEST_F(SavingTest, BuildingSettingsGoToEachRoleAndMakeItsTasksDue)
{
    // Starting from role 1's defaults means that just the fields changed below can differ from the
    // default text.
    BuildingForm form = ReadBuildingForm(t.p.role(1));
    form.buildKinds[0] = false;
    form.buildChoice = 2;
    form.speedUp = 3;
    form.maxSpeedUpItems = QStringLiteral("10");
    form.maxHouses = QStringLiteral("12");
    form.research[29] = false;
    form.researchFirst = 4;
    // A due time far from the clock's shows which roles the save made due; role 2 must still hold
    // 99999 afterwards.
    for (int n = 1; n <= 3; ++n)
        t.p.role(n).ResearchDue = t.p.role(n).BuildDue = 99999;
    // Taken after the setup, whose own saves would otherwise be counted.
    const int writes = t.p.settings.writeCount();

    SaveBuildingForm(t.p, form, RolesToSave(t.p, SaveTo::TickedRoles));
    // Two roles with several keys apiece still cost a single write of the file.
    EXPECT_EQ(t.p.settings.writeCount(), writes + 1);
    // The comparison is exact, so the clock must give the same time here as it did during the
    // save.
    const double now = t.clock.now();
    EXPECT_EQ(t.p.role(1).BuildDue, now);
    EXPECT_EQ(t.p.role(3).ResearchDue, now);
    EXPECT_EQ(t.p.role(2).BuildDue, 99999);

    t.reload();
    for (int n : {1, 3}) {
        const QString section = RoleSection(n);
        // The first kind cleared and seven left ticked give 01111111, then choice 2, speed-up 3
        // and 10 items.
        EXPECT_EQ(ReadIniValue(t.p, section, QStringLiteral("Building"), QString()), QStringLiteral("0111111123,10"));
        EXPECT_EQ(ReadIniValue(t.p, section, QStringLiteral("MinJuN"), QString()), QStringLiteral("12"));
        // Twenty-nine ones, a 0 for research[29], then 4 as the research to do first.
        EXPECT_EQ(ReadIniValue(t.p, section, QStringLiteral("Shuyuan"), QString()), QString(29, u'1') + QStringLiteral("04"));
    }
    EXPECT_EQ(t.p.role(2).Building, QStringLiteral("1111111111"));   // not ticked: untouched
    EXPECT_EQ(t.p.role(2).MinJuN, 9);
}

}  // namespace
