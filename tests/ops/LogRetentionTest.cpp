// The daily logs of past days are compressed, and removed once they are as old as the
// setting says; at start and again after midnight.
#include "ground/CodePage.h"
#include "ground/Dates.h"
#include "ops/LogRetention.h"
#include "ops/Ops.h"
#include "program/ActivityLog.h"
#include "program/Settings.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>

namespace {
const double Today = 46000;   // a date number; the day's files are named by it

QString LogName(double day) { return QStringLiteral("Log") + FormatDayStamp(day) + QStringLiteral(".txt"); }

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray Gunzip(const QString& path)
{
    gzFile in = gzopen(path.toLocal8Bit().constData(), "rb");
    QByteArray out;
    char buffer[4096];
    int n = 0;
    while (in && (n = gzread(in, buffer, sizeof buffer)) > 0)
        out.append(buffer, n);
    if (in)
        gzclose(in);
    return out;
}

QStringList Files(const QDir& dir) { return dir.entryList(QDir::Files, QDir::Name); }

QByteArray Lines(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "2025-12-13 10:00:00    【1区】 1.赵安      收资源 " + QByteArray::number(i) + "\r\n";
    return text;
}

TEST(LogRetention, PastDaysAreCompressedAndOldOnesRemoved)
{
    const struct {
        int keepDays;
        QStringList left;   // besides today's log and the files that are no daily logs
    } cases[] = {
        {30, {LogName(Today - 29) + ".gz", LogName(Today - 5) + ".gz", LogName(Today - 1) + ".gz"}},
        {0, {LogName(Today - 40) + ".gz", LogName(Today - 31) + ".gz", LogName(Today - 30) + ".gz",
             LogName(Today - 29) + ".gz", LogName(Today - 5) + ".gz", LogName(Today - 1) + ".gz"}},
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        const QDir dir(folder.path());
        for (int age : {1, 5, 29, 30, 31})
            WriteFile(dir.filePath(LogName(Today - age)), Lines(age));
        WriteFile(dir.filePath(LogName(Today - 40) + ".gz"), "old");
        WriteFile(dir.filePath(LogName(Today - 5) + ".gz"), "a copy a stopped run left");
        for (const QString& other : {LogName(Today), QStringLiteral("notes.txt"), QStringLiteral("Log2025.txt"), QStringLiteral("status.json")})
            WriteFile(dir.filePath(other), "keep");

        const LogPruning done = PruneDailyLogs(dir.path(), Today + 0.75, c.keepDays);
        QStringList expected = c.left;
        expected << LogName(Today) << QStringLiteral("Log2025.txt") << QStringLiteral("notes.txt") << QStringLiteral("status.json");
        expected.sort();
        EXPECT_EQ(Files(dir), expected) << c.keepDays;
        EXPECT_EQ(done.failed, 0);
        EXPECT_EQ(done.compressed, c.keepDays ? 3 : 5);
        EXPECT_EQ(Gunzip(dir.filePath(LogName(Today - 5) + ".gz")), Lines(5));
        const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
        EXPECT_FALSE(QFile::permissions(dir.filePath(LogName(Today - 1) + ".gz")) & others);
    }
}

TEST(LogRetention, RunsAtStartAndAgainOnceTheDayHasTurned)
{
    TestProgram t;
    t.clock.set(Today + 23.0 / 24);
    WriteIniValue(t.p, UserInfoSection, LogKeepDaysKey, QStringLiteral("2"));
    PrepareDataFolder(t.p);
    const QDir data(t.p.dataDir());
    WriteFile(data.filePath(LogName(Today - 2)), Lines(3));
    InstallOps(t.p);
    EXPECT_EQ(t.p.ops->keepLogDays, 2);
    EXPECT_FALSE(data.exists(LogName(Today - 2)));
    WriteLog(t.p, 0, QStringLiteral("晚上的一行"));
    TickOps(t.p);
    EXPECT_TRUE(data.exists(LogName(Today)));   // today's file stays as it is until midnight

    t.clock.advanceMs(2 * 3600 * 1000);   // past midnight
    TickOps(t.p);
    EXPECT_FALSE(data.exists(LogName(Today)));
    EXPECT_TRUE(Gunzip(data.filePath(LogName(Today) + ".gz")).contains(ToCodePage(QStringLiteral("晚上的一行"))));
    EXPECT_EQ(t.host.logLines.filter(QStringLiteral("旧日志：压缩 1 个，删除 0 个（保留 2 天）")).size(), 1)
        << t.host.logLines.join('\n').toStdString();
    TickOps(t.p);   // once per day
    EXPECT_EQ(t.host.logLines.filter(QStringLiteral("旧日志")).size(), 2);
}
}  // namespace
