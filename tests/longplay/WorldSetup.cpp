/*
 * Builds the simulated world a scenario plays in and hands out what its players start with.
 * MakeScenarioWorld comes first and creates the accounts with their named characters.
 * GiveStartingGoods then works on that world and can be called again with the same served set once
 * more characters exist. Both find a role's place in the world by server id, and accounts are
 * looked up by the name from GameUserOf.
 */
#include "WorldSetup.h"

#include "sim/Accounts.h"
#include "sim/City.h"
#include "sim/Society.h"
#include "support/SharedClock.h"

#include <QJsonArray>
#include <QJsonObject>

#include <stdexcept>

namespace longplay {

// Roles with the same portal and user get the same name and so play on one account.
QString GameUserOf(const ScenarioRole& role)
{
    const auto portal = sim::PortalFromName(role.portal);
    if (!portal)
        throw std::runtime_error("scenario: unknown portal " + role.portal.toStdString());
    return sim::GameUserPrefix(*portal) + role.user;
}

QString ServerIdOf(const sim::World& world, const QString& serverName)
{
    for (const sim::GameServer& s : world.servers())
        if (s.name == serverName)
            return s.id;
    throw std::runtime_error("scenario: no server named " + serverName.toStdString());
}

sim::World MakeScenarioWorld(const Scenario& scenario, const ManualClock& clock)
{
    sim::World world(scenario.seed);
    RunOnProgramClock(world.clock(), clock);
    // One account per portal and user, holding the characters of all its roles.
    QJsonArray accounts = scenario.accounts;
    std::map<std::pair<QString, QString>, QJsonObject> byAccount;
    // The map sorts by key, so this list remembers the order in which accounts first appear in the
    // scenario.
    std::vector<std::pair<QString, QString>> order;
    for (const ScenarioRole& r : scenario.roles) {
        const std::pair key{r.portal, r.user};
        // The first role of an account sets its password, so later roles sharing the account
        // should give the same one.
        if (!byAccount.count(key)) {
            order.push_back(key);
            byAccount[key] = QJsonObject{{"portal", r.portal}, {"user", r.user}, {"password", r.password}, {"players", QJsonArray()}};
        }
        // Such a role adds its account but no character.
        if (r.playerName.isEmpty())
            continue;
        // JSON values are copies, so the list is taken out, extended and put back. Two roles of
        // one user on two servers end as one account with two players.
        QJsonArray players = byAccount[key].value(QStringLiteral("players")).toArray();
        players.append(QJsonObject{{"server", ServerIdOf(world, r.server)}, {"name", r.playerName}, {"nation", r.nation}});
        byAccount[key].insert(QStringLiteral("players"), players);
    }
    for (const auto& key : order)
        accounts.append(byAccount[key]);
    sim::AddAccountsFromJson(world, accounts);
    world.armies().setMarchMinuteMs(scenario.marchMinuteMs);
    // Widened before multiplying; 30 minutes become 1,800,000 ms.
    world.sessions().setIdleLimitMs(qint64(scenario.sessionIdleMinutes) * 60 * 1000);
    return world;
}

void GiveStartingGoods(sim::World& world, const Scenario& scenario, std::set<size_t>& served)
{
    const qint64 now = sim::NowMs(world);
    std::vector<const sim::Player*> players;
    for (size_t k = 0; k < scenario.roles.size(); ++k) {
        const ScenarioRole& r = scenario.roles[k];
        sim::Player* player = world.player(GameUserOf(r), ServerIdOf(world, r.server));
        // Stored even when null, so that position k stays role k + 1 for the friend groups below.
        players.push_back(player);
        // The insert must stay last: a role whose character does not exist yet is then not marked
        // as served and gets its goods on a later call.
        if (!player || r.city.isEmpty() || !served.insert(k).second)
            continue;
        player->money += r.city.value(QStringLiteral("copper")).toInteger();
        player->yuanbao += r.city.value(QStringLiteral("yuanbao")).toInteger();
        sim::City& city = world.economy().city(world, *player);
        // Raises the level but never lowers it.
        city.vipLevel = std::max(city.vipLevel, r.city.value(QStringLiteral("vip")).toInt());
        const QJsonObject items = r.city.value(QStringLiteral("items")).toObject();
        for (auto it = items.begin(); it != items.end(); ++it)
            city.give(it.key(), it.value().toInt());
    }
    // Each pair is visited once per call: [1, 2, 3] gives 1-2, 1-3 and 2-3. The served set does
    // not apply here, so characters created late get their friends on a later call.
    for (const std::vector<int>& group : scenario.friends)
        for (size_t i = 0; i < group.size(); ++i)
            for (size_t j = i + 1; j < group.size(); ++j) {
                const sim::Player* a = players.at(size_t(group[i] - 1));
                const sim::Player* b = players.at(size_t(group[j] - 1));
                // Only existing characters on the same server become friends.
                if (a && b && a->serverId == b->serverId)
                    sim::Befriend(world, *a, *b, now);
            }
}

}  // namespace longplay
