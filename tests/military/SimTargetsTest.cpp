// The target search against the simulated world: its bandits, its map and strongholds, the
// surprise-attack item, and a surprise target borrowed from another role's session.
#include "support/GameWorld.h"

#include "economy/Buildings.h"
#include "military/Expedition.h"
#include "military/QueueRules.h"
#include "military/Roster.h"
#include "military/TargetRules.h"
#include "military/Targets.h"
#include "program/Settings.h"
#include "session/GameEntry.h"
#include "session/SessionKeeper.h"
#include "sim/Server.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <mutex>

namespace {

// Builds a queue entry as the program stores it, one text with its fields joined by commas.
// Several generals must come joined with %2C, because a plain comma would split them and push the
// later fields out of place.
QString Definition(int mode, const QString& officerIds)
{
    // Starts with all fields present and empty, so that each one keeps its position in the text
    // whether or not it is set.
    QStringList d(QueueField::Count, QString());
    d[QueueField::OfficerIds] = officerIds;
    d[QueueField::Mode] = QString::number(mode);
    // A share in percent: targets may have at most 80 % of the generals' joint fight.
    d[QueueField::StrengthLimit] = QStringLiteral("80");
    d[QueueField::RunsPerDay] = QStringLiteral("3");
    return d.join(u',');
}

struct SimTargets : ::testing::Test {
    SimTargets()
    {
        GetWjList(w.p, w.R);
        // The office level is copied straight from the world, which spares a reading of the
        // buildings.
        w.role.buildings[0].level = static_cast<quint8>(w.city([](sim::City& c, sim::Player&) { return c.officeLevel(); }));
        // Drops the requests made while setting up, so that the counts in the tests cover only
        // what they send themselves.
        w.clearRecords();
    }
    // Makes the entry the only one in the queue and runs the search for it. The index is left in
    // the fixture for chosen().
    bool select(int mode, const QString& officerIds = QStringLiteral("101%2C102"))
    {
        const QString definition = Definition(mode, officerIds);
        w.role.ChuZhengList = {QueueEntry{definition}};
        w.role.ChuZhengCount = 1;
        return SelectTarget(w.p, w.R, definition, index, 0);
    }
    sim::PlayerAffairs& affairs(sim::World& world, sim::Player& player) { return world.affairs().of(world, player); }
    // The index counts from 1, hence the step back. Valid only after a search that returned true,
    // which is why the tests assert the search first.
    const TargetRecord& chosen() const { return w.role.targets.at(size_t(index - 1)); }

    GameWorld w;
    qint16 index = 0;
};

// The bandit the world offers that the generals 101 and 102 can beat (bandits come with the
// hour: ask after the search).
struct WorldBandit {
    // The highest fight the two generals may take on, bounds included.
    qint64 limit = 0;
    // Stays empty if no bandit is within the limit.
    QString id;
};
// Works out the expected bandit from the world's own data, apart from the program's search, so
// that the two can be compared.
WorldBandit StrongestWorldBandit(sim::World& world, sim::Player& player)
{
    sim::Army& army = world.armies().army(world, player);
    WorldBandit best;
    // Multiplied before dividing, so that whole numbers lose nothing early. With 3300 and 2160 the
    // limit is 5460 x 80 / 100 = 4368: a bandit of 3900 fits, one of 4400 does not.
    best.limit = (army.general(QStringLiteral("101"))->fightValue() + army.general(QStringLiteral("102"))->fightValue()) * 80 / 100;
    // Below any real fight, so that the first bandit within the limit is taken. Later ones must be
    // strictly stronger, which leaves the first of equals.
    qint64 bestFight = -1;
    for (const sim::Bandit& b : world.affairs().of(world, player).bandits)
        if (b.fight <= best.limit && b.fight > bestFight) {
            best.id = b.id;
            bestFight = b.fight;
        }
    return best;
}

TEST_F(SimTargets, TheStrongestBanditTheGeneralsCanBeat)
{
    ASSERT_TRUE(select(Bandits));
    const WorldBandit expected = w.world(StrongestWorldBandit);
    EXPECT_EQ(chosen().id, expected.id);
    EXPECT_EQ(chosen().battleDigit, BanditBattle);
    EXPECT_LE(chosen().fight, expected.limit);
}

// The expected stronghold is chosen with the program's own StrongholdFits, so the test is about
// which fitting stronghold is found and attacked, not about the rule itself.
TEST_F(SimTargets, AStrongholdFromTheWorldsMap)
{
    // One bandit, of twice the level of a stronghold on the map; the first stronghold in the
    // map's order that suits it is the one to find.
    const QString expected = w.world([](sim::World& world, sim::Player& player) {
        // The square of kMapRadius tiles around the player's city is walked row by row, from the
        // lowest y and x. This order matters, since the first fitting stronghold is the answer.
        const auto [cx, cy] = sim::CityPosition(player);
        std::vector<sim::MapTile> strongholds;
        for (int y = cy - sim::kMapRadius; y <= cy + sim::kMapRadius; ++y)
            for (int x = cx - sim::kMapRadius; x <= cx + sim::kMapRadius; ++x)
                if (const sim::MapTile t = sim::TileAt(world, player, x, y); t.type == sim::kStrongholdTile)
                    strongholds.push_back(t);
        if (strongholds.empty())
            return QString();
        // The level comes from the last stronghold found, so at least that one suits the bandit.
        // An earlier one may suit it as well and then wins, hence the second walk through the
        // list.
        const int level = 2 * strongholds.back().level;
        sim::PlayerAffairs& a = world.affairs().of(world, player);
        // A fight of 100 is far below the generals' limit, so strength cannot rule this bandit
        // out.
        a.bandits = {{QStringLiteral("57"), level, 100}};
        // Holds the planted bandit for an hour, long enough for the search to see it.
        a.banditsUntil = sim::NowMs(world) + sim::kHourMs;
        for (const sim::MapTile& t : strongholds)
            if (StrongholdFits(t.level, level))
                return t.cityId;
        // An empty id stands for no match and is caught by the assertion below, before any search.
        return QString();
    });
    ASSERT_FALSE(expected.isEmpty()) << "the world's map has no stronghold around the city";
    ASSERT_TRUE(select(BanditStronghold));
    EXPECT_EQ(chosen().id, expected);
    EXPECT_TRUE(chosen().name.startsWith(QStringLiteral("土匪据点Lv")));
    // The chosen stronghold must be named in exactly one request.
    EXPECT_EQ(w.bodiesWith(QStringLiteral("targetID=") + expected).size(), 1);

    // A bandit no stronghold suits: nothing to attack.
    w.world([](sim::World& world, sim::Player& player) { world.affairs().of(world, player).bandits = {{QStringLiteral("1"), 1, 100}}; });
    // The failed search is the expected result: a level 1 bandit leaves no stronghold on the map
    // that fits.
    EXPECT_FALSE(select(BanditStronghold));
}

TEST_F(SimTargets, TheSurpriseItemRevealsTargets)
{
    EXPECT_FALSE(select(SurpriseAttack));   // nothing revealed, and no other role to ask
    // One item only, so that the count of 0 below shows it was spent by the search.
    w.city([](sim::City& c, sim::Player&) { c.give(QStringLiteral("偷袭令"), 1); });

    ASSERT_TRUE(select(SurpriseAttack));
    EXPECT_EQ(chosen().battleDigit, SurpriseBattle);
    EXPECT_EQ(w.role.surpriseAllowed, 3);
    EXPECT_EQ(w.city([](sim::City& c, sim::Player&) { return c.countOf(QStringLiteral("偷袭令")); }), 0);
    // One item, one request to use it: the search must not ask again once targets are revealed.
    EXPECT_EQ(w.bodiesWith("operateName=touxi").size(), 1);
}

TEST_F(SimTargets, TheWorldKeepsItsAffairsInTheStateFile)
{
    w.city([](sim::City& c, sim::Player&) { c.give(QStringLiteral("偷袭令"), 1); });
    // Run only to fill the player's affairs with revealed targets; its result does not matter
    // here.
    select(SurpriseAttack);
    w.world([](sim::World& world, sim::Player&) {
        const QJsonObject saved = world.toJson();
        // Compared as text, so that a failure prints both states in full.
        EXPECT_EQ(QJsonDocument(sim::World::fromJson(saved).toJson()).toJson(), QJsonDocument(saved).toJson());
        // Without this check the comparison above would also pass if the affairs were not saved at
        // all.
        EXPECT_FALSE(saved.value(QStringLiteral("affairs")).toObject().value(QStringLiteral("players")).toObject().isEmpty());
    });
}

// Three roles entering the simulated world through stored game links: zhao and li play on 1区,
// qian on 2区.
struct LinkedRoles : ::testing::Test {
    // Starts a server with four players and enters three of them as roles of one program. The
    // tests then read the server's log to see which role spoke, when and how often.
    LinkedRoles() : server(MakeWorld())
    {
        // Set before the server starts, so that the log has the first request too. Lines can
        // arrive from the server's side while a test reads them, hence the lock here and in each
        // reader.
        server.setLogSink([this](const QString& line) {
            std::lock_guard lock(logMutex);
            requests << line;
        });
        server.start();
        add(1, "zhao", "s1", "1区");
        add(2, "qian", "s2", "2区");
        add(3, "li", "s1", "1区");
    }
    // The server has to stop before the members go: the log sink writes to requests under
    // logMutex, and both are declared after the server and so destroyed before it.
    ~LinkedRoles() override
    {
        p.closeClients();
        server.stop();
    }
    // Static because it runs in the constructor's initializer list, when most members do not exist
    // yet.
    static sim::World MakeWorld()
    {
        sim::World world(7);
        // wang gets an account and a player here but no role; the test that needs it as a lender
        // adds the role itself.
        for (const auto& [user, serverId, name] : {std::tuple("zhao", "s1", "赵安"), std::tuple("qian", "s2", "钱明"),
                                                   std::tuple("li", "s1", "李智"), std::tuple("wang", "s1", "王五")}) {
            world.addAccount(sim::Portal::Official, QString::fromLatin1(user), QStringLiteral("pw"));
            world.createPlayer(QString::fromLatin1(user), QString::fromLatin1(serverId), QString::fromUtf8(name), 1).step = -1;
        }
        return world;
    }
    // Fills in a role that can log in by its link alone. The number is the role's place in the
    // program, counted from 1.
    void add(int role, const char* user, const char* serverId, const char* serverName)
    {
        // The count follows the highest number added, so that the program's loops over the roles
        // reach this one.
        p.RoleCount = static_cast<qint16>(std::max<int>(p.RoleCount, role));
        RoleRecord& r = p.role(role);
        // Has to come first, as it would wipe the settings made below.
        ResetRoleSettings(r);
        r.GameCop = UrlOnlyChannel;
        r.GameServer = QString::fromUtf8(serverName);
        // The link's password is the session password the world gives out for the account, not the
        // one the account was created with.
        const QString password = server.withWorld([user](sim::World& w) {
            return w.sessionPassword(*w.account(sim::Portal::Official, QString::fromLatin1(user)));
        });
        r.GameUrl = server.url(QString::fromLatin1(serverId)) + QStringLiteral("/sanguo/index.jsp?userName=")
                    + QString::fromLatin1(user) + QStringLiteral("&pwd=") + password;
        r.GamePlayerName = QString::fromLatin1(user);
        r.YiGuanYL.clear();
        p.RoleTicked[static_cast<size_t>(role)] = true;
    }
    // Searches for role 1's surprise entry of general 101 (logged in first).
    bool searchForZhao(qint16& index)
    {
        // The search needs a live session and the generals' current state, so both are fetched
        // each time. The index means something only when the result is true.
        EnsureLogin(p, 1);
        GetWjList(p, 1);
        const QString definition = Definition(SurpriseAttack, QStringLiteral("101"));
        p.role(1).ChuZhengList = {QueueEntry{definition}};
        p.role(1).ChuZhengCount = 1;
        return SelectTarget(p, 1, definition, index, 0);
    }
    int logins(const char* user)
    {
        std::lock_guard lock(logMutex);
        // Counts the times the user's link was opened, failed logins included. The closing & keeps
        // a short name such as li from matching a longer one that begins with it.
        return requests.filter(QStringLiteral("/sanguo/index.jsp?userName=") + QString::fromLatin1(user) + u'&').size();
    }
    QString playerId(const char* user, const char* serverId)
    {
        return server.withWorld([&](sim::World& w) { return w.player(QString::fromLatin1(user), QString::fromLatin1(serverId))->id; });
    }
    QStringList gatewayRequests(const QString& part)
    {
        std::lock_guard lock(logMutex);
        // Narrows the log to game requests that contain the given text, in the order they came;
        // the link openings counted by logins() are left out.
        return requests.filter(QStringLiteral("http.do")).filter(part);
    }

    // Must stay above p, which refers into it.
    TestProgram tp;
    Program& p = tp.p;
    sim::Server server;
    std::mutex logMutex;
    QStringList requests;
};

// The role's own surprise list holds a target it has attacked already; li's holds an open one.
void ListSurpriseTargets(sim::Server& server, bool liHasOne)
{
    // Both lists run for another hour, so the searches find them as set here. The last value of a
    // target says whether it was attacked already. li's target 777 is listed in both cases, but it
    // is open only if liHasOne is true.
    server.withWorld([liHasOne](sim::World& w) {
        auto list = [&w](const char* user, std::vector<sim::SurpriseTarget> targets) {
            sim::PlayerAffairs& a = w.affairs().of(w, *w.player(QString::fromLatin1(user), QStringLiteral("s1")));
            a.surprise = std::move(targets);
            a.surpriseUntil = sim::NowMs(w) + sim::kHourMs;
        };
        list("zhao", {{QStringLiteral("555"), QStringLiteral("敌军空营"), true}});
        list("li", {{QStringLiteral("777"), QStringLiteral("敌军粮草营"), !liHasOne}});
    });
}

TEST_F(LinkedRoles, ASurpriseTargetIsBorrowedFromARoleOnTheSameServer)
{
    ListSurpriseTargets(server, true);
    qint16 index = 0;
    ASSERT_TRUE(searchForZhao(index));
    EXPECT_EQ(p.role(1).targets.at(size_t(index - 1)).id, QStringLiteral("777"));

    // The ids are given by the world, so they are looked up; they tell whose session a request
    // went out in.
    const QString zhao = QStringLiteral("&playerID=") + playerId("zhao", "s1");
    const QString li = QStringLiteral("&playerID=") + playerId("li", "s1");
    const QStringList reads = gatewayRequests(QStringLiteral("serverType=junshi&eventID=2&"));
    // Two reads in this order: zhao's own list first, and li's only because the first had nothing
    // open.
    ASSERT_EQ(reads.size(), 2);
    EXPECT_TRUE(reads[0].contains(zhao));
    EXPECT_TRUE(reads[1].contains(li));                // li's session, zhao's generals
    EXPECT_TRUE(reads[1].contains(QStringLiteral("officerIDs=101&")));
    EXPECT_TRUE(gatewayRequests(QStringLiteral("/s2/")).isEmpty());   // qian plays elsewhere

    // The role being served is the live one again: what follows goes out as zhao.
    EXPECT_EQ(p.CurrentRole, 1);
    EXPECT_FALSE(p.GatewayUrl.isEmpty());
    GetWjList(p, 1);
    // Proof in the traffic itself: the last reading of the generals carries zhao's id, not li's.
    EXPECT_TRUE(gatewayRequests(QStringLiteral("serverType=junshi&eventID=1")).last().contains(zhao));
    EXPECT_EQ(p.role(3).targetCount, 0);   // li's own list is not touched
}

// The borrowed target is one the game lets zhao attack; the next search takes it from what li's
// list showed, without logging li in again.
TEST_F(LinkedRoles, ABorrowedTargetIsAttackedAndTheSistersListIsKept)
{
    ListSurpriseTargets(server, true);
    EnsureLogin(p, 1);
    RefreshBuildings(p, 1);   // the office level opens the soldier kinds
    // The entry is taken apart to add the fields that a march needs beyond a mere search, then
    // joined again.
    QStringList d = Definition(SurpriseAttack, QStringLiteral("101")).split(u',');
    // Type 7 with event 8 is the pair that the game expects for a surprise attack.
    d[QueueField::TargetType] = QStringLiteral("7");
    d[QueueField::BattleEvent] = QStringLiteral("8");
    d[QueueField::StartNow] = QStringLiteral("True");
    d[QueueField::TroopText] = DefaultTroopText;
    p.role(1).ChuZhengList = {QueueEntry{d.join(u',')}};
    p.role(1).ChuZhengCount = 1;
    // Runs the entry from start to finish: the search in zhao's list, the loan from li, then the
    // march.
    DoChuZheng(p, 1);
    // Asks the world which battles took place, rather than trusting what the program believes it
    // sent.
    const QStringList fought = server.withWorld([](sim::World& w) {
        QStringList targets;
        for (const sim::BattleRecord& b : w.armies().army(w, *w.player(QStringLiteral("zhao"), QStringLiteral("s1"))).battles)
            targets << b.targetId;
        return targets;
    });
    ASSERT_FALSE(fought.isEmpty()) << p.LogText.toStdString();
    EXPECT_EQ(fought.front(), QStringLiteral("777"));
    EXPECT_EQ(logins("li"), 1);

    server.withWorld([](sim::World& w) {   // zhao's generals are back
        // 1 ms is long past on the world's clock, so the generals count as home; min leaves those
        // alone that were free already.
        for (sim::General& g : w.armies().army(w, *w.player(QStringLiteral("zhao"), QStringLiteral("s1"))).generals)
            g.busyUntil = std::min<qint64>(g.busyUntil, 1);
    });
    qint16 index = 0;
    ASSERT_TRUE(searchForZhao(index));
    EXPECT_EQ(p.role(1).targets.at(size_t(index - 1)).id, QStringLiteral("777"));
    // Still one login after two searches, so the second 777 came from the list kept from the
    // first.
    EXPECT_EQ(logins("li"), 1);
}

// A sister whose login fails is skipped, said once, and does not pause play for the others:
// wang on the same server lends its target, and zhao is the live role again.
TEST_F(LinkedRoles, ASisterThatCannotLogInIsSkippedOnceAndTheNextOneLends)
{
    // zhao and li both have only attacked targets now, which leaves the 888 given to wang below as
    // the one open target.
    ListSurpriseTargets(server, false);
    add(4, "wang", "s1", "1区");
    server.withWorld([](sim::World& w) {
        sim::PlayerAffairs& a = w.affairs().of(w, *w.player(QStringLiteral("wang"), QStringLiteral("s1")));
        a.surprise = {{QStringLiteral("888"), QStringLiteral("敌军辎重队"), false}};
        a.surpriseUntil = sim::NowMs(w) + sim::kHourMs;
    });
    // Puts extra letters in front of the real password, so that li's link is well formed but
    // refused.
    p.role(3).GameUrl.replace(QStringLiteral("&pwd="), QStringLiteral("&pwd=wrong"));
    p.Running = true;   // unattended play: a login is tried until it gives up

    // The first pass meets li's failed login, the second shows that it is remembered. The checks
    // are the same in both: wang's target, zhao live with a gateway, and no login failure counted.
    for (int search = 0; search < 2; ++search) {
        SCOPED_TRACE(search);
        qint16 index = 0;
        ASSERT_TRUE(searchForZhao(index));
        EXPECT_EQ(p.role(1).targets.at(size_t(index - 1)).id, QStringLiteral("888"));
        EXPECT_EQ(p.CurrentRole, 1);
        EXPECT_FALSE(p.GatewayUrl.isEmpty());
        EXPECT_EQ(p.LoginFailures, 0);
    }
    // How many tries one failure takes is left open, so the number is noted and only its growth is
    // tested.
    const int liAttempts = logins("li");
    EXPECT_GE(liAttempts, 1);
    // Two searches, but one message: the skipped role is not reported again.
    EXPECT_EQ(QString(p.LogText).count(QStringLiteral("偷袭任务：帐号3【li】无法登录")), 1);
    qint16 index = 0;
    // Only the traffic matters here: a third search must not open li's link once more.
    searchForZhao(index);
    EXPECT_EQ(logins("li"), liAttempts);
}

TEST_F(LinkedRoles, OnlyTickedRolesLendAndTheRoleIsStillLoggedInAgain)
{
    // li has an open target, so the only thing that stands in the way of the first search is its
    // missing tick.
    ListSurpriseTargets(server, true);
    p.RoleTicked[3] = false;
    qint16 index = 0;
    EXPECT_FALSE(searchForZhao(index));
    EXPECT_EQ(logins("li"), 0);

    // Now the other way round: li is ticked and may be asked, but its target is used up.
    ListSurpriseTargets(server, false);
    p.RoleTicked[3] = true;
    EXPECT_FALSE(searchForZhao(index));
    // Over both searches: one read of zhao's list in the first, then zhao's and li's in the
    // second, 1 + 2 = 3.
    EXPECT_EQ(gatewayRequests(QStringLiteral("serverType=junshi&eventID=2&")).size(), 3);
    EXPECT_EQ(p.CurrentRole, 1);
    GetWjList(p, 1);
    // A search that found nothing at li must also hand the session back, or this request would go
    // out in li's name.
    EXPECT_TRUE(gatewayRequests(QStringLiteral("serverType=junshi&eventID=1")).last().contains(playerId("zhao", "s1")));
}

}  // namespace
