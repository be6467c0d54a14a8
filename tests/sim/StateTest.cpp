// The world on disk: the state file round trip and the accounts file.
#include "SimClient.h"

#include "sim/Accounts.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

using namespace simtest;

namespace {

// Each call replaces what the file held, so the loops below can reuse one path. The file is closed
// when the function returns, so its text is on disk before a load reads it. A failed ASSERT leaves
// only this helper; the calling test runs on.
void WriteFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(State, SavedWorldComesBackWhole_StoredLinksAndPasswordsStillWork)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("world.json");
    QString storedLink;
    QJsonObject before;
    {
        // The first server and its client live only in this block. What follows has just the file,
        // the link and the `before` snapshot to work with, so whatever still works must have come
        // through the save.
        RunningSim sim;
        SimClient client(sim.server);
        const QString start = client.officialStartPage("sun", "demo-sun", "3区");
        // the path only: the next server runs on another port
        storedLink = "/sanguo/index.jsp?userName=sun&pwd=" + PageVar(start, "pwd");
        QString gateway = sim.server.url("s3") + "/http.do";
        client.post(gateway, SimClient::EntryBody(start));
        client.post(gateway, "serverType=createRole&userName=sun&playerName=孙明&country=2&playerID=0");
        // File and snapshot are taken in one callback, with no request sent between them, so both
        // describe the same moment.
        sim.server.withWorld([&](sim::World& w) {
            // The shift is in seconds: 3600 here must come back as an offset of 3,600,000 ms
            // below. Without it a lost offset could pass as zero.
            w.clock().shift(3600);
            w.save(path);
            before = w.toJson();
        });
    }
    // The mask keeps just the two read bits, and both must be clear: mode 0600 leaves nothing,
    // while 0640 would leave ReadGroup and fail.
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_FALSE(saved.readAll().contains("demo-"));   // passwords are kept as digests only

    sim::World loaded = sim::World::load(path);
    // This comparison has to come before the draw from `loaded` below, which moves its generator
    // on.
    EXPECT_EQ(QJsonDocument(loaded.toJson()).toJson(), QJsonDocument(before).toJson());
    EXPECT_EQ(loaded.player("sun", "s3")->name, "孙明");
    EXPECT_NEAR(double(loaded.clock().offsetMs()), 3'600'000.0, 1.0);
    EXPECT_EQ(loaded.rng().next(), sim::World::fromJson(before).rng().next());   // draws go on where they stopped

    // The world is moved into the new server, so `loaded` must not be read after this line.
    RunningSim again(std::move(loaded));
    SimClient client(again.server);
    // The link carries the `pwd` handed out by the first server; it opens a start page here only
    // if the loaded world still accepts it.
    const QString start = client.get(again.server.url("s3") + storedLink).body;
    EXPECT_EQ(PageVar(start, "sname"), "3区#");
    // The role was created over HTTP before the save, so its name in this answer ties the restored
    // link to the restored character.
    EXPECT_EQ(QJsonDocument::fromJson(client.post(again.server.url("s3") + "/http.do", SimClient::EntryBody(start)).body.toUtf8())
                  .object().value("playerName").toString(),
              "孙明");
    EXPECT_FALSE(client.officialStartPage("sun", "demo-sun", "3区").isEmpty());
}

TEST(State, UnreadableStateFilesAreRefusedWithTheirReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("world.json");
    const struct {
        QByteArray text;
        const char* reason;
    } cases[] = {
        {"{not json", "not a world state file"},
        {R"({"format":99})", "unknown format"},
        {R"({"format":1,"seed":"1","rng":"1","clockOffsetMs":"0","qihooClientId":"5a1c0de5ca1ab1e5eed5a1c0de5ca1ab","nextPlayerId":1,"servers":[],"accounts":[]})",
         "missing \"players\""},
    };
    // The cases fail one step later each time: text that is no JSON, JSON with a format number not
    // accepted, then an accepted format that lacks a required list.
    for (const auto& c : cases) {
        WriteFile(path, c.text);
        try {
            sim::World::load(path);
            // Reached only when the load returned. The macro records a failure without throwing,
            // so the catch below cannot swallow it.
            ADD_FAILURE() << "loaded " << c.text.toStdString();
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString(e.what()).contains(c.reason)) << e.what();
        }
    }
    EXPECT_THROW(sim::World::load(dir.filePath("missing.json")), std::runtime_error);

    // names end up in pages and scripts: an edited file gets the checks of new input
    QJsonObject edited = DemoWorld().toJson();
    // Qt's JSON values are copies, so the change has to be put back level by level: name into
    // player, player into list, list into world.
    QJsonArray players = edited.value("players").toArray();
    QJsonObject first = players[0].toObject();
    // Inside a page's `var name = '...';` this name would close the string after x and leave
    // alert(1) as a statement of its own.
    first.insert("name", "x';alert(1);'");
    players[0] = first;
    edited.insert("players", players);
    WriteFile(path, QJsonDocument(edited).toJson());
    try {
        sim::World::load(path);
        ADD_FAILURE() << "loaded a script in a name";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString(e.what()).contains("player name")) << e.what();
    }
}

TEST(State, AccountsFileAddsAccountsAndCharactersOrNamesTheBadEntry)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("accounts.json");
    WriteFile(path, R"({"accounts":[
        {"portal":"official","user":"wang","password":"pw-wang","players":[{"server":"s2","name":"王五","nation":3}]},
        {"portal":"360","user":"zhao","password":"pw-zhao360"},
        {"portal":"official","user":"zhao","password":"changed"}]})");
    // DemoWorld() is shared by the tests, so the accounts are added to a copy.
    sim::World world = DemoWorld();
    sim::LoadAccountsFile(world, path);
    EXPECT_EQ(world.player("wang", "s2")->name, "王五");
    EXPECT_EQ(world.player("wang", "s2")->nation, 3);
    // Accounts are looked up by portal and user together, so this zhao and the official one stay
    // apart. The entry names no game user, and gets one made from the prefix and the user name.
    EXPECT_EQ(world.account(sim::Portal::Qihoo, "zhao")->gameUser, "qihoo_zhao");
    EXPECT_TRUE(world.checkPassword(*world.account(sim::Portal::Official, "zhao"), "changed"));
    EXPECT_FALSE(world.checkPassword(*world.account(sim::Portal::Official, "zhao"), "demo-zhao"));

    // These files are bare arrays, while the one above wraps its list in an object; both forms are
    // read. Entries are counted from 1 in the message: the first case has a good entry at index 0
    // and a bad one at index 1, reported as "account 2: ".
    const struct {
        QByteArray text;
        const char* reason;
    } bad[] = {
        {R"([{"portal":"official","user":"a","password":"p"},{"portal":"nosuch","user":"b","password":"p"}])", "account 2: "},
        {R"([{"portal":"official","user":"a'b","password":"p"}])", "account 1: user name"},
        {R"([{"portal":"official","user":"c","password":""}])", "password"},
        {R"([{"portal":"official","user":"d","password":"p","players":[{"server":"s9","name":"x"}]}])", "unknown server"},
        {R"([{"portal":"official","user":"e","password":"p","gameUser":"qihoo_li"}])", "taken"},
        {R"([])", "no accounts"},
    };
    for (const auto& c : bad) {
        WriteFile(path, c.text);
        // A new copy for each case keeps entries read before a bad one from reaching the next
        // case.
        sim::World fresh = DemoWorld();
        try {
            sim::LoadAccountsFile(fresh, path);
            ADD_FAILURE() << "accepted " << c.text.toStdString();
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(QString(e.what()).contains(c.reason)) << e.what();
        }
    }
}

TEST(State, SameSeedSameWorld)
{
    const QJsonObject eleven = sim::MakeDemoWorld(11).toJson();
    // Equal output for equal seeds means that nothing else, such as the time or a random salt, may
    // get into the saved JSON.
    EXPECT_EQ(QJsonDocument(eleven).toJson(), QJsonDocument(sim::MakeDemoWorld(11).toJson()).toJson());
    EXPECT_NE(QJsonDocument(eleven).toJson(), QJsonDocument(sim::MakeDemoWorld(12).toJson()).toJson());
}

}  // namespace
