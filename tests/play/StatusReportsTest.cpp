/*
 * Sets up one role by hand, asks ShowTaskDetails for a line of the task list and checks what
 * reaches the recording host. A line answers in one of two ways: with a short message, or with a
 * report written to a text file, shown by its path. The host keeps messages, paths and file texts
 * in separate lists, so a test can tell which way was taken. ArenaMessage, ResearchReport and
 * StealReport are also called directly, where the wording matters and not the way it is shown.
 */
#include "ground/Dates.h"
#include "play/StatusReports.h"
#include "support/QtPrint.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {
// Reports end their lines with CR LF. Splitting on it leaves an empty last piece when the text
// ends in a line break, and the line counts below include that piece.
const QString CrLf = QStringLiteral("\r\n");

// The only role is also the selected one, because ShowTaskDetails takes no role number and reports
// on SelectedRole. role() returns a reference, so what a test fills in is the record the report is
// made from.
class TaskDetails : public ::testing::Test {
protected:
    TaskDetails()
    {
        t.p.RoleCount = 1;
        t.p.SelectedRole = 1;
    }
    RoleRecord& role() { return t.p.role(1); }
    TestProgram t;
};
}

TEST_F(TaskDetails, MessagesForLinesWithoutAReport)
{
    const struct {
        int line;
        const char* message;
    } cases[] = {{1, "当前任务无详情"}, {-1, "当前任务无详情"}, {20, "当前任务无详情"},
                 {0, "0"},              {2, "无建筑数据！"}};
    for (const auto& c : cases) {
        // The host only adds to its list, so it is emptied to leave one message for each case.
        t.host.messages.clear();
        ShowTaskDetails(t.p, c.line);
        EXPECT_EQ(t.host.messages, QStringList{QString::fromUtf8(c.message)}) << c.line;
    }
    EXPECT_TRUE(t.host.reportPaths.isEmpty());

    t.p.SelectedRole = 0;   // nothing selected: nothing to report on
    t.host.messages.clear();
    ShowTaskDetails(t.p, 3);
    EXPECT_EQ(t.host.messages, QStringList{QStringLiteral("当前任务无详情")});
}

TEST_F(TaskDetails, ArenaMessageFollowsTheArenaState)
{
    role().ArenaRank = 57;
    role().ArenaTargets = QStringLiteral("曹操,孙权,");
    const QString rank = QStringLiteral("当前排名：57") + CrLf;
    role().ArenaState = 1;
    EXPECT_EQ(ArenaMessage(role()), rank + QStringLiteral("正在挑战：曹操"));
    role().ArenaState = 2;
    EXPECT_EQ(ArenaMessage(role()), rank + QStringLiteral("正在冷却中！"));
    role().ArenaState = 0;
    ShowTaskDetails(t.p, 16);
    EXPECT_EQ(t.host.messages, QStringList{rank + QStringLiteral("当前无挑战")});
}

TEST_F(TaskDetails, BuildingReportIsShownFromItsFileAndTheFileRemoved)
{
    const double done = 46001.25;
    role().prosperity = 120;
    role().prosperityCap = 300;
    role().prosperityNeeded = 500;
    // The first value selects the name, the fourth is printed as the level and the last as the
    // finish date of a building under construction.
    role().buildings[0] = {1, 0, 0, 5, 0};
    role().buildings[1] = {10, 0, 3, 2, done};
    role().buildings[2] = {12, 0, 0, 1, 0};   // an unknown kind has no name
    ShowTaskDetails(t.p, 2);
    ASSERT_EQ(t.host.reportPaths.size(), 1);
    EXPECT_EQ(QFileInfo(t.host.reportPaths[0]).fileName(), QStringLiteral("建筑信息"));
    // The file is already gone when ShowTaskDetails returns, so the text checked below is the copy
    // the host took while the file was shown.
    EXPECT_FALSE(QFileInfo::exists(t.host.reportPaths[0]));
    const QStringList lines = t.host.reportTexts[0].split(CrLf);
    // Three heading lines, then at least 35 building lines: slots that were never filled are
    // listed too, without a name and at level 0, as lines[6] shows.
    ASSERT_GE(lines.size(), 3 + 35);
    EXPECT_EQ(lines[0], QStringLiteral("当前繁荣度：          120/300"));
    EXPECT_EQ(lines[1], QStringLiteral("升级所需繁荣度：      500"));
    EXPECT_EQ(lines[2], QString());
    EXPECT_EQ(lines[3], QStringLiteral("官府      等级：5        "));
    EXPECT_EQ(lines[4], QStringLiteral("铁匠铺    等级：2    正在建设    ") + FormatGeneralDate(done));
    EXPECT_EQ(lines[5], QStringLiteral("    等级：1        "));
    EXPECT_EQ(lines[6], QStringLiteral("    等级：0        "));
}

TEST_F(TaskDetails, ResearchAtLevelElevenIsNeverBuildable)
{
    role().academyLevel = 3;
    // With an academy at level 3, the row with 3 as its fifth value is buildable and the one with
    // 4 is not. The first row has only 1 there and still is not buildable, because its level is
    // 11.
    role().research[0] = {QStringLiteral("农业技术"), 1, 1, 11, 1, 0, 0};
    role().research[1] = {QStringLiteral("五个字技术"), 2, 1, 4, 3, 1, 46001.5};
    role().research[2] = {QStringLiteral("冶炼"), 3, 1, 2, 4, 0, 0};
    role().research[4] = {QStringLiteral("after the gap"), 5, 1, 1, 1, 0, 0};
    const QStringList lines = ResearchReport(role()).split(CrLf);
    ASSERT_EQ(lines.size(), 4);   // stops at the first empty name
    // A row that is neither buildable nor under construction keeps its blanks: 10 before the mark,
    // 3 in the mark's place, and the gaps of 4 before and after the construction text.
    const QString notBuildable = QString(10 + 3 + 4 + 4, QLatin1Char(' '));
    EXPECT_EQ(lines[0], QStringLiteral("农业技术      等级：已达最高级") + notBuildable);
    EXPECT_EQ(lines[1], QStringLiteral("五个字技术    等级：4          可建    正在建设    ") + FormatGeneralDate(46001.5));
    EXPECT_EQ(lines[2], QStringLiteral("冶炼      等级：2") + notBuildable);
    EXPECT_EQ(lines[3], QString());
}

// Widths count a Chinese character as two columns. 张飞 and Guan both fill four, so both get 40 - 4
// = 36 blanks although their lengths in characters differ.
TEST_F(TaskDetails, RelationReportsPadNamesToFortyColumns)
{
    RelationList& enemies = role().enemies;
    enemies.count = 2;
    enemies.name = {QStringLiteral("张飞"), QStringLiteral("Guan")};
    enemies.stealAt = {46001.5, 46002.0};
    enemies.treeAt = {46003.5, 46004.5};
    // 0 is reported as watered and waiting to be picked, 1 as waiting for water.
    enemies.treeShaken = {0, 1};
    ShowTaskDetails(t.p, 7);
    ShowTaskDetails(t.p, 9);
    ASSERT_EQ(t.host.reportPaths.size(), 2);
    EXPECT_EQ(QFileInfo(t.host.reportPaths[0]).fileName(), QStringLiteral("收资源"));
    EXPECT_EQ(QFileInfo(t.host.reportPaths[1]).fileName(), QStringLiteral("摇钱树"));
    const QString pad36(36, QLatin1Char(' '));
    EXPECT_EQ(t.host.reportTexts[0], QStringLiteral("张飞") + pad36 + FormatGeneralDate(46001.5) + QStringLiteral("    ") + CrLf
                                         + QStringLiteral("Guan") + pad36 + FormatGeneralDate(46002.0)
                                         + QStringLiteral("    ") + CrLf + CrLf);
    EXPECT_EQ(t.host.reportTexts[1].split(CrLf)[1],
              QStringLiteral("Guan") + pad36 + FormatGeneralDate(46004.5) + QStringLiteral("    等待浇水"));
    EXPECT_TRUE(t.host.reportTexts[1].startsWith(QStringLiteral("张飞") + pad36 + FormatGeneralDate(46003.5)
                                                 + QStringLiteral("    已浇水，等待采摘")));

    enemies.count = 3;   // a count beyond the lists: the missing pieces are left out
    EXPECT_EQ(StealReport(enemies).split(CrLf)[2], QStringLiteral("    "));
}

TEST_F(TaskDetails, ExpeditionReportListsQueuesAndGenerals)
{
    RoleRecord& r = role();
    r.ChuZhengCount = 3;
    r.ChuZhengList.resize(3);
    QStringList d(20);
    // The definition is itself joined with commas, so a comma between generals is stored as %2C
    // and shown as a semicolon.
    d[0] = QStringLiteral("赵云%2C马超");
    d[1] = QStringLiteral("黄巾军");
    d[3] = QStringLiteral("2");
    d[9] = QStringLiteral("08:00");
    d[10] = QStringLiteral("10");
    r.ChuZhengList[0].definition = d.join(QLatin1Char(','));
    r.ChuZhengList[0].runsToday = 3;
    r.ChuZhengList[0].nextRun = 46001.5;
    // Entry 1 is empty and skipped; entry 2 is short and still gives a line.
    r.ChuZhengList[2].definition = QStringLiteral("关羽");
    r.generalCount = 1;
    GeneralRecord g;
    g.name = QStringLiteral("赵云");
    g.qualityRank = 4;
    g.level = 45;
    g.loyalty = 100;
    g.fightValue = 12345;
    g.status = QStringLiteral("空闲");
    g.state = QStringLiteral("健康");
    g.arm = QStringLiteral("骑兵");
    g.assignedSoldiers = 800;
    g.troopCapacity = 1000;
    r.generals = {g};

    ShowTaskDetails(t.p, 4);
    ASSERT_EQ(t.host.reportPaths.size(), 1);
    EXPECT_EQ(QFileInfo(t.host.reportPaths[0]).fileName(), QStringLiteral("出征信息"));
    const QStringList lines = t.host.reportTexts[0].split(CrLf);
    // Two headings, two queues, two empty lines between the parts and one general make seven. The
    // general's own line break and the one the file adds leave two empty pieces at the end.
    ASSERT_EQ(lines.size(), 9) << t.host.reportTexts[0];   // the report file adds a final line break
    EXPECT_EQ(lines[0], QStringLiteral("军事队列信息："));
    // The names 赵云;马超 take 9 columns, so 31 blanks bring them to 40.
    EXPECT_EQ(lines[1], QStringLiteral("普通土匪  赵云;马超") + QString(31, QLatin1Char(' '))
                            + QStringLiteral("[完成： 3 / 10次]  开始：08:00   下次出征时间：") + FormatGeneralDate(46001.5)
                            + QStringLiteral("  目标：黄巾军"));
    // A missing start time leaves 13 blanks, the width of the part it replaces: two blanks, six
    // columns for 开始： and five for 08:00. The columns after it stay in line.
    EXPECT_EQ(lines[2], QStringLiteral("  关羽") + QString(36, QLatin1Char(' ')) + QStringLiteral("[完成： 0 /   次]")
                            + QString(13, QLatin1Char(' ')) + QStringLiteral("   下次出征时间：") + FormatGeneralDate(0));
    EXPECT_EQ(lines[3], QString());
    EXPECT_EQ(lines[4], QString());
    EXPECT_EQ(lines[5], QStringLiteral("武将信息："));
    EXPECT_EQ(lines[6], QStringLiteral("赵云    (史诗   ， 45级，忠诚：100，战力：   12345，空闲，健康，骑兵，配兵：   800/  1000)     完成时间："));
    EXPECT_EQ(lines[7], QString());
}
