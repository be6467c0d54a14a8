#include "ground/Dates.h"
#include "ground/Wait.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(PadText, CountsChineseCharactersTwiceAndAligns)
{
    struct Case { QString text; qint16 width; bool right; QString expected; };
    const Case cases[] = {
        {QStringLiteral("建筑"), 8, false, QStringLiteral("建筑    ")},
        {QStringLiteral("建筑"), 3, false, QStringLiteral("建筑")},
        {QStringLiteral("5"), 3, true, QStringLiteral("  5")},
        {QStringLiteral("abc"), 3, false, QStringLiteral("abc")},
        {QString(), 2, false, QStringLiteral("  ")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PadText(c.text, c.width, c.right), c.expected) << c.text.toStdString();
}

TEST(WaitMs, ZeroProcessesEventsOnce)
{
    TestProgram t;
    WaitMs(t.p, 0);
    EXPECT_EQ(t.host.pumps, 1);
}

TEST(WaitMs, WaitsAboutTheTimeAndKeepsTheWindowLive)
{
    TestProgram t;
    t.clock.set(46000.25);
    const quint32 before = t.clock.tickCount();
    WaitMs(t.p, 500);
    const quint32 waited = t.clock.tickCount() - before;
    EXPECT_GE(waited, 500u);
    EXPECT_LE(waited, 520u);
    EXPECT_EQ(t.host.pumps, static_cast<int>(waited));
}

TEST(WaitMs, EndsAtMidnight)
{
    TestProgram t;
    t.clock.set(46000.0 + 1.0 - 2 * OneSecond);   // 23:59:58
    const quint32 before = t.clock.tickCount();
    WaitMs(t.p, 60000);
    const quint32 waited = t.clock.tickCount() - before;
    // The first pass sleeps 1/20 of the wait before it looks at the clock again.
    EXPECT_GE(waited, 1990u);
    EXPECT_LE(waited, 3100u);
}

TEST(ShowTextInNotepad, HandsTheReportToTheViewerThenDeletesIt)
{
    TestProgram t;
    for (const QString& name : {QStringLiteral("建筑信息"), QStringLiteral("\\建筑信息")}) {
        t.host.reportPaths.clear();
        t.host.reportTexts.clear();
        ASSERT_TRUE(ShowTextInNotepad(t.p, name, QStringLiteral("第一行\r\n第二行")));
        ASSERT_EQ(t.host.reportPaths.size(), 1);
        EXPECT_EQ(t.host.reportPaths[0], QDir(t.dir()).filePath(QStringLiteral("建筑信息")));
        EXPECT_EQ(t.host.reportTexts[0], QStringLiteral("第一行\r\n第二行\r\n"));
        EXPECT_FALSE(QFile::exists(t.host.reportPaths[0]));
    }
}

TEST(ShowTextInNotepad, RefusesNamesThatLeaveTheProgramFolder)
{
    TestProgram t;
    for (const QString& name : {QStringLiteral("..\\..\\etc"), QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral("..")})
        EXPECT_FALSE(ShowTextInNotepad(t.p, name, QStringLiteral("x"))) << name.toStdString();
    EXPECT_TRUE(t.host.reportPaths.isEmpty());
}

TEST(Dates, GeneralDateTextRoundTrips)
{
    double d = 0;
    ASSERT_TRUE(ParseGeneralDate(QStringLiteral("2026-12-14 08:30:05"), d));
    EXPECT_EQ(FormatGeneralDate(d), QStringLiteral("2026-12-14 08:30:05"));
    ASSERT_TRUE(ParseGeneralDate(QStringLiteral("2026-12-14"), d));
    EXPECT_EQ(FormatGeneralDate(d), QStringLiteral("2026-12-14"));
    EXPECT_EQ(FormatGeneralDate(0.5), QStringLiteral("12:00:00"));
    EXPECT_EQ(FormatGeneralDate(0), QStringLiteral("00:00:00"));
    EXPECT_EQ(FromOleDate(2.0).date(), QDate(1900, 1, 1));
    EXPECT_FALSE(ParseGeneralDate(QStringLiteral("not a date"), d));
}
