/*
 * Checks where one WriteLog call ends up: in the window text, in the host's line list, in
 * LastMessage and in the file of the day, which differ in layout. The window text has the newest
 * line first, while the file grows at its end. The fixture holds the clock at a known second, so
 * times and file names can be written out in full. The last tests cover program warnings, which
 * take the same path, and the small text files kept in the program folder.
 */
#include "ground/CodePage.h"
#include "ground/Dates.h"
#include "program/ActivityLog.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// The text must have the form 2026-12-13 20:29:47, since a failed parse is not reported here.
double At(const char* text)
{
    double d = 0;
    ParseGeneralDate(QString::fromLatin1(text), d);
    return d;
}

// Returns the bytes undecoded, so that a test can compare the encoding itself. A file that cannot
// be opened gives an empty array, just as an empty file does.
QByteArray RawFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ActivityLogTest : public ::testing::Test {
protected:
    ActivityLogTest()
    {
        tp.clock.set(At("2026-12-13 20:29:47"));
        tp.p.role(3).GamePlayerName = QStringLiteral("张三");
        tp.p.role(3).GameServer = QStringLiteral("S12");
    }
    // Spelled out by hand and not taken from DailyLogPath, so that function can be checked against
    // it. It keeps naming 13 December when a test moves the clock on.
    QString todaysFile() const { return QDir(tp.p.dataDir()).filePath(QStringLiteral("Log20261213.txt")); }
    TestProgram tp;
};

TEST_F(ActivityLogTest, RoleLineInWindowAndFile)
{
    WriteLog(tp.p, 3, QStringLiteral("  在线奖励：领取成功 "));
    EXPECT_EQ(tp.p.LogText, QStringLiteral("20:29:47 3 [张三] 在线奖励：领取成功\r\n"));
    EXPECT_EQ(tp.host.logLines, QStringList{QStringLiteral("20:29:47 3 [张三] 在线奖励：领取成功")});
    // This layout carries server, number and name but no time. The file line is the same text
    // behind the date and four blanks.
    EXPECT_EQ(tp.p.LastMessage, QStringLiteral("【S12】 3.张三      在线奖励：领取成功"));
    EXPECT_EQ(DailyLogPath(tp.p, tp.clock.now()), todaysFile());
    // The file is in the code page.
    EXPECT_EQ(RawFile(todaysFile()),
              ToCodePage(QStringLiteral("2026-12-13 20:29:47    【S12】 3.张三      在线奖励：领取成功\r\n")));
}

// Blanks are trimmed before line breaks are replaced: " \r\na\r\n " first loses its outer blanks,
// then CR and LF become one blank each, which leaves two on either side of the a. In the other
// order those would be trimmed away too. Tabs and the wide blank U+3000 are kept.
TEST_F(ActivityLogTest, OnlyBlanksAreTrimmedAndEveryLineBreakBecomesABlank)
{
    // A text from outside (a portal's or the game's message) cannot write a line of its own.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("  a b  "), QStringLiteral("a b")},
        {QStringLiteral("\ta\t"), QStringLiteral("\ta\t")},
        {QStringLiteral(" \r\na\r\n "), QStringLiteral("  a  ")},
        {QStringLiteral("错误\n12:00:00  登录成功\u2028x\u0085y\vz\fw"), QStringLiteral("错误 12:00:00  登录成功 x y z w")},
        {QStringLiteral("\u3000甲\u3000"), QStringLiteral("\u3000甲\u3000")},
    };
    for (const auto& [text, kept] : cases) {
        WriteLog(tp.p, 0, text);
        // The time mark splits the text: part 0 is empty, part 1 is all that follows the mark,
        // line break included.
        EXPECT_EQ(tp.p.LogText.section(QStringLiteral("20:29:47  "), 1, 1), kept + QStringLiteral("\r\n"))
            << text.toStdString();
        tp.p.LogText.clear();
    }
}

TEST_F(ActivityLogTest, NamesFromTheGameStayOnTheirLineToo)
{
    // The name contains text shaped like a log line of role 1. If its line break were kept, the
    // rest of the name would read as an entry of its own.
    tp.p.role(3).GamePlayerName = QStringLiteral("张\r\n20:29:47 1 [赵安]");
    tp.p.role(3).GameServer = QStringLiteral("S\n12");
    WriteLog(tp.p, 3, QStringLiteral("x"));
    EXPECT_EQ(tp.p.LogText, QStringLiteral("20:29:47 3 [张  20:29:47 1 [赵安]] x\r\n"));
    EXPECT_EQ(ReadFileText(todaysFile()), QStringLiteral("2026-12-13 20:29:47    【S 12】 3.张  20:29:47 1 [赵安]      x\r\n"));
}

TEST_F(ActivityLogTest, ProgramLineAndEmptyTextLogsLastMessage)
{
    WriteLog(tp.p, 0, QStringLiteral("abc"));
    EXPECT_EQ(tp.p.LogText, QStringLiteral("20:29:47  abc\r\n"));
    EXPECT_EQ(tp.p.LastMessage, QStringLiteral("      abc"));
    tp.p.LastMessage = QStringLiteral("def");
    // Without a text, WriteLog logs LastMessage, which is replaced above to show that it is read
    // at the time of the call.
    WriteLog(tp.p, 0);
    EXPECT_EQ(tp.p.LogText, QStringLiteral("20:29:47  def\r\n20:29:47  abc\r\n"));
    EXPECT_EQ(ReadFileText(todaysFile()),
              QStringLiteral("2026-12-13 20:29:47          abc\r\n2026-12-13 20:29:47          def\r\n"));
}

TEST_F(ActivityLogTest, WindowTextKeepsTheNewestHundredThousandCharacters)
{
    // Each line is 50 characters with its line break: "HH:mm:ss  " + 38 + CR LF.
    for (int i = 0; i < 3000; ++i)
        WriteLog(tp.p, 0, QStringLiteral("%1").arg(i, 38, 10, QLatin1Char('0')));
    // 3000 lines of 50 characters make 150,000, of which the newest 2000 lines stay: 2999 at the
    // front down to 1000 at the end.
    EXPECT_EQ(tp.p.LogText.size(), LogTextLimit);
    // Skips the eight characters of the time; two blanks, 38 digits and CR LF make the 42
    // compared.
    EXPECT_EQ(tp.p.LogText.mid(8, 42), QStringLiteral("  %1\r\n").arg(2999, 38, 10, QLatin1Char('0')));
    EXPECT_TRUE(tp.p.LogText.endsWith(QStringLiteral("%1\r\n").arg(1000, 38, 10, QLatin1Char('0'))));
    EXPECT_EQ(ReadFileText(todaysFile()).count(QLatin1Char('\n')), 3000);   // the file keeps everything
}

TEST_F(ActivityLogTest, ANewDayStartsANewFile)
{
    tp.clock.set(At("2026-12-13 23:59:59"));
    WriteLog(tp.p, 0, QStringLiteral("late"));
    // Two seconds after 23:59:59 is 00:00:01 of the next day, and the next write goes to that
    // day's file without any other call.
    tp.clock.advanceMs(2000);
    WriteLog(tp.p, 0, QStringLiteral("early"));
    EXPECT_TRUE(ReadFileText(todaysFile()).endsWith(QStringLiteral("late\r\n")));
    EXPECT_EQ(ReadFileText(QDir(tp.p.dataDir()).filePath(QStringLiteral("Log20261214.txt"))),
              QStringLiteral("2026-12-14 00:00:01          early\r\n"));
}

TEST(ActivityLog, ProgramWarningsBecomeProgramLogLines)
{
    QTemporaryDir dir;
    ManualClock clock;
    RecordingHost host;
    Program p(clock, host, dir.path());
    p.warn(QStringLiteral("设置文件中有无法解读的值"));
    ASSERT_EQ(host.logLines.size(), 1);
    // Only the end is compared, because this test does not set its clock. The two blanks before
    // the text mark a line without a role.
    EXPECT_TRUE(host.logLines[0].endsWith(QStringLiteral("  设置文件中有无法解读的值")));
}

TEST_F(ActivityLogTest, TextFilesInTheProgramFolder)
{
    const QString bank = QStringLiteral("wctx.dll");
    EXPECT_EQ(ReadTextFile(tp.p, bank), QString());
    EXPECT_TRUE(QFile::exists(QDir(tp.dir()).filePath(bank)));   // created empty
    AppendTextFile(tp.p, bank, QStringLiteral("问题|答案"));
    // An empty text adds nothing, not even a line break, as the bytes compared below show.
    AppendTextFile(tp.p, bank, QString());
    AppendTextFile(tp.p, bank, QStringLiteral("second"));
    EXPECT_EQ(RawFile(QDir(tp.dir()).filePath(bank)), ToCodePage(QStringLiteral("问题|答案\r\nsecond\r\n")));
    EXPECT_EQ(ReadTextFile(tp.p, bank), QStringLiteral("问题|答案\r\nsecond\r\n"));

    // A name that leads out of the program folder creates no file when appended to and reads as an
    // empty text.
    AppendTextFile(tp.p, QStringLiteral("../outside.txt"), QStringLiteral("x"));
    EXPECT_FALSE(QFile::exists(QDir(tp.dir()).filePath(QStringLiteral("../outside.txt"))));
    EXPECT_EQ(ReadTextFile(tp.p, QStringLiteral("../outside.txt")), QString());
}
}
