// The settings file shared with other programs (the command line, a second window) and the key
// file of the stored secrets.
#include "program/Settings.h"
#include "store/SecretBox.h"
#include "store/ValueCodec.h"
#include "support/FolderUser.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void AddRole(Program& p, const QString& user, const QString& password)
{
    const int n = ++p.RoleCount;
    p.role(n) = RoleRecord{};
    p.role(n).GameUser = user;
    p.role(n).GamePwd = password;
    p.role(n).GameUrl = QStringLiteral("http://127.0.0.1/s1/sanguo/index.jsp?pwd=") + password;
    SaveRoleSettings(p, quint8(n), SaveResetDefaults);
}

// The stored text of a key, as the file on disk has it.
QString OnDisk(const TestProgram& t, int role, const char* key)
{
    IniFile file(t.p.settingsPath());
    file.load();
    return file.value(RoleSection(role), QString::fromLatin1(key)).value_or(QStringLiteral("<missing>"));
}

void UseKeyFile(const QString& path) { qputenv("QUILLMOOR_KEY_FILE", path.toLocal8Bit()); }

// Another program on the same folder, as `quillmoor roles add` would be.
struct OtherProgram {
    explicit OtherProgram(const QString& dir) : p(clock, host, dir)
    {
        p.warn = [](const QString&) {};
        p.settings.load();
        LoadAllSettings(p);
    }
    ManualClock clock;
    RecordingHost host;
    Program p;
};
}

// `roles add` from the command line while play runs: play's later writes keep the new role,
// and play does not put a role of its own over it.
TEST(SharedFile, RoleAddedByAnotherProgramIsKept)
{
    TestProgram play;
    AddRole(play.p, QStringLiteral("first"), QStringLiteral("pw1"));
    play.reload();

    OtherProgram cli(play.dir());
    AddRole(cli.p, QStringLiteral("second"), QStringLiteral("pw2"));
    ASSERT_FALSE(cli.p.settings.lastWriteFailed());

    WriteIniValue(play.p, RoleSection(1), QStringLiteral("GamePlayerNation"), QStringLiteral("魏"));
    EXPECT_FALSE(play.p.settings.lastWriteFailed());

    // play still has one role: adding one there would overwrite the command line's Role2.
    const QByteArray before = ReadBytes(play.p.settingsPath());
    AddRole(play.p, QStringLiteral("third"), QStringLiteral("pw3"));
    EXPECT_TRUE(play.p.settings.lastWriteFailed());
    EXPECT_EQ(ReadBytes(play.p.settingsPath()), before);
    QString why;
    EXPECT_FALSE(RemoveRole(play.p, 1, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("another program changed the roles"))) << why.toStdString();

    play.reload();
    ASSERT_EQ(play.p.RoleCount, 2);
    EXPECT_EQ(play.p.role(1).GamePlayerNation, QStringLiteral("魏"));
    EXPECT_EQ(play.p.role(2).GameUser, QStringLiteral("second"));
    EXPECT_EQ(play.p.role(2).GamePwd, QStringLiteral("pw2"));
}

// Removing a role moves the roles after it: not while another program uses the folder, whose
// writes would then land in the wrong roles.
TEST(SharedFile, NoRemovalWhileAnotherProgramUsesTheFolder)
{
    TestProgram t;
    AddRole(t.p, QStringLiteral("a"), QStringLiteral("pw"));
    AddRole(t.p, QStringLiteral("b"), QStringLiteral("pw"));
    FolderUser other(t.p.settingsPath());
    ASSERT_GT(other.pid(), 0);
    const QByteArray before = ReadBytes(t.p.settingsPath());
    QString why;
    EXPECT_FALSE(RemoveRole(t.p, 1, &why));
    EXPECT_TRUE(why.contains(QStringLiteral("process %1").arg(other.pid()))) << why.toStdString();
    EXPECT_EQ(t.p.RoleCount, 2);
    EXPECT_EQ(ReadBytes(t.p.settingsPath()), before);
    other.end();
    EXPECT_TRUE(RemoveRole(t.p, 1, &why)) << why.toStdString();
}

// Secrets that do not open with the key file at hand (another machine's key, no key file) are
// kept as they are stored through every write, and open again with the right key.
TEST(SharedFile, SecretsOfAnotherKeyAreKeptByteForByte)
{
    TestProgram t;
    for (int n = 1; n <= 3; ++n)
        AddRole(t.p, QStringLiteral("u%1").arg(n), QStringLiteral("pw%1").arg(n));
    const QString pwd2 = OnDisk(t, 2, "GamePwd"), pwd3 = OnDisk(t, 3, "GamePwd");
    const QString url3 = OnDisk(t, 3, "GameUrl");
    const QString ownKey = SecretBox::KeyFilePath();

    const QString otherKey = QDir(t.dir()).filePath(QStringLiteral("other.key"));
    UseKeyFile(otherKey);
    t.reload();
    EXPECT_FALSE(QFile::exists(otherKey)) << "a read made a key file";
    ASSERT_EQ(t.p.RoleCount, 3);
    EXPECT_TRUE(t.p.role(2).GamePwd.isEmpty());
    EXPECT_EQ(t.p.role(2).unopenedSecrets.value(QStringLiteral("GamePwd")), pwd2);
    EXPECT_EQ(t.warnings.size(), 1);   // one warning for all three roles

    ASSERT_TRUE(RemoveRole(t.p, 1));
    EXPECT_EQ(OnDisk(t, 1, "GamePwd"), pwd2);
    EXPECT_EQ(OnDisk(t, 2, "GamePwd"), pwd3);
    EXPECT_EQ(OnDisk(t, 2, "GameUrl"), url3);

    // A password typed again is sealed with the key at hand, which is made for it.
    t.p.role(1).GamePwd = QStringLiteral("typed");
    SaveRoleSettings(t.p, 1, SaveRewrite);
    EXPECT_TRUE(QFile::exists(otherKey));
    t.reload();
    EXPECT_EQ(t.p.role(1).GamePwd, QStringLiteral("typed"));

    UseKeyFile(ownKey);
    t.reload();
    EXPECT_EQ(t.p.role(2).GamePwd, QStringLiteral("pw3"));
    EXPECT_EQ(t.p.role(2).GameUrl, QStringLiteral("http://127.0.0.1/s1/sanguo/index.jsp?pwd=pw3"));
    EXPECT_TRUE(t.p.role(2).unopenedSecrets.isEmpty());
}

// A key file that is there but unusable stops every start-up and command with a reason naming
// it; nothing throws, and a write that needs the key writes nothing at all.
TEST(SharedFile, UnusableKeyFileIsNamedAndWritesNothing)
{
    struct Case {
        const char* what;
        QByteArray bytes;   // empty with folder: the path is a folder
        bool folder;
    };
    const Case cases[] = {
        {"empty", {}, false},
        {"short", "12345", false},
        {"long", QByteArray(33, 'k'), false},
        {"a folder", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestProgram t;
        AddRole(t.p, QStringLiteral("u"), QStringLiteral("pw"));
        const QString bad = QDir(t.dir()).filePath(QStringLiteral("bad.key"));
        if (c.folder)
            QDir().mkpath(bad);
        else
            WriteBytes(bad, c.bytes);
        UseKeyFile(bad);

        QString error;
        EXPECT_FALSE(OpenSettingsFile(t.p, &error));
        EXPECT_TRUE(error.contains(bad)) << error.toStdString();
        EXPECT_FALSE(error.contains(QLatin1Char('\n')));

        EXPECT_NO_THROW(LoadAllSettings(t.p));
        EXPECT_TRUE(t.p.role(1).unopenedSecrets.contains(QStringLiteral("GamePwd")));
        const QByteArray before = ReadBytes(t.p.settingsPath());
        t.p.role(1).GamePwd = QStringLiteral("new");
        t.p.role(1).GameServer = QStringLiteral("s2");
        EXPECT_NO_THROW(SaveRoleSettings(t.p, 1, SaveRewrite));
        EXPECT_TRUE(t.p.settings.lastWriteFailed());
        EXPECT_TRUE(t.p.settings.lastError().contains(bad)) << t.p.settings.lastError().toStdString();
        EXPECT_EQ(ReadBytes(t.p.settingsPath()), before);
    }
}

TEST(SharedFile, DamagedSettingsFileStopsTheStartUnlessForced)
{
    TestProgram t;
    WriteBytes(t.p.settingsPath(), QByteArray("\x00\x01\x02 garbage\xFF\r\n", 14));
    QString error;
    EXPECT_FALSE(OpenSettingsFile(t.p, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Setting.ini"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("QUILLMOOR_FORCE_SETTINGS"))) << error.toStdString();

    qputenv("QUILLMOOR_FORCE_SETTINGS", "1");
    EXPECT_TRUE(OpenSettingsFile(t.p, &error));
    qunsetenv("QUILLMOOR_FORCE_SETTINGS");
    AddRole(t.p, QStringLiteral("u"), QStringLiteral("pw"));
    EXPECT_FALSE(t.p.settings.lastWriteFailed());
    EXPECT_EQ(QDir(t.dir()).entryList({QStringLiteral("Setting.ini.bad-*")}).size(), 1);
    t.reload();
    EXPECT_EQ(t.p.RoleCount, 1);
}
