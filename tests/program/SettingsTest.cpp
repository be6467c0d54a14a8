#include "program/Settings.h"
#include "store/SecretBox.h"
#include "store/ValueCodec.h"
#include "support/TestProgram.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
void WriteRaw(TestProgram& t, const QString& section, const QString& key, const QString& plain)
{
    t.p.settings.setValue(section, key, EncodeIniText(plain));
}

// Gives every stored setting of a role a value different from its default.
void FillEverySetting(RoleRecord& r, int n)
{
    const QString s = QString::number(n);
    r.GameCop = QStringLiteral("官方") + s;
    r.GameServer = QStringLiteral("双线12区");
    r.GameUser = QStringLiteral("user") + s;
    r.GamePwd = QStringLiteral("p@ss 密码") + s;
    r.GameUrl = QStringLiteral("http://127.0.0.1/s1/sanguo/index.jsp?x=") + s;
    r.GamePlayerID = QStringLiteral("9000") + s;
    r.GamePlayerName = QStringLiteral("曹操") + s;
    r.GamePlayerNation = QStringLiteral("魏");
    r.Building = QStringLiteral("0101010101");
    r.MinJuN = 12;
    r.Shuyuan = QStringLiteral("2222");
    r.FarmCord = QStringLiteral("1:10%:45%:45%");
    r.TaskList = QStringLiteral("101010101V3");
    r.YiGuanYL = QStringLiteral("中毒");
    r.ChuZhengCount = 2;
    r.ChuZhengList = {QueueEntry{QStringLiteral("a,b%2Cc")}, QueueEntry{QStringLiteral("d,e")}};
    r.AutoShuaJiangNumber = 1;
    r.AutoShuaJiangStr = {QStringLiteral("2026-12-14 20:00:00,1,7")};
    r.AutoShuaJiangLitleStr = QStringLiteral("0101");
    r.AutoShuaJiangQ = 8;
    r.ZengSong = QStringLiteral("1%2C2,5,1");
    r.GetZengSongUID = QStringLiteral(",张三,");
    r.GameTaskStar = QStringLiteral("3,2,1");
    r.AutoUseList = QStringLiteral(",x,");
    r.AutoDiuList = QStringLiteral(",y,");
    r.JingjiChangPeibing = QStringLiteral("3DND50");
    r.Luban = QStringLiteral("0鲁班");
    r.AutoZhengBingLin = QStringLiteral("初级征兵令");
    r.AutoExecution = QStringLiteral("20;回生丹");
    r.AutoLoyalty = 70;
    r.AutoGfs = QStringLiteral("玉佩");
    r.AutoHeiShiBuy = QStringLiteral("??图纸");
}

void ExpectSameSettings(const RoleRecord& a, const RoleRecord& b)
{
    EXPECT_EQ(a.GameCop, b.GameCop);
    EXPECT_EQ(a.GameServer, b.GameServer);
    EXPECT_EQ(a.GameUser, b.GameUser);
    EXPECT_EQ(a.GamePwd, b.GamePwd);
    EXPECT_EQ(a.GameUrl, b.GameUrl);
    EXPECT_EQ(a.GamePlayerID, b.GamePlayerID);
    EXPECT_EQ(a.GamePlayerName, b.GamePlayerName);
    EXPECT_EQ(a.GamePlayerNation, b.GamePlayerNation);
    EXPECT_EQ(a.Building, b.Building);
    EXPECT_EQ(a.MinJuN, b.MinJuN);
    EXPECT_EQ(a.Shuyuan, b.Shuyuan);
    EXPECT_EQ(a.FarmCord, b.FarmCord);
    EXPECT_EQ(a.TaskList, b.TaskList);
    EXPECT_EQ(a.YiGuanYL, b.YiGuanYL);
    ASSERT_EQ(a.ChuZhengCount, b.ChuZhengCount);
    for (int j = 0; j < a.ChuZhengCount; ++j)
        EXPECT_EQ(a.ChuZhengList[size_t(j)].definition, b.ChuZhengList[size_t(j)].definition);
    ASSERT_EQ(a.AutoShuaJiangNumber, b.AutoShuaJiangNumber);
    EXPECT_EQ(a.AutoShuaJiangStr, b.AutoShuaJiangStr);
    EXPECT_EQ(a.AutoShuaJiangLitleStr, b.AutoShuaJiangLitleStr);
    EXPECT_EQ(a.AutoShuaJiangQ, b.AutoShuaJiangQ);
    EXPECT_EQ(a.ZengSong, b.ZengSong);
    EXPECT_EQ(a.GetZengSongUID, b.GetZengSongUID);
    EXPECT_EQ(a.GameTaskStar, b.GameTaskStar);
    EXPECT_EQ(a.AutoUseList, b.AutoUseList);
    EXPECT_EQ(a.AutoDiuList, b.AutoDiuList);
    EXPECT_EQ(a.JingjiChangPeibing, b.JingjiChangPeibing);
    EXPECT_EQ(a.Luban, b.Luban);
    EXPECT_EQ(a.AutoZhengBingLin, b.AutoZhengBingLin);
    EXPECT_EQ(a.AutoExecution, b.AutoExecution);
    EXPECT_EQ(a.AutoLoyalty, b.AutoLoyalty);
    EXPECT_EQ(a.AutoGfs, b.AutoGfs);
    EXPECT_EQ(a.AutoHeiShiBuy, b.AutoHeiShiBuy);
}
}

TEST(ReadIniValue, MissingPresentEmptyAndEqualToDefault)
{
    TestProgram t;
    EXPECT_EQ(ReadIniValue(t.p, QStringLiteral("Role1"), QStringLiteral("FarmCord"), QStringLiteral("dflt")), QStringLiteral("dflt"));
    t.p.settings.setValue(QStringLiteral("Role1"), QStringLiteral("FarmCord"), QString());
    EXPECT_EQ(ReadIniValue(t.p, QStringLiteral("Role1"), QStringLiteral("FarmCord"), QStringLiteral("dflt")), QString());
    // A stored text equal to the default comes back as it stands, undecoded.
    t.p.settings.setValue(QStringLiteral("Role1"), QStringLiteral("X"), QStringLiteral("  Q7  "));
    EXPECT_EQ(ReadIniValue(t.p, QStringLiteral("Role1"), QStringLiteral("X"), QStringLiteral("Q7")), QStringLiteral("Q7"));
}

TEST(ReadIniValue, KeepsValuesLongerThanTheOldBuffer)
{
    TestProgram t;
    const QString longText = QString(3000, QChar(0x5F20));   // 6000 bytes in the code page
    WriteIniValue(t.p, QStringLiteral("Role1"), QStringLiteral("AutoUseList"), longText);
    t.p.settings.load();
    EXPECT_EQ(ReadIniValue(t.p, QStringLiteral("Role1"), QStringLiteral("AutoUseList"), QString()), longText);
}

TEST(ReadIniValue, UndecodableValueReadsEmptyAndWarnsOnce)
{
    TestProgram t;
    t.p.settings.setValue(QStringLiteral("Role1"), QStringLiteral("A"), QStringLiteral("not-encoded"));
    t.p.settings.setValue(QStringLiteral("Role1"), QStringLiteral("B"), QStringLiteral("also bad"));
    EXPECT_EQ(ReadIniValue(t.p, QStringLiteral("Role1"), QStringLiteral("A"), QString()), QString());
    EXPECT_EQ(ReadIniValue(t.p, QStringLiteral("Role1"), QStringLiteral("B"), QString()), QString());
    EXPECT_EQ(t.warnings.size(), 1);
}

TEST(LoadAllSettings, EmptyFileGivesDefaults)
{
    TestProgram t;
    t.reload();
    EXPECT_EQ(t.p.RoleCount, 0);
    EXPECT_EQ(t.p.QuestionTime, 30);
    LoadStartupSettings(t.p);
    EXPECT_EQ(t.p.HttpTimeOutMs, 5000);
    EXPECT_EQ(t.p.BrowserPath, QStringLiteral("C:\\Program Files\\Google\\Chrome\\Application\\chrome.exe"));
}

TEST(LoadAllSettings, CutsListCountToTheCapacity)
{
    TestProgram t;
    WriteRaw(t, UserInfoSection, QStringLiteral("ListCount"), QStringLiteral("300"));
    WriteRaw(t, QStringLiteral("Role255"), QStringLiteral("GameUser"), QStringLiteral("last"));
    WriteRaw(t, QStringLiteral("Role256"), QStringLiteral("GameUser"), QStringLiteral("beyond"));
    t.reload();
    EXPECT_EQ(t.p.RoleCount, 255);
    EXPECT_EQ(t.p.role(255).GameUser, QStringLiteral("last"));
    // Missing sections load as defaults.
    EXPECT_EQ(t.p.role(1).FarmCord, QStringLiteral("0:30%:35%:35%"));
    EXPECT_EQ(t.p.role(1).MinJuN, 9);
    EXPECT_EQ(t.p.role(1).RecruitState, QStringLiteral(",0,6,0"));
}

// A count that cannot be read (missing, plain, not a whole number) or that is larger than the
// Role sections there (however large) gives way to those sections, so that no stored role drops
// out of the list, no blank roles fill it, and a role added later never overwrites Role1.
TEST(LoadAllSettings, RoleCountFromAnUnusableListCount)
{
    struct Case {
        const char* what;
        std::optional<QString> stored;   // as it stands in the file
        int roles;
    };
    const Case cases[] = {
        {"beyond 16 bits", EncodeIniText(QStringLiteral("70000")), 4},
        {"beyond 64 bits", EncodeIniText(QStringLiteral("99999999999999999999")), 4},
        {"more than the sections", EncodeIniText(QStringLiteral("256")), 4},
        {"fewer than the sections", EncodeIniText(QStringLiteral("2")), 2},
        {"plain", QStringLiteral("3"), 4},
        {"plain, large", QStringLiteral("40000"), 4},
        {"exponent", EncodeIniText(QStringLiteral("1e5")), 4},
        {"hexadecimal", EncodeIniText(QStringLiteral("0x10")), 4},
        {"negative", EncodeIniText(QStringLiteral("-1")), 4},
        {"empty", QString(), 4},
        {"missing", std::nullopt, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestProgram t;
        if (c.stored)
            t.p.settings.setValue(UserInfoSection, QStringLiteral("ListCount"), *c.stored);
        // Role 3 is missing: the highest section counts, the gap reads as defaults.
        for (const char* section : {"Role1", "role2", "Role4", "Role04", "RoleX", "Orc"})
            WriteRaw(t, QString::fromLatin1(section), QStringLiteral("GameUser"), QString::fromLatin1(section));
        t.reload();
        EXPECT_EQ(t.p.RoleCount, c.roles);
        EXPECT_EQ(t.p.role(2).GameUser, QStringLiteral("role2"));
        if (c.roles == 4) {
            EXPECT_EQ(t.p.role(4).GameUser, QStringLiteral("Role4"));
            ASSERT_EQ(t.warnings.size(), 1);
            EXPECT_TRUE(t.warnings[0].endsWith(QStringLiteral("个帐号段，按 4 个读取"))
                        || t.warnings[0].endsWith(QStringLiteral("按现有的 4 个帐号段读取"))) << t.warnings[0].toStdString();
        }
    }
}

TEST(LoadAllSettings, ReadsExactlyTheCountedListEntries)
{
    TestProgram t;
    WriteRaw(t, UserInfoSection, QStringLiteral("ListCount"), QStringLiteral("1"));
    WriteRaw(t, QStringLiteral("Role1"), QStringLiteral("ChuZhengCount"), QStringLiteral("3"));
    for (int j = 0; j < 4; ++j)
        WriteRaw(t, QStringLiteral("Role1"), QStringLiteral("ChuZhengList%1").arg(j), QStringLiteral("q%1").arg(j));
    t.reload();
    const RoleRecord& r = t.p.role(1);
    ASSERT_EQ(r.ChuZhengList.size(), 3u);
    EXPECT_EQ(r.ChuZhengList[0].definition, QStringLiteral("q0"));
    EXPECT_EQ(r.ChuZhengList[2].definition, QStringLiteral("q2"));
    EXPECT_TRUE(r.AutoShuaJiangStr.empty());
    EXPECT_TRUE(t.warnings.isEmpty());
}

// A count larger than the entries the section holds covers those entries only (a gap before
// the last one reads as an empty entry), with one line for each such count.
TEST(LoadAllSettings, ListCountsAreCutToTheEntriesThere)
{
    TestProgram t;
    WriteRaw(t, UserInfoSection, QStringLiteral("ListCount"), QStringLiteral("1"));
    WriteRaw(t, QStringLiteral("Role1"), QStringLiteral("ChuZhengCount"), QStringLiteral("32767"));
    WriteRaw(t, QStringLiteral("Role1"), QStringLiteral("ChuZhengList0"), QStringLiteral("q0"));
    WriteRaw(t, QStringLiteral("Role1"), QStringLiteral("chuzhenglist2"), QStringLiteral("q2"));
    WriteRaw(t, QStringLiteral("Role1"), QStringLiteral("ChuZhengList02"), QStringLiteral("not entry 2"));
    WriteRaw(t, QStringLiteral("Role1"), QStringLiteral("AutoShuaJiangNumber"), QStringLiteral("500"));
    t.reload();
    const RoleRecord& r = t.p.role(1);
    EXPECT_EQ(r.ChuZhengCount, 3);
    ASSERT_EQ(r.ChuZhengList.size(), 3u);
    EXPECT_EQ(r.ChuZhengList[1].definition, QString());
    EXPECT_EQ(r.ChuZhengList[2].definition, QStringLiteral("q2"));
    EXPECT_EQ(r.AutoShuaJiangNumber, 0);
    EXPECT_EQ(t.warnings, (QStringList{QStringLiteral("设置文件中 [Role1] ChuZhengCount 为 32767，但只有 3 条，按 3 条读取"),
                                       QStringLiteral("设置文件中 [Role1] AutoShuaJiangNumber 为 500，但只有 0 条，按 0 条读取")}));
}

TEST(SaveRoleSettings, EverySettingRoundTrips)
{
    TestProgram t;
    t.p.RoleCount = 2;
    for (int n = 1; n <= 2; ++n) {
        FillEverySetting(t.p.role(n), n);
        SaveRoleSettings(t.p, quint8(n), SaveRewrite);
    }
    const RoleRecord first = t.p.role(1), second = t.p.role(2);
    t.reload();
    EXPECT_EQ(t.p.RoleCount, 2);
    ExpectSameSettings(t.p.role(1), first);
    ExpectSameSettings(t.p.role(2), second);
}

TEST(SaveRoleSettings, ResetKeepsLoginAndMarksAndRestoresDefaults)
{
    TestProgram t;
    t.p.RoleCount = 1;
    FillEverySetting(t.p.role(1), 1);
    SaveRoleSettings(t.p, 1, SaveResetDefaults);
    t.reload();
    const RoleRecord& r = t.p.role(1);
    EXPECT_EQ(r.GamePwd, QStringLiteral("p@ss 密码1"));
    EXPECT_EQ(r.GamePlayerName, QStringLiteral("曹操1"));
    EXPECT_EQ(r.AutoShuaJiangLitleStr, QStringLiteral("0101"));
    ExpectSameSettings(r, [&] {
        RoleRecord d = r;
        ResetRoleSettings(d);
        return d;
    }());
    EXPECT_EQ(r.TaskList, QString());
    EXPECT_EQ(r.ChuZhengCount, 0);
    EXPECT_EQ(r.AutoHeiShiBuy, QStringLiteral("*图纸,五级混元石"));
    EXPECT_EQ(r.AutoShuaJiangQ, 6);
}

TEST(SaveRoleSettings, RemoveModeLeavesNoSectionAndLowersTheCount)
{
    TestProgram t;
    t.p.RoleCount = 2;
    FillEverySetting(t.p.role(2), 2);
    SaveRoleSettings(t.p, 2, SaveRewrite);
    t.p.RoleCount = 1;
    SaveRoleSettings(t.p, 2, SaveRemove);
    EXPECT_FALSE(t.p.settings.hasSection(QStringLiteral("Role2")));
    EXPECT_TRUE(t.p.role(2).GamePlayerName.isEmpty());
    IniFile onDisk(t.p.settingsPath());
    ASSERT_TRUE(onDisk.load());
    EXPECT_FALSE(onDisk.hasSection(QStringLiteral("Role2")));
    EXPECT_EQ(DecodeIniText(*onDisk.value(UserInfoSection, QStringLiteral("ListCount"))), QStringLiteral("1"));
}

TEST(Passwords, AreNeverReadableInTheFile)
{
    TestProgram t;
    t.p.RoleCount = 1;
    t.p.role(1).GamePwd = QStringLiteral("secret-密码-42");
    SaveRoleSettings(t.p, 1, SaveRewrite);
    const QString raw = ReadFileText(t.p.settingsPath());
    EXPECT_FALSE(raw.contains(QStringLiteral("secret")));
    const QString stored = DecodeIniText(*t.p.settings.value(QStringLiteral("Role1"), QStringLiteral("GamePwd")));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("enc1:")));
    EXPECT_FALSE(stored.contains(QStringLiteral("secret")));
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                        | QFile::WriteOther | QFile::ExeOther;
    EXPECT_FALSE(QFile::permissions(t.p.settingsPath()) & others);
    t.reload();
    EXPECT_EQ(t.p.role(1).GamePwd, QStringLiteral("secret-密码-42"));
}

TEST(Passwords, PlainValueOfAnOlderFileIsReadAndSealedOnTheNextWrite)
{
    TestProgram t;
    WriteRaw(t, UserInfoSection, QStringLiteral("ListCount"), QStringLiteral("1"));
    WriteRaw(t, QStringLiteral("Role1"), QStringLiteral("GamePwd"), QStringLiteral("oldplain"));
    t.reload();
    EXPECT_EQ(t.p.role(1).GamePwd, QStringLiteral("oldplain"));
    SaveRoleSettings(t.p, 1, SaveRewrite);
    EXPECT_TRUE(SecretBox::IsSealed(DecodeIniText(*t.p.settings.value(QStringLiteral("Role1"), QStringLiteral("GamePwd")))));
}

TEST(RemoveRole, ShiftsRecordsMarksAndSectionsInOneWrite)
{
    TestProgram t;
    t.p.RoleCount = 3;
    for (int n = 1; n <= 3; ++n) {
        t.p.role(n).GameUser = QStringLiteral("u%1").arg(n);
        t.p.role(n).AutoShuaJiangLitleStr = QStringLiteral("abc").left(n + 1);
        t.p.RoleTicked[size_t(n)] = n != 3;
        SaveRoleSettings(t.p, quint8(n), SaveRewrite);
    }
    t.p.CurrentRole = 3;
    const int writes = t.p.settings.writeCount();
    ASSERT_TRUE(RemoveRole(t.p, 2));
    EXPECT_EQ(t.p.settings.writeCount(), writes + 1);
    EXPECT_EQ(t.p.RoleCount, 2);
    EXPECT_EQ(t.p.role(2).GameUser, QStringLiteral("u3"));
    EXPECT_EQ(t.p.role(1).AutoShuaJiangLitleStr, QStringLiteral("a"));
    EXPECT_FALSE(t.p.RoleTicked[2]);
    EXPECT_EQ(t.p.CurrentRole, 2);   // the live login follows its record
    t.reload();
    EXPECT_EQ(t.p.RoleCount, 2);
    EXPECT_EQ(t.p.role(2).GameUser, QStringLiteral("u3"));
    // Every role's marks lose position 2 on disk too, also those of the roles before it.
    EXPECT_EQ(t.p.role(1).AutoShuaJiangLitleStr, QStringLiteral("a"));
    EXPECT_EQ(t.p.role(2).AutoShuaJiangLitleStr, QStringLiteral("ac"));
    EXPECT_FALSE(t.p.settings.hasSection(QStringLiteral("Role3")));
}

TEST(RemoveRole, LastRoleLeavesAnEmptyTable)
{
    TestProgram t;
    t.p.RoleCount = 1;
    SaveRoleSettings(t.p, 1, SaveRewrite);
    t.p.CurrentRole = 1;
    t.p.GatewayUrl = QStringLiteral("http://x/http.do");
    ASSERT_TRUE(RemoveRole(t.p, 1));
    EXPECT_EQ(t.p.RoleCount, 0);
    EXPECT_EQ(t.p.CurrentRole, 0);
    EXPECT_TRUE(t.p.GatewayUrl.isEmpty());
    EXPECT_FALSE(t.p.settings.hasSection(QStringLiteral("Role1")));
    EXPECT_FALSE(RemoveRole(t.p, 1));
}
