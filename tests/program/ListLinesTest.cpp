/*
 * Checks the texts of the window's lists: due times, role lines, status numbers and traffic. The
 * formatting functions take a program or a role record and return a string, so nothing needs to be
 * drawn. ListLineCache stands behind them: it remembers the text last set for a line and reports
 * whether a new one differs.
 */
#include "ground/CodePage.h"
#include "ground/Dates.h"
#include "program/ListLines.h"
#include "program/Tasks.h"
#include "support/QtPrint.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

TEST(ListLines, DueTextShowsNoDateForZeroAndAStarOncePassed)
{
    TestProgram t;
    const double now = t.clock.now();
    EXPECT_EQ(FormatDue(t.p, 0), QStringLiteral("    "));
    EXPECT_EQ(FormatDue(t.p, now + OneMinute), QStringLiteral("    ") + FormatGeneralDate(now + OneMinute));
    EXPECT_EQ(FormatDue(t.p, now - OneMinute), QStringLiteral("    ") + FormatGeneralDate(now - OneMinute) + QStringLiteral("★"));

    RoleRecord r;
    r.MailDue = now - OneMinute;
    EXPECT_EQ(TaskLine(t.p, r, 6), QStringLiteral("获取邮件附件    ") + FormatGeneralDate(r.MailDue) + QStringLiteral("★"));
    // The task name is filled up to 12 columns, here 6 and 6 blanks, and the four blanks of an
    // unset due time follow.
    EXPECT_EQ(TaskLine(t.p, r, 0), QStringLiteral("收资源          "));
}

TEST(ListLines, RoleLineShowsNumberServerMarkerNameAndNation)
{
    TestProgram t;
    t.p.RoleCount = 12;
    RoleRecord& r = t.p.role(12);
    r.GameServer = QStringLiteral("S7");
    r.GamePlayerName = QStringLiteral("诸葛");
    r.GamePlayerNation = QStringLiteral("吴");
    // The number after the V is the marker shown between server and name. Without it the marker is
    // empty and its two surrounding blanks remain; RoleCaption leaves out both marker and nation.
    r.TaskList = QStringLiteral("101V3");
    EXPECT_EQ(RoleListLine(t.p, 12), QStringLiteral("12 【S7】 3 诸葛(吴)"));
    r.TaskList = QStringLiteral("101");
    EXPECT_EQ(RoleListLine(t.p, 12), QStringLiteral("12 【S7】  诸葛(吴)"));
    EXPECT_EQ(RoleCaption(t.p, 12), QStringLiteral("12 【S7】 诸葛"));
    EXPECT_EQ(RoleFrameCaption(t.p), QStringLiteral("角色信息： (12/255)"));
}

TEST(ListLines, StatusNumbersEndInOneColumn)
{
    RoleRecord r;
    r.money = 1234567;
    r.wood = 5;
    r.execution = -12;
    r.buildings[0].level = 18;
    const QString tenBlanks(10, QLatin1Char(' '));
    // The columns add up to 33: 8 for the label, 10 and 6 blanks, and 9 for the number with its
    // separators.
    EXPECT_EQ(StatusLine(r, 0), QStringLiteral("铜币  ：") + tenBlanks + QString(6, QLatin1Char(' ')) + QStringLiteral("1,234,567"));
    // Here it is 8 for the label, 10 and 11 blanks, 2 digits and 2 columns for 级, again 33.
    EXPECT_EQ(StatusLine(r, 8), QStringLiteral("官府  ：") + tenBlanks + QString(11, QLatin1Char(' ')) + QStringLiteral("18级"));
    // Line 8 keeps two columns fewer for its number and ends in "级": every line is as wide.
    for (int line = 0; line < StatusLineCount; ++line)
        EXPECT_EQ(CodePageWidth(StatusLine(r, line)), 33) << line;
    r.money = 2147483647;   // wider than its column: no blanks, nothing cut
    EXPECT_TRUE(StatusLine(r, 0).endsWith(QStringLiteral("2,147,483,647")));
}

TEST(ListLines, TrafficInMegabytes)
{
    EXPECT_EQ(TrafficText(0), QStringLiteral("0.00M"));
    EXPECT_EQ(TrafficText(1024 * 1024 * 3 / 2), QStringLiteral("1.50M"));
    // The extra 5000 bytes are about 0.005 of a megabyte and vanish in the rounding to two
    // decimals.
    EXPECT_EQ(TrafficText(qint64(1234) * 1024 * 1024 + 5000), QStringLiteral("1,234.00M"));
    EXPECT_EQ(GroupedNumber(-1234), QStringLiteral("-1,234"));
}

// SetListLine returns true when the text differs from the one remembered for that line and list,
// which is when the line has to be written. A line number beyond the list returns false as well.
TEST(ListLines, CacheWritesOnlyChangedLines)
{
    ListLineCache cache;
    EXPECT_FALSE(cache.SetListLine(0, 1, QString()));   // an empty line is already empty
    EXPECT_TRUE(cache.SetListLine(0, 1, QStringLiteral("a")));
    EXPECT_FALSE(cache.SetListLine(0, 1, QStringLiteral("a")));
    EXPECT_TRUE(cache.SetListLine(0, 2, QStringLiteral("a")));   // the other list keeps its own texts
    EXPECT_TRUE(cache.SetListLine(20, 1, QStringLiteral("b")));
    EXPECT_FALSE(cache.SetListLine(21, 1, QStringLiteral("b")));   // no such line
    EXPECT_FALSE(cache.SetListLine(10, 2, QStringLiteral("b")));
    // Forgetting empties the remembered texts, so the same "a" counts as a change again.
    cache.forgetLines();
    EXPECT_TRUE(cache.SetListLine(0, 1, QStringLiteral("a")));
}
