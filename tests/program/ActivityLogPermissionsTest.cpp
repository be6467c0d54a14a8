// The activity log names every role and what it did: it and its folder are the owner's only.
#include "program/ActivityLog.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
const auto GroupOrOther = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                          | QFile::WriteOther | QFile::ExeOther;
}

TEST(ActivityLogPermissions, NewLogAndFolderAreOwnerOnly)
{
    TestProgram tp;
    WriteLog(tp.p, 0, QStringLiteral("开始挂机"));
    const QString folder = tp.p.dataDir();
    const QStringList logs = QDir(folder).entryList({QStringLiteral("Log*.txt")});
    ASSERT_EQ(logs.size(), 1);
    EXPECT_EQ(QFile::permissions(QDir(folder).filePath(logs[0])) & GroupOrOther, 0);
    EXPECT_EQ(QFile::permissions(folder) & GroupOrOther, 0);
    EXPECT_TRUE(QFile::permissions(folder) & QFile::ExeOwner);
}

// Logs an earlier version left readable by all are closed at start-up.
TEST(ActivityLogPermissions, PrepareDataFolderClosesAnOpenFolderAndItsLogs)
{
    TestProgram tp;
    const QDir folder(tp.p.dataDir());
    QDir().mkpath(folder.path());
    const QString old = folder.filePath(QStringLiteral("Log20260101.txt"));
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    QFile::setPermissions(old, open);
    QFile::setPermissions(folder.path(), open | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    PrepareDataFolder(tp.p);
    EXPECT_EQ(QFile::permissions(old) & GroupOrOther, 0);
    EXPECT_EQ(QFile::permissions(folder.path()) & GroupOrOther, 0);
}
