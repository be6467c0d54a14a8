// The start-up a window and play share: what it refuses, and what it says about a folder it
// cannot fully use.
#include "ops/Ops.h"
#include "play/Startup.h"
#include "program/ActivityLog.h"
#include "support/FolderUser.h"
#include "support/TestProgram.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// A second window or play on a folder would serve every role twice.
TEST(Startup, AnotherProgramPlayingTheFolderIsNamedAndNothingStarts)
{
    TestProgram t;
    FolderUser first(t.p.settingsPath());
    ASSERT_GT(first.pid(), 0);
    QString error;
    EXPECT_FALSE(PrepareProgram(t.p, &error));
    EXPECT_EQ(error, QStringLiteral("quillmoor (process %1) is already playing the roles of %2: stop it first (only one "
                                    "window or play at a time)")
                         .arg(first.pid())
                         .arg(t.dir()));
    first.end();   // killed: its mark is stale
    EXPECT_TRUE(PrepareProgram(t.p, &error)) << error.toStdString();
}

// A file where the data folder belongs: no log file and no status can be written, and that is
// said once, not at every line.
TEST(Startup, ADataFolderThatIsAFileIsToldOnce)
{
    TestProgram t;
    QFile data(t.p.dataDir());
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.close();
    QString error;
    ASSERT_TRUE(PrepareProgram(t.p, &error)) << error.toStdString();
    for (int i = 0; i < 3; ++i) {
        WriteLog(t.p, 0, QStringLiteral("line %1").arg(i));
        t.clock.advanceMs(10000);
        TickOps(t.p);   // the status file is due again
    }
    EXPECT_EQ(t.warnings, QStringList{QStringLiteral("cannot write %1: a file of that name is in the folder's place; no "
                                                     "activity log file and no status for 'quillmoor status' are written")
                                          .arg(t.p.dataDir())});
}

}  // namespace
