// The "其它设置" form: what it shows, what it refuses, what it stores.
#include "net/WinInetHttp.h"
#include "program/Settings.h"
#include "roles/OtherForm.h"
#include "roles/SettingsForms.h"
#include "support/QtPrint.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Two roles with saved defaults, the first one selected, and helpers to read stored values and to
// make files for the browser check.
struct OtherFormTest : ::testing::Test {
    OtherFormTest()
    {
        for (int n = 1; n <= 2; ++n) {
            ++t.p.RoleCount;
            SaveRoleSettings(t.p, static_cast<quint8>(n), SaveResetDefaults);
        }
        t.p.SelectedRole = 1;
        t.p.BrowserPath = QStringLiteral("C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe");
    }
    QString stored(int role, const char* key)
    {
        return ReadIniValue(t.p, role ? RoleSection(role) : UserInfoSection, QString::fromLatin1(key), QStringLiteral("<none>"));
    }
    // Makes a real file in the test's folder, with or without the owner's execute right, and
    // returns its full path. It is closed before the rights are changed.
    QString file(const char* name, bool executable)
    {
        const QString path = QDir(t.dir()).filePath(QString::fromLatin1(name));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\n");
        f.close();
        if (executable)
            f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return path;
    }
    TestProgram t;
};

// The form shows texts the user can edit, so one stored value may be split over several fields and
// others are converted.
TEST_F(OtherFormTest, ShowsTheDefaultsOfANewRole)
{
    const OtherForm form = ReadOtherForm(t.p, 1);
    EXPECT_EQ(form.farmDuration, -1);   // mode 0, harvest only, is none of the choices
    EXPECT_EQ(form.farmShares, QStringLiteral("30%:35%:35%"));
    EXPECT_EQ(form.questStars, (std::array<int, 3>{1, 0, 0}));
    // The four flags stand, in order, for 疲劳, 疾病, 中毒 and 濒死.
    EXPECT_EQ(form.treat, (std::array<bool, 4>{false, false, true, true}));
    // Reach and troops are stored as one text, the reach digit in front; the form shows them
    // apart.
    EXPECT_EQ(form.arenaReach, QStringLiteral("5"));
    EXPECT_EQ(form.arenaTroops, QStringLiteral("DND100D100D100D100"));
    EXPECT_EQ(form.blackMarket, QStringLiteral("*图纸,五级混元石"));
    EXPECT_EQ(form.quizSeconds, QStringLiteral("30"));
    EXPECT_EQ(form.timeOutSeconds, QStringLiteral("5"));
    EXPECT_EQ(form.browserPath, t.p.BrowserPath);

    RoleRecord& r = t.p.role(2);
    // An emptied farm or star text is shown as the same defaults a new role has.
    r.FarmCord.clear();
    r.GameTaskStar.clear();
    r.YiGuanYL = QStringLiteral("疲劳疾病");
    // The program holds milliseconds and the form shows seconds, so 2500 appears as "2.5".
    t.p.HttpTimeOutMs = 2500;
    const OtherForm other = ReadOtherForm(t.p, 2);
    EXPECT_EQ(other.farmShares, QStringLiteral("30%:35%:35%"));
    EXPECT_EQ(other.questStars, (std::array<int, 3>{1, 0, 0}));
    EXPECT_EQ(other.treat, (std::array<bool, 4>{true, true, false, false}));
    EXPECT_EQ(other.timeOutSeconds, QStringLiteral("2.5"));
}

TEST_F(OtherFormTest, RefusesWhatCannotBeStored)
{
    const QString script = file("notes.txt", false);
    const QString browser = file("browser", true);
    // A case changes one thing in an otherwise valid form and names how the refusal must begin,
    // which shows that the right field was blamed.
    struct Case {
        std::function<void(OtherForm&)> change;
        const char* messageStart;   // empty: accepted
    };
    // The arena reach may be 0 but not 6. The timeout may be a fraction but not 0. A browser path
    // must name an existing executable file, and quotes around it are allowed. The web address
    // needs both host and port, the port has to fit the TCP range up to 65535, and outer blanks
    // are ignored.
    const Case cases[] = {
        {[](OtherForm&) {}, ""},
        // Shares that cannot be stored keep the farm plan as it was, and the rest is saved.
        {[](OtherForm& f) { f.farmDuration = 0; f.farmShares = QStringLiteral("30%:30%:30%"); }, ""},
        {[](OtherForm& f) { f.farmDuration = 4; f.farmShares = QStringLiteral("20:30%:50"); }, ""},
        {[](OtherForm& f) { f.arenaReach.clear(); }, "竞技场"},
        {[](OtherForm& f) { f.arenaReach = QStringLiteral("6"); }, "竞技场"},
        {[](OtherForm& f) { f.arenaReach = QStringLiteral("0"); }, ""},
        {[](OtherForm& f) { f.quizSeconds = QStringLiteral("半分钟"); }, "文策天下"},
        {[](OtherForm& f) { f.timeOutSeconds = QStringLiteral("abc"); }, "连接游戏超时"},
        {[](OtherForm& f) { f.timeOutSeconds = QStringLiteral("0"); }, "连接游戏超时"},
        {[](OtherForm& f) { f.timeOutSeconds = QStringLiteral("2.5"); }, ""},
        {[&](OtherForm& f) { f.browserPath = QDir(t.dir()).filePath(QStringLiteral("missing")); }, "浏览器地址"},
        {[&](OtherForm& f) { f.browserPath = script; }, "浏览器地址"},
        {[&](OtherForm& f) { f.browserPath = u'"' + browser + u'"'; }, ""},
        {[](OtherForm& f) { f.webAddress = QStringLiteral("8480"); }, "网页地址"},
        {[](OtherForm& f) { f.webAddress = QStringLiteral("127.0.0.1:99999"); }, "端口"},
        {[](OtherForm& f) { f.webAddress = QStringLiteral(" 127.0.0.1:8480 "); }, ""},
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        // A fresh form per case, so one case's change can't affect the next.
        OtherForm form = ReadOtherForm(t.p, 1);
        cases[k].change(form);
        const QString message = CheckOtherForm(t.p, form);
        // The first character of an empty literal is the terminating zero, so this is false for
        // the cases that must be accepted.
        if (*cases[k].messageStart)
            EXPECT_TRUE(message.startsWith(QString::fromUtf8(cases[k].messageStart))) << "case " << k << ": " << message;
        else
            EXPECT_TRUE(message.isEmpty()) << "case " << k << ": " << message;
    }
}

TEST_F(OtherFormTest, StoresEveryRoleAndTheProgramWideSettings)
{
    // Role 2 gets a different plan on disk, so that finding role 1's plan there later proves that
    // the save replaced it.
    t.p.role(2).FarmCord = QStringLiteral("2:10%:45%:45%");
    SaveRoleSettings(t.p, 2, SaveRewrite);
    t.p.RoleTicked[1] = t.p.RoleTicked[2] = true;
    OtherForm form = ReadOtherForm(t.p, 1);
    form.questStars = {3, 2, 4};
    form.treat = {true, false, true, false};
    form.arenaReach = QStringLiteral("3");
    form.arenaTroops = QStringLiteral("DND50");
    form.blackMarket = QStringLiteral("??图纸");
    form.quizSeconds = QStringLiteral("12");
    form.timeOutSeconds = QStringLiteral("5");
    form.browserPath = QStringLiteral("\"\"");   // quotes around nothing: the desktop's browser
    form.webAddress = QStringLiteral(" 127.0.0.1:8480");
    // Both the setting and the live HTTP object start away from 5000, so the checks after the save
    // show that each was changed.
    t.p.HttpTimeOutMs = 9000;
    t.p.Http->SetTimeOut(9000);
    ASSERT_TRUE(CheckOtherForm(t.p, form).isEmpty());
    EXPECT_FALSE(TreatsNoState(form));

    // The role fields go to the listed roles; the quiz time, timeout, browser and web address are
    // stored once for the program.
    SaveOtherForm(t.p, form, RolesToSave(t.p, SaveTo::TickedRoles));
    EXPECT_EQ(t.p.HttpTimeOutMs, 5000);
    EXPECT_EQ(t.p.Http->TimeOut(), 5000);   // applied at once
    t.reload();
    for (int n : {1, 2}) {
        EXPECT_EQ(stored(n, "GameTaskStar"), QStringLiteral("3,2,4"));
        // The ticked states are written one after the other without a separator.
        EXPECT_EQ(stored(n, "YiGuanYL"), QStringLiteral("疲劳中毒"));
        // Reach "3" is put in front of troops "DND50".
        EXPECT_EQ(stored(n, "JingjiChangPeibing"), QStringLiteral("3DND50"));
        EXPECT_EQ(stored(n, "AutoHeiShiBuy"), QStringLiteral("??图纸"));
    }
    // "只收获" is a choice like any other: the ticked roles take the plan shown.
    EXPECT_FALSE(FarmPlanKept(form));
    // A duration of -1 in the form is stored as mode 0, harvest only.
    EXPECT_EQ(stored(1, "FarmCord"), QStringLiteral("0:30%:35%:35%"));
    EXPECT_EQ(stored(2, "FarmCord"), QStringLiteral("0:30%:35%:35%"));
    EXPECT_EQ(stored(0, "QuestionTime"), QStringLiteral("12"));
    EXPECT_EQ(stored(0, "TimeOut"), QStringLiteral("5000"));
    // The key is present with an empty value; the quotes were taken off before storing.
    EXPECT_EQ(stored(0, "BrowserUrl"), QString());
    EXPECT_EQ(stored(0, "WebAddress"), QStringLiteral("127.0.0.1:8480"));
    EXPECT_EQ(t.p.WebAddress, QStringLiteral("127.0.0.1:8480"));

    // farmDuration is the position of a choice, not the stored number: position 3 is stored as 4.
    // Shares typed without a percent sign get one, so "20:30%:50" becomes "20%:30%:50%".
    form.farmDuration = 3;
    form.farmShares = QStringLiteral("20:30%:50");
    form.treat = {};
    EXPECT_TRUE(TreatsNoState(form));
    // Given role 2 alone, so role 1 must keep the plan from the first save.
    SaveOtherForm(t.p, form, {2});
    EXPECT_EQ(stored(2, "FarmCord"), QStringLiteral("4:20%:30%:50%"));
    EXPECT_EQ(stored(2, "YiGuanYL"), QString());
    EXPECT_EQ(stored(1, "FarmCord"), QStringLiteral("0:30%:35%:35%"));

    // Shares that do not add up to 100: the plan stays, everything else is saved.
    for (const char* shares : {"30%:30%:30%", "30%:70%", "a:b:c"}) {
        // The three texts fail in different ways: a sum of 90, two shares instead of three, and no
        // numbers at all.
        SCOPED_TRACE(shares);
        form.farmShares = QString::fromLatin1(shares);
        form.quizSeconds = QStringLiteral("15");
        form.expandBackpack = false;
        ASSERT_TRUE(CheckOtherForm(t.p, form).isEmpty());
        // The check lets such shares pass, so a caller has to ask FarmPlanKept to learn that the
        // plan will not be stored.
        EXPECT_TRUE(FarmPlanKept(form));
        SaveOtherForm(t.p, form, {2});
        EXPECT_EQ(stored(2, "FarmCord"), QStringLiteral("4:20%:30%:50%"));
        EXPECT_EQ(stored(0, "QuestionTime"), QStringLiteral("15"));
        EXPECT_EQ(stored(2, "AutoKuoBeibao"), QStringLiteral("0"));
    }
    t.reload();
    // The box was cleared in saves to role 2 alone; role 1 still has its 1.
    EXPECT_EQ(t.p.role(2).AutoKuoBeibao, 0);
    EXPECT_EQ(t.p.role(1).AutoKuoBeibao, 1);
    EXPECT_FALSE(ReadOtherForm(t.p, 2).expandBackpack);
}

}  // namespace
