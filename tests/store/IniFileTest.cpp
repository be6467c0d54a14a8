#include "store/IniFile.h"
#include "support/FolderUser.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Temporary files of an atomic replace ("Setting.ini.quillmoor-new-XXXXXX") in the folder.
QStringList Temporaries(const QString& dir)
{
    return QDir(dir).entryList({QStringLiteral("Setting.ini.quillmoor-new-*")}, QDir::Files | QDir::Hidden);
}

// A file on disk, and two programs that read it.
class OnDisk : public ::testing::Test {
protected:
    void start(const QByteArray& bytes)
    {
        WriteFile(path, bytes);
        ASSERT_TRUE(mine.load());
        ASSERT_TRUE(theirs.load());
    }
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Setting.ini"));
    IniFile mine{path};
    IniFile theirs{path};
};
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
    ini.setValue(QStringLiteral("USERINFO"), QStringLiteral("TimeOut"), QStringLiteral("x"));
    ini.setValue(QStringLiteral("Role1"), QStringLiteral("GameUser"), QStringLiteral("y"));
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
    const QString big(400, QLatin1Char('x'));
    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            IniFile ini(path);
            ini.load();
            for (int generation = 0;; ++generation) {
                IniFile::Batch batch(ini);
                for (int k = 0; k < 300; ++k)
                    ini.setValue(QStringLiteral("Role%1").arg(k % 30), QStringLiteral("K%1").arg(k),
                                 QString::number(generation) + big);
            }
        }
        usleep(static_cast<useconds_t>(20000 + round * 7000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        IniFile after(path);
        ASSERT_TRUE(after.load());
        EXPECT_TRUE(Temporaries(dir.path()).isEmpty()) << "round " << round;
        const QStringList sections = after.sectionNames();
        if (sections.isEmpty())
            continue;   // killed before the first write finished: no file yet
        ASSERT_EQ(sections.size(), 30) << "round " << round;
        const QString first = *after.value(QStringLiteral("Role0"), QStringLiteral("K0"));
        for (int k = 0; k < 300; ++k)
            ASSERT_EQ(*after.value(QStringLiteral("Role%1").arg(k % 30), QStringLiteral("K%1").arg(k)), first)
                << "round " << round << " key " << k;
    }
}

// Files that were damaged or written by other tools: every one still reads, and a write leaves
// every byte it did not change where it was.
TEST(IniFile, ReadsOddFilesAndKeepsTheirBytes)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* section;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"CR line ends", "[UserInfo]\rListCount=QK\r[Role1]\rGameUser=ab\r", "Role1", "GameUser", "ab"},
        {"LF line ends", "[UserInfo]\nListCount=QK\n", "UserInfo", "ListCount", "QK"},
        {"mixed line ends, no last one", "[UserInfo]\r\nA=1\rB=2\nListCount=QK", "UserInfo", "ListCount", "QK"},
        {"byte-order mark", "\xEF\xBB\xBF[UserInfo]\r\nListCount=QK\r\n", "UserInfo", "ListCount", "QK"},
        {"stray bytes first", "\x01\x02garbage\x7F\r\n=\r\n[UserInfo]\r\nListCount=QK\r\n", "UserInfo", "ListCount", "QK"},
        {"NUL bytes", QByteArray("\0\0[UserInfo]\r\nListCount=QK\r\n\0\0\0\0", 29), "UserInfo", "ListCount", "QK"},
        {"bytes the code page cannot read", "[UserInfo]\r\n\x80\xFF\xFE junk\r\nX=\x80\x81\xFF\r\nListCount=QK\r\n", "UserInfo", "ListCount", "QK"},
        {"duplicate keys", "[UserInfo]\r\nListCount=QK\r\nListCount=zz\r\nlistcount=yy\r\n", "UserInfo", "ListCount", "QK"},
        {"duplicate sections", "[Role1]\r\nGameUser=ab\r\n[role1]\r\nGameUser=cd\r\n", "Role1", "GameUser", "ab"},
        {"text after the header", "[UserInfo] ; kept\r\nListCount=QK\r\n", "UserInfo", "ListCount", "QK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Setting.ini"));
        WriteFile(path, c.bytes);
        IniFile ini(path);
        ASSERT_TRUE(ini.load());
        EXPECT_FALSE(ini.damaged());
        EXPECT_EQ(ini.value(QString::fromLatin1(c.section), QString::fromLatin1(c.key)), QString::fromLatin1(c.value));
        ini.setValue(QStringLiteral("New"), QStringLiteral("K"), QStringLiteral("v"));
        const QByteArray end = c.bytes.contains("\r\n") ? "\r\n" : c.bytes.contains('\r') ? "\r" : "\n";
        const QByteArray open = c.bytes.endsWith('\r') || c.bytes.endsWith('\n') || c.bytes.endsWith('\0') ? "" : end;
        // A file ending in NUL bytes has them on its last line, which gets its line end.
        const QByteArray expected = c.bytes + (c.bytes.endsWith('\0') ? end : open) + "[New]" + end + "K=v" + end;
        EXPECT_EQ(ReadFile(path), expected);
    }
}

TEST_F(OnDisk, ChangedLinesKeepTheirPlaceAndLineEnd)
{
    start("[UserInfo]\rListCount=QK\rTimeOut=1\r\r[Orc]\rOrc=\x80\r");
    IniFile& ini = mine;
    {
        IniFile::Batch batch(ini);
        ini.setValue(QStringLiteral("userinfo"), QStringLiteral("LISTCOUNT"), QStringLiteral("Q7"));
        ini.setValue(QStringLiteral("UserInfo"), QStringLiteral("New"), QStringLiteral("x"));
        ini.removeKey(QStringLiteral("UserInfo"), QStringLiteral("TimeOut"));
    }
    EXPECT_EQ(ReadFile(path), QByteArray("[UserInfo]\rListCount=Q7\rNew=x\r\r[Orc]\rOrc=\x80\r"));
}

// Another program (the command line, a second window) changed the file since this one read it:
// a write applies this program's changes to the file as it is now.
TEST_F(OnDisk, KeepsWhatAnotherProgramWroteMeanwhile)
{
    start("[UserInfo]\r\nListCount=QK\r\n[Role1]\r\nA=1\r\nB=2\r\n");
    {
        IniFile::Batch batch(theirs);
        theirs.setValue(QStringLiteral("Role2"), QStringLiteral("GameUser"), QStringLiteral("new"));
        theirs.setValue(QStringLiteral("Role1"), QStringLiteral("B"), QStringLiteral("3"));
    }
    mine.setValue(QStringLiteral("Role1"), QStringLiteral("A"), QStringLiteral("9"));
    mine.removeKey(QStringLiteral("UserInfo"), QStringLiteral("Gone"));   // not there: no write
    EXPECT_EQ(ReadFile(path), QByteArray("[UserInfo]\r\nListCount=QK\r\n[Role1]\r\nA=9\r\nB=3\r\n[Role2]\r\nGameUser=new\r\n"));
    // This program's own view stays what it read and wrote.
    EXPECT_FALSE(mine.hasSection(QStringLiteral("Role2")));
}

// Writers in several processes at once: each write reads, changes and replaces the file under
// the shared lock, so no process's keys are lost.
TEST(IniFile, WritersInSeveralProcessesLoseNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Setting.ini"));
    constexpr int Processes = 3, Writes = 40;
    std::vector<pid_t> children;
    for (int w = 0; w < Processes; ++w) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            IniFile ini(path);
            ini.load();
            for (int k = 0; k < Writes; ++k)
                ini.setValue(QStringLiteral("Role%1").arg(k % 5), QStringLiteral("W%1K%2").arg(w).arg(k), QStringLiteral("v"));
            _exit(ini.lastWriteFailed() ? 1 : 0);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    IniFile after(path);
    ASSERT_TRUE(after.load());
    for (int w = 0; w < Processes; ++w)
        for (int k = 0; k < Writes; ++k)
            EXPECT_TRUE(after.value(QStringLiteral("Role%1").arg(k % 5), QStringLiteral("W%1K%2").arg(w).arg(k)))
                << w << " " << k;
}

TEST(IniFile, WaitsForTheLockOfAnotherWriter)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Setting.ini"));
    QLockFile held(path + QStringLiteral(".lock"));
    ASSERT_TRUE(held.tryLock(0));
    IniFile ini(path);
    std::thread writer([&ini] { ini.setValue(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")); });
    usleep(300000);
    EXPECT_FALSE(QFile::exists(path)) << "written while another writer held the lock";
    held.unlock();
    writer.join();
    EXPECT_FALSE(ini.lastWriteFailed());
    EXPECT_EQ(ReadFile(path), QByteArray("[S]\r\nK=v\r\n"));
}

// A guarded value another program changed refuses the whole write: this program's idea of the
// role list is out of date.
TEST_F(OnDisk, GuardedValueChangedElsewhereRefusesTheWrite)
{
    start("[UserInfo]\r\nListCount=3\r\n");
    QStringList reports;
    mine.setFailureReport([&reports](const QString& why) { reports << why; });
    EXPECT_FALSE(mine.changedElsewhere(QStringLiteral("UserInfo"), QStringLiteral("ListCount")));
    theirs.setGuardedValue(QStringLiteral("UserInfo"), QStringLiteral("ListCount"), QStringLiteral("4"));
    ASSERT_FALSE(theirs.lastWriteFailed());
    const QByteArray theirFile = ReadFile(path);
    EXPECT_TRUE(mine.changedElsewhere(QStringLiteral("UserInfo"), QStringLiteral("ListCount")));
    {
        IniFile::Batch batch(mine);
        mine.setValue(QStringLiteral("Role4"), QStringLiteral("GameUser"), QStringLiteral("mine"));
        mine.setGuardedValue(QStringLiteral("UserInfo"), QStringLiteral("ListCount"), QStringLiteral("4"));
        mine.setValue(QStringLiteral("Role4"), QStringLiteral("GameServer"), QStringLiteral("s"));
    }
    EXPECT_TRUE(mine.lastWriteFailed());
    EXPECT_EQ(ReadFile(path), theirFile);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].contains(QStringLiteral("changed by another program"))) << reports[0].toStdString();
    // The refused changes are not tried again by the next write.
    mine.setValue(QStringLiteral("Orc"), QStringLiteral("Orc"), QStringLiteral("x"));
    EXPECT_FALSE(mine.lastWriteFailed());
    EXPECT_FALSE(ReadFile(path).contains("Role4"));
}

TEST(IniFile, AbandonedBatchWritesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Setting.ini"));
    IniFile ini(path);
    {
        IniFile::Batch batch(ini);
        ini.setValue(QStringLiteral("Role1"), QStringLiteral("GameUser"), QStringLiteral("u"));
        ini.abandon(QStringLiteral("no key"));
        ini.setValue(QStringLiteral("Role1"), QStringLiteral("GameServer"), QStringLiteral("s"));
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(ini.lastWriteFailed());
    EXPECT_EQ(ini.lastError(), QStringLiteral("no key"));
    ini.setValue(QStringLiteral("Role1"), QStringLiteral("GameServer"), QStringLiteral("t"));
    EXPECT_EQ(ReadFile(path), QByteArray("[Role1]\r\nGameServer=t\r\n"));
}

// A file with text but no section in it is not written over, unless the user asks for it:
// then a copy of it is kept.
TEST(IniFile, DamagedFileIsKeptOrCopiedBeforeItIsWrittenOver)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Setting.ini"));
    const QByteArray garbage("\x89PNG\r\n\x1A\nnot settings at all\r\nA=1\r\n");
    WriteFile(path, garbage);
    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    EXPECT_TRUE(ini.damaged());
    EXPECT_TRUE(ini.lastError().contains(QStringLiteral("Setting.ini"))) << ini.lastError().toStdString();
    ini.setValue(QStringLiteral("UserInfo"), QStringLiteral("ListCount"), QStringLiteral("QK"));
    EXPECT_TRUE(ini.lastWriteFailed());
    EXPECT_EQ(ReadFile(path), garbage);

    ini.setOverwriteDamaged(true);
    ini.setValue(QStringLiteral("UserInfo"), QStringLiteral("TimeOut"), QStringLiteral("Q7"));
    EXPECT_FALSE(ini.lastWriteFailed());
    EXPECT_EQ(ReadFile(path), QByteArray("[UserInfo]\r\nTimeOut=Q7\r\n"));
    const QStringList copies = QDir(dir.path()).entryList({QStringLiteral("Setting.ini.bad-*")});
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(ReadFile(dir.filePath(copies[0])), garbage);
    EXPECT_EQ(QFile::permissions(dir.filePath(copies[0])) & (QFile::ReadOther | QFile::ReadGroup), 0);

    // Blanks and NUL bytes alone are an empty file, not a damaged one.
    WriteFile(path, QByteArray("\0\0 \r\n\0", 6));
    ASSERT_TRUE(ini.load());
    EXPECT_FALSE(ini.damaged());
}

TEST(IniFile, OneLiveProgramAtATimeUsesTheFolder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Setting.ini"));
    FolderUser other(path);
    ASSERT_GT(other.pid(), 0);
    IniFile mine(path);
    mine.claimUse();
    EXPECT_FALSE(mine.claimedUse());
    EXPECT_EQ(mine.usedElsewhere(), other.pid());
    other.end();
    EXPECT_EQ(mine.usedElsewhere(), 0);   // a killed program's mark is stale
    mine.claimUse();
    EXPECT_TRUE(mine.claimedUse());
    EXPECT_EQ(mine.usedElsewhere(), 0);   // its own use does not count
    EXPECT_EQ(IniFile(path).usedElsewhere(), 0);   // nor in another view of the same program
}

// Only what a killed writer of this program left is removed, and not while another instance
// holds the write lock; the user's own copies beside the file are theirs.
TEST(IniFile, LoadRemovesTemporariesOfAKilledWriterOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Setting.ini"));
    WriteFile(path, "[UserInfo]\r\nListCount=QK\r\n");
    const QString leftOver = path + QStringLiteral(".quillmoor-new-aB3dE9");
    WriteFile(leftOver, "[UserInfo]\r\nList");
    const QStringList kept = {path + QStringLiteral(".backup"), path + QStringLiteral(".orig12"),
                              path + QStringLiteral(".aB3dE9"), path + QStringLiteral(".bad-20250101-120000"),
                              dir.filePath(QStringLiteral("Other.ini.quillmoor-new-aB3dE9"))};
    for (const QString& name : kept)
        WriteFile(name, "kept");

    QLockFile writing(path + QStringLiteral(".lock"));   // another instance in the middle of a write
    ASSERT_TRUE(writing.tryLock(0));
    IniFile ini(path);
    ASSERT_TRUE(ini.load());
    EXPECT_TRUE(QFile::exists(leftOver));
    writing.unlock();

    ASSERT_TRUE(ini.load());
    EXPECT_TRUE(Temporaries(dir.path()).isEmpty());
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(name)) << name.toStdString();

    // What a write leaves beside the file: nothing.
    ini.setValue(QStringLiteral("UserInfo"), QStringLiteral("TimeOut"), QStringLiteral("x"));
    EXPECT_TRUE(Temporaries(dir.path()).isEmpty());
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), 0);
}
