#include "store/IniFile.h"
#include "store/ValueCodec.h"
#include "support/QuillmoorProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// GoogleTest creates a new fixture object for each test, and QTemporaryDir removes its directory
// when that object goes, so nothing carries over between tests.
class Cli : public ::testing::Test {
protected:
    ProcessRun run(const QStringList& args, const QByteArray& input = {}, const QStringList& env = {})
    {
        return RunQuillmoor(dir.path(), args, input, 30000, env);
    }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    // A missing file and an empty one both give an empty array, so an empty result does not tell
    // them apart.
    QByteArray settingsBytes() const
    {
        QFile f(path("Setting.ini"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Stores the role that the tests address as Role1, with a password on standard input. A failed
    // ASSERT here leaves only this helper: the test is marked as failed but runs on.
    void addRole(const QStringList& extra = {})
    {
        const ProcessRun r = run(QStringList{"roles", "add", "--channel", "官网三国时代", "--user", "alice", "--server", "s1"} + extra,
                                 "topsecret\n");
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
    QTemporaryDir dir;
};

// Exactly one line break means one finished line, so a second line or a missing line end fails.
// These are EXPECT checks, so a wrong code still lets the text be compared and printed.
void ExpectOneLineError(const ProcessRun& r, int code, const QString& mentions)
{
    EXPECT_EQ(r.code, code);
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(mentions)) << r.err.toStdString();
}
}

TEST_F(Cli, AddListAndRemoveRoles)
{
    EXPECT_EQ(run({"roles"}).out, QStringLiteral("no roles\n"));
    ProcessRun r = run({"roles", "add", "--channel", "官网三国时代", "--user", "alice", "--server", "s1"}, "topsecret\n");
    // ASSERT rather than EXPECT, because the rest of the test needs both roles stored.
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    r = run({"roles", "add", "--channel", "360三国时代", "--user", "bob", "--server", "s2", "--name", "刘备"}, "pw2\n");
    ASSERT_EQ(r.code, 0) << r.err.toStdString();

    r = run({"roles"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("官网三国时代")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("刘备")));
    EXPECT_FALSE(r.out.contains(QStringLiteral("topsecret")));

    // A password cannot be read back through the settings command either: it fails with code 1 and
    // keeps the text out of its output.
    r = run({"settings", "get", "Role1", "GamePwd"});
    EXPECT_EQ(r.code, 1);
    EXPECT_FALSE(r.out.contains(QStringLiteral("topsecret")));
    QFile ini(dir.filePath(QStringLiteral("Setting.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // Looks at the raw bytes on disk, so a password stored as plain text would be found under
    // whatever key it stood.
    EXPECT_FALSE(ini.readAll().contains("topsecret"));

    EXPECT_EQ(run({"roles", "remove", "1"}).code, 0);
    r = run({"roles"});
    // Removing role 1 moves the second role up: the list now begins with 1 and shows the name that
    // was added as role 2.
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("1")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("刘备")));
    EXPECT_FALSE(r.out.contains(QStringLiteral("官网三国时代")));
}

TEST_F(Cli, SettingsGetAndSet)
{
    EXPECT_EQ(run({"settings", "set", "UserInfo", "TimeOut", "8000"}).code, 0);
    EXPECT_EQ(run({"settings", "get", "UserInfo", "TimeOut"}).out, QStringLiteral("8000\n"));
    // A value of "-" makes the program read the value from standard input. The line end is not
    // stored, as the next check gets the path back with a single line break.
    EXPECT_EQ(run({"settings", "set", "UserInfo", "BrowserUrl", "-"}, "/usr/bin/firefox\n").code, 0);
    EXPECT_EQ(run({"settings", "get", "UserInfo", "BrowserUrl"}).out, QStringLiteral("/usr/bin/firefox\n"));
    EXPECT_EQ(run({"settings", "get", "UserInfo", "Missing"}).code, 1);
}

TEST_F(Cli, ErrorsAreOneLineWithExitCodes)
{
    struct Case { QStringList args; int code; QByteArray input; const char* mentions; };
    const Case cases[] = {
        {{"roles", "remove", "7"}, 1, {}, "no role 7"},
        {{"roles", "remove", "x"}, 2, {}, "not a number"},
        {{"roles", "add", "--user", "a"}, 2, {}, "--channel"},
        {{"roles", "add", "--channel", "官方", "--user", "a", "--server", "s"}, 2, "pw\n", "官网三国时代, 9游三国时代-UC"},
        {{"roles", "add", "--channel", "官网三国时代", "--user", "a", "--server", "s"}, 1, "\n", "password"},
        {{"roles", "add", "--channel", "360三国时代", "--user", "a", "--server", "s"}, 1, {}, "password"},
        {{"roles", "add", "--channel", "直接使用Url注册", "--user", "a", "--server", "s"}, 2, {}, "--url"},
        {{"roles", "frobnicate"}, 2, {}, "frobnicate"},
        {{"settings", "get"}, 2, {}, "usage"},
        // Names that would not read back as themselves: a line break would add a second header.
        {{"settings", "set", "Role1]\n[Role1", "TaskList", "1"}, 2, {}, "the section name holds a bracket"},
        {{"settings", "set", "Role2\nTaskList=1", "x", "1"}, 2, {}, "the section name holds a control character"},
        {{"settings", "set", "Role1", "Task\r\nList", "1"}, 2, {}, "the key name holds a control character"},
        {{"settings", "set", "[Role1]", "TaskList", "1"}, 2, {}, "bracket"},
        {{"settings", "set", "Role1", "a=b", "1"}, 2, {}, "\"=\""},
        {{"settings", "set", "Role1", " ", "1"}, 2, {}, "the key name is empty"},
        {{"nonsense"}, 2, {}, "usage"},
        {{"play", "--web"}, 2, {}, "usage: play"},
        {{"play", "--web", "8480"}, 2, {}, "127.0.0.1:8480"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        ExpectOneLineError(run(c.args, c.input), c.code, QString::fromUtf8(c.mentions));
    }
    // None of the refused roles was stored.
    EXPECT_EQ(run({"roles"}).out, QStringLiteral("no roles\n"));
    EXPECT_TRUE(settingsBytes().isEmpty());
    // A role that enters only through its link needs no password.
    const ProcessRun r = run({"roles", "add", "--channel", "直接使用Url注册", "--user", "a", "--server", "s", "--url", "http://x/"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The web page on another machine's address without TLS: refused before anything is played.
    const ProcessRun web = run({"play", "--web", "192.0.2.7:8480"});
    ExpectOneLineError(web, 1, QStringLiteral("SSH 隧道"));
    EXPECT_FALSE(web.out.contains(QStringLiteral("开始挂机")));
}

// A "ListCount" larger than the role sections lists the roles that are there, says so, and
// leaves room for the next role.
TEST_F(Cli, AListCountBeyondTheRolesThereIsToldAndTheRolesThereCount)
{
    addRole();
    addRole();
    ASSERT_EQ(run({"settings", "set", "UserInfo", "ListCount", "256"}).code, 0);
    ProcessRun r = run({"roles"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.count(QLatin1Char('\n')), 2) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("ListCount）为 256，但只有 2 个帐号段"))) << r.err.toStdString();
    r = run({"roles", "add", "--channel", "官网三国时代", "--user", "carol", "--server", "s1"}, "pw\n");
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("added role 3\n"));
    EXPECT_EQ(run({"settings", "get", "UserInfo", "ListCount"}).out, QStringLiteral("3\n"));
}

TEST_F(Cli, HelpAndVersionOnStdout)
{
    // The three spellings must behave alike: the help goes to standard output with code 0, and the
    // error stream stays empty.
    for (const QStringList& args : {QStringList{"--help"}, QStringList{"-h"}, QStringList{"help"}}) {
        const ProcessRun r = RunQuillmoor(dir.path(), args);
        EXPECT_EQ(r.code, 0);
        EXPECT_TRUE(r.out.contains(QStringLiteral("roles add --channel NAME"))) << r.out.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
    const ProcessRun r = run({"--version"});
    EXPECT_EQ(r.code, 0);
    // Checks only the form, three numbers joined by dots such as 1.20.3, so a new version number
    // does not break the test.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^quillmoor \\d+\\.\\d+\\.\\d+\n$")).match(r.out).hasMatch()) << r.out.toStdString();
}

// Every secret key is sealed when set and never shown, whatever its case.
TEST_F(Cli, SecretsAreSealedAndNeverShown)
{
    // The link carries a password of its own in its query, so the whole GameUrl value has to be
    // treated as a secret, like GamePwd.
    addRole({"--url", "http://127.0.0.1/s1/sanguo/index.jsp?pwd=LINKSECRET"});
    ASSERT_EQ(run({"settings", "set", "Role1", "GameUrl", "-"}, "http://127.0.0.1/s1/sanguo/index.jsp?pwd=NEWSECRET\n").code, 0);
    // The lower-case key must reach the same entry as GamePwd; the checks below look the sealed
    // value up under the usual spelling.
    ASSERT_EQ(run({"settings", "set", "Role1", "gamepwd", "typedagain"}).code, 0);
    for (const char* key : {"GameUrl", "GAMEURL", "GamePwd", "gamePwd"}) {
        const ProcessRun r = run({"settings", "get", "Role1", key});
        SCOPED_TRACE(key);
        ExpectOneLineError(r, 1, QStringLiteral("secret"));
        // The refusal belongs on the error stream alone; part of the secret on standard output
        // would fail here.
        EXPECT_TRUE(r.out.isEmpty());
    }
    IniFile ini(path("Setting.ini"));
    ASSERT_TRUE(ini.load());
    // Undoes the file's text encoding first, as the mark of a sealed value, "enc1:", stands at the
    // start of the decoded text.
    for (const char* key : {"GameUrl", "GamePwd"})
        EXPECT_TRUE(DecodeIniText(*ini.value(QStringLiteral("Role1"), QString::fromLatin1(key))).startsWith(QStringLiteral("enc1:"))) << key;
    const QByteArray raw = settingsBytes();
    // LINKSECRET was replaced by the second link and must be gone as well. Searching the whole
    // file also finds a plain copy kept under another spelling of the key.
    for (const char* secret : {"LINKSECRET", "NEWSECRET", "typedagain"})
        EXPECT_FALSE(raw.contains(secret)) << secret;
    // An ordinary key of the same role stays readable, so the refusal depends on the key and not
    // on the section.
    EXPECT_EQ(run({"settings", "get", "Role1", "GameUser"}).out, QStringLiteral("alice\n"));
}

// A key file others may read (copied over as 0644, say) is made the owner's only, and said once.
TEST_F(Cli, AKeyFileReadableByOthersIsMadeTheOwnersOnly)
{
    addRole();
    const QString key = path("key");
    ASSERT_TRUE(QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    ProcessRun r = run({"roles"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, QStringLiteral("quillmoor: the key file %1 could be read by others; it is now readable by its owner only\n").arg(key));
    EXPECT_EQ(QFile::permissions(key), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    r = run({"roles"});
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
}

// A key file that is there but unusable: every command stops with one line naming it.
TEST_F(Cli, UnusableKeyFileIsOneClearError)
{
    // Runs with the usual key, so a sealed password exists before the unusable key files come into
    // play.
    addRole();
    const QString bad = path("bad.key");
    struct Key { const char* what; QByteArray bytes; bool folder; };
    for (const Key& k : {Key{"empty", {}, false}, Key{"short", "12345", false}, Key{"folder", {}, true}}) {
        SCOPED_TRACE(k.what);
        // The round before may have left a file or a folder at this path; the two calls remove
        // either kind, and the one that does not fit has no effect.
        QDir(bad).removeRecursively();
        QFile::remove(bad);
        if (k.folder) {
            QDir().mkpath(bad);
        } else {
            // The file object ends with this block, which closes the file and writes its bytes out
            // before the program is started.
            QFile f(bad);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(k.bytes);
        }
        // Taken before two reading and two writing commands. The comparison after the loop shows
        // that neither the new password nor the removal touched the settings.
        const QByteArray before = settingsBytes();
        for (const QStringList& args : {QStringList{"roles"}, QStringList{"settings", "get", "UserInfo", "ListCount"},
                                        QStringList{"settings", "set", "Role1", "GamePwd", "x"}, QStringList{"roles", "remove", "1"}}) {
            SCOPED_TRACE(args.join(' ').toStdString());
            // Expects the path of the key file in the message, so the user learns which file to
            // mend.
            ExpectOneLineError(run(args, "pw\n", {QStringLiteral("QUILLMOOR_KEY_FILE=") + bad}), 1, bad);
        }
        EXPECT_EQ(settingsBytes(), before);
    }
}

// Without the key file the roles still list, marked for a new password; a read never makes a key.
TEST_F(Cli, MissingKeyFileIsNotMadeByAReadAndTheRoleAsksForItsPassword)
{
    addRole();
    // Nothing creates this file, unlike the test above, where the path exists but cannot serve as
    // a key. Here the reading commands must succeed.
    const QString missing = path("missing.key");
    const QStringList env{QStringLiteral("QUILLMOOR_KEY_FILE=") + missing};
    ProcessRun r = run({"roles"}, {}, env);
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // The listing has to print the very command that sets the password again, since the stored one
    // cannot be opened without its key.
    EXPECT_TRUE(r.out.contains(QStringLiteral("settings set Role1 GamePwd -"))) << r.out.toStdString();
    EXPECT_EQ(run({"settings", "get", "Role1", "GameUser"}, {}, env).out, QStringLiteral("alice\n"));
    // Checked after both reads. A key made on the way would be a new one and could not open what
    // is already sealed.
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(run({"roles"}).out.contains(QStringLiteral("GamePwd")));   // the right key opens it
}

TEST_F(Cli, DamagedSettingsFileIsLeftAloneUnlessForced)
{
    const QByteArray garbage("\x89PNG\r\n\x1A\n\x01\x02 no settings here\r\n");
    {
        // The inner block closes the file before the first command reads it.
        QFile f(path("Setting.ini"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(garbage);
    }
    // Both a reading and a writing command must refuse, and the message has to name the variable
    // that overrides the refusal.
    for (const QStringList& args : {QStringList{"roles"}, QStringList{"settings", "set", "UserInfo", "TimeOut", "8000"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        ExpectOneLineError(run(args), 1, QStringLiteral("QUILLMOOR_FORCE_SETTINGS"));
    }
    EXPECT_EQ(settingsBytes(), garbage);
    EXPECT_EQ(run({"settings", "set", "UserInfo", "TimeOut", "8000"}, {}, {QStringLiteral("QUILLMOOR_FORCE_SETTINGS=1")}).code, 0);
    // Runs without the variable again: after the forced write the file is a normal settings file.
    EXPECT_EQ(run({"settings", "get", "UserInfo", "TimeOut"}).out, QStringLiteral("8000\n"));
    const QStringList copies = QDir(dir.path()).entryList({QStringLiteral("Setting.ini.bad-*")});
    // Exactly one copy means that the forced run kept the old content and the refused runs before
    // it made none. ASSERT also guards the access to copies[0] below.
    ASSERT_EQ(copies.size(), 1);
    QFile copy(dir.filePath(copies[0]));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), garbage);
}

// On a machine where the demo never ran, its folder does not exist yet: that is nobody's lock.
TEST_F(Cli, TheDemoStartsWhereItNeverRanBefore)
{
    QTemporaryDir home;
    const QString data = QDir(home.path()).filePath(QStringLiteral("data"));
    const ProcessRun r = RunQuillmoor(dir.path(), {"demo", "--headless", "--for", "2"}, {}, 30000,
                                      {QStringLiteral("XDG_DATA_HOME=") + data});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Simulated game world at"))) << r.out.toStdString();
    EXPECT_TRUE(QFileInfo::exists(QDir(data).filePath(QStringLiteral("quillmoor-demo/Setting.ini"))));
}
