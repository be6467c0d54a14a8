// The start-up a window and play share: what it refuses, and what it says about a folder it
// cannot fully use.
#include "shell/Startup.h"
#include "support/FolderUser.h"
#include "support/TestProgram.h"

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

}  // namespace
