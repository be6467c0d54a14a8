/*
 * Checks the settings file store at the level of bytes on disk. A value set outside a batch is
 * written at once, while open batches hold the write back until the outermost one ends. Most
 * checks go through a temporary folder, and the layout test reads the raw bytes back without
 * IniFile, so a mistake in loading can't hide one in writing. The last test kills a writing child
 * process and needs POSIX fork and signals.
 */
#include "roles/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The assertion ends just this helper, not the test that called it. The file is closed when f goes
// out of scope, so the bytes are there for the next reader.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that can't be opened reads as empty, the same as an empty file.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}

TEST(IniFile, KeepsUnknownLinesAndOrderAndIgnoresCase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Setting.ini"));
    WriteFile(path, "; comment\r\n[UserInfo]\r\nListCount=QK\r\n\r\n[Orc]\r\nOrc=abc\r\n");
    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    EXPECT_EQ(*ini.value(QStringLiteral("userinfo"), QStringLiteral("LISTCOUNT")), QStringLiteral("QK"));
    EXPECT_FALSE(ini.value(QStringLiteral("UserInfo"), QStringLiteral("Other")).has_value());
    // The new key goes after the section's last key and before the blank line, and the section
    // keeps the spelling it has in the file.
    ini.setValue(QStringLiteral("USERINFO"), QStringLiteral("TimeOut"), QStringLiteral("x"));
    ini.setValue(QStringLiteral("Role1"), QStringLiteral("GameUser"), QStringLiteral("y"));
    // A section not yet present is added at the end. No save call is needed: setValue has already
    // written the file.
    EXPECT_EQ(ReadFile(path), QByteArray("; comment\r\n[UserInfo]\r\nListCount=QK\r\nTimeOut=x\r\n\r\n[Orc]\r\nOrc=abc\r\n"
                                         "[Role1]\r\nGameUser=y\r\n"));
    ini.removeSection(QStringLiteral("role1"));
    EXPECT_FALSE(ReadFile(path).contains("Role1"));
}

TEST(IniFile, BatchWritesOnce)
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("Setting.ini")));
    {
        // Batches nest. The hundred inner ones end without writing, and the single write comes
        // when outer is destroyed.
        IniFile::Batch outer(ini);
        for (int i = 0; i < 100; ++i) {
            IniFile::Batch inner(ini);
            ini.setValue(QStringLiteral("S"), QStringLiteral("K%1").arg(i), QStringLiteral("v"));
        }
        EXPECT_EQ(ini.writeCount(), 0);
    }
    EXPECT_EQ(ini.writeCount(), 1);
}

TEST(IniFile, UnwritableFolderReportsFailureAndKeepsMemory)
{
    // Folders can't be created under /proc, not even by root, so the write fails whoever runs the
    // test.
    IniFile ini(QStringLiteral("/proc/quillmoor-no-such/Setting.ini"));
    ini.setValue(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v"));
    EXPECT_TRUE(ini.lastWriteFailed());
    EXPECT_EQ(*ini.value(QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("v"));
}

// A writer killed at any moment leaves the old file or the new one, never a torn one.
TEST(IniFile, WriterKilledMidWriteLeavesAWholeFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Setting.ini"));
    // 300 values of 400 characters make a file of roughly 120 KB, which gives the kill a fair
    // chance to land during a write.
    const QString big(400, QLatin1Char('x'));
    for (int round = 0; round < 12; ++round) {
        // The child loops until it is killed and so never runs on into the parent's checks.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            IniFile ini(path);
            ini.load();
            for (int generation = 0;; ++generation) {
                // One batch per generation: all 300 keys reach the disk in one write, so a whole
                // file holds a single generation.
                IniFile::Batch batch(ini);
                for (int k = 0; k < 300; ++k)
                    ini.setValue(QStringLiteral("Role%1").arg(k % 30), QStringLiteral("K%1").arg(k),
                                 QString::number(generation) + big);
            }
        }
        // The delay grows from 20 ms in round 0 to 97 ms in round 11, so the kill falls at
        // different points of the child's work.
        usleep(static_cast<useconds_t>(20000 + round * 7000));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so nothing is still writing when the file is read.
        waitpid(child, &status, 0);

        IniFile after(path);
        ASSERT_TRUE(after.load());
        const QStringList sections = after.sectionNames();
        if (sections.isEmpty())
            continue;   // killed before the first write finished: no file yet
        // Key k goes to section k % 30, so a whole file has 30 sections of ten keys.
        ASSERT_EQ(sections.size(), 30) << "round " << round;
        // One value stands for the generation; any key that differs from it would mean a mix of
        // two writes.
        const QString first = *after.value(QStringLiteral("Role0"), QStringLiteral("K0"));
        for (int k = 0; k < 300; ++k)
            ASSERT_EQ(*after.value(QStringLiteral("Role%1").arg(k % 30), QStringLiteral("K%1").arg(k)), first)
                << "round " << round << " key " << k;
    }
}
