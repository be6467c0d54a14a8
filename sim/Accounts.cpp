/*
 * Fills a world with accounts and characters, from a built-in table or from JSON, and gives the
 * demo characters their friends, items and quests. The demo set-up functions find their characters
 * through DemoPlayer() and pass over those that are missing, so AddDemoAccounts() has to run
 * before them. JSON goes from LoadAccountsFile() through AddAccountsFromJson() to AddOneAccount(),
 * and an error on its way back gains the entry's number and then the path.
 */
#include "sim/Accounts.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <stdexcept>

namespace sim {

const std::vector<DemoAccount>& DemoAccounts()
{
    // A row without a last value has VIP level 0. A null server marks an account that must still
    // create its character.
    static const std::vector<DemoAccount> accounts = {
        {Portal::Official, "zhao", "demo-zhao", "s1", "赵安", 1, 2},
        {Portal::Official, "qian", "demo-qian", "s2", "钱明", 2},
        {Portal::Official, "sun", "demo-sun", nullptr, nullptr, 0},
        {Portal::Qihoo, "li", "demo-li", "s1", "李智", 3},
        {Portal::Qihoo, "zhou", "demo-zhou", nullptr, nullptr, 0},
        {Portal::Gfan, "wu", "demo-wu", "s3", "吴刚", 2},
        {Portal::Uc, "han", "demo-han", "s2", "韩当", 3},
        {Portal::NineGame, "zheng", "demo-zheng", "s3", "郑和", 2},
        {Portal::Qq, "20250001", "demo-qq", "s1", "冯云", 1},
        {Portal::Weibo, "chu", "demo-chu", "s2", "褚良", 2},
        {Portal::NineOne, "wei", "demo-wei", "s1", "卫青", 1},
    };
    return accounts;
}

// A character that exists before any login has finished the tutorial.
static void AddSettledPlayer(World& world, const QString& gameUser, const QString& serverId,
                             const QString& name, int nation)
{
    // A character already there keeps its own name, nation and tutorial step, whatever the caller
    // passes.
    if (world.player(gameUser, serverId)) return;
    world.createPlayer(gameUser, serverId, name, nation).step = -1;
}

void AddDemoAccounts(World& world)
{
    for (const DemoAccount& demo : DemoAccounts()) {
        const QString user = QString::fromUtf8(demo.user);
        // Skips the character too: an account already in the world is left wholly as it is.
        if (world.account(demo.portal, user)) continue;
        const Account& account = world.addAccount(demo.portal, user, QString::fromUtf8(demo.password));
        // On a server this world does not have, the account is still added, but without a
        // character.
        if (demo.serverId && world.server(QString::fromUtf8(demo.serverId)))
            AddSettledPlayer(world, account.gameUser, QString::fromUtf8(demo.serverId),
                             QString::fromUtf8(demo.playerName), demo.nation);
    }
}

static const Player* DemoPlayer(World& world, const DemoAccount& demo)
{
    // Characters belong to the account's gameUser, not to its login name, so the account has to be
    // looked up first. The result is null without an account, a server or a character.
    const Account* account = world.account(demo.portal, QString::fromUtf8(demo.user));
    return account && demo.serverId ? world.player(account->gameUser, QString::fromUtf8(demo.serverId)) : nullptr;
}

void SetUpDemoSociety(World& world)
{
    const qint64 now = NowMs(world);
    // Each character is paired only with those before it, so a pair comes up once: the four on s1
    // make 3 + 2 + 1 = 6 friendships.
    std::vector<const Player*> settled;
    for (const DemoAccount& demo : DemoAccounts()) {
        const Player* player = DemoPlayer(world, demo);
        if (!player) continue;
        City& mine = world.economy().city(world, *player);
        // Only ever raises the level: a saved 3 stays 3 where the table says 2.
        mine.vipLevel = std::max(mine.vipLevel, demo.vipLevel);
        for (const Player* other : settled)
            if (other->serverId == player->serverId)
                Befriend(world, *player, *other, now);
        settled.push_back(player);
    }
}

void SetUpDemoExpeditions(World& world)
{
    // Applies to the whole world, even if none of the demo characters exist.
    world.armies().setMarchMinuteMs(kDemoMarchMinuteMs);
    for (const DemoAccount& demo : DemoAccounts()) {
        const QString user = QString::fromUtf8(demo.user);
        const Player* player = DemoPlayer(world, demo);
        if (!player)
            continue;
        City& city = world.economy().city(world, *player);
        // Refills only an empty stock: with 2 left nothing is given, with 0 left there are 5
        // again.
        if (user == QLatin1String("qian") && city.countOf(kSurpriseItem) == 0)
            city.give(kSurpriseItem, 5);
        // Quests of four or five stars keep theirs.
        if (user == QLatin1String("li"))   // a prestige quest worth fighting a bandit for
            for (Quest& q : world.affairs().of(world, *player).quests[kPrestigeQuest].quests)
                q.stars = std::max(q.stars, 3);
    }
}

QString DemoGiftSetting(World& world, const QString& user)
{
    for (const DemoAccount& demo : DemoAccounts()) {
        const Player* player = QString::fromUtf8(demo.user) == user ? DemoPlayer(world, demo) : nullptr;
        if (!player) continue;
        const Neighbour* chosen = nullptr;
        for (const Neighbour& n : world.economy().city(world, *player).neighbours) {
            if (n.relation != 1) continue;
            const bool isPlayer = world.playerById(player->serverId, n.fid) != nullptr;
            // The first friend is kept as a fallback, and the first friend who is a player
            // replaces it and ends the search. With two strangers followed by a player, the first
            // stranger is chosen, the second ignored, and the player wins.
            if (!chosen || isPlayer) chosen = &n;
            if (isPlayer) break;
        }
        // A character without friends falls through to the same ",," as an account without a
        // character.
        if (chosen) return chosen->fid + QStringLiteral(",1,1");
    }
    return QStringLiteral(",,");
}

World MakeDemoWorld(quint64 seed)
{
    World world(seed);
    AddDemoAccounts(world);
    return world;
}

static void AddOneAccount(World& world, const QJsonObject& entry)
{
    const auto portal = PortalFromName(entry.value(QStringLiteral("portal")).toString());
    if (!portal)
        throw std::invalid_argument("\"portal\" must be one of official, 360, gfan, uc, 9game, qq, weibo, 91");
    Account& account = world.addAccount(*portal, entry.value(QStringLiteral("user")).toString(),
                                        entry.value(QStringLiteral("password")).toString(),
                                        entry.value(QStringLiteral("gameUser")).toString());
    // Set on every load, so an entry without "checkCode" turns it off for an account that had it
    // on.
    account.checkCode = entry.value(QStringLiteral("checkCode")).toBool();
    for (const QJsonValue& value : entry.value(QStringLiteral("players")).toArray()) {
        const QJsonObject player = value.toObject();
        const QString serverId = player.value(QStringLiteral("server")).toString();
        // The account and the characters listed before this one are already in the world when this
        // throws.
        if (!world.server(serverId))
            throw std::invalid_argument("unknown server \"" + serverId.toStdString() + "\"");
        AddSettledPlayer(world, account.gameUser, serverId, player.value(QStringLiteral("name")).toString(),
                         player.value(QStringLiteral("nation")).toInt(1));
    }
}

void AddAccountsFromJson(World& world, const QJsonValue& json)
{
    // A value that is neither a list nor an object holding "accounts" ends up as an empty list,
    // and so gets the same error as one.
    const QJsonArray entries = json.isArray() ? json.toArray() : json.toObject().value(QStringLiteral("accounts")).toArray();
    if (entries.isEmpty()) throw std::runtime_error("no accounts listed");
    int number = 0;
    for (const QJsonValue& entry : entries) {
        ++number;
        try {
            if (!entry.isObject()) throw std::invalid_argument("not an object");
            AddOneAccount(world, entry.toObject());
        } catch (const std::invalid_argument& e) {
            // std::invalid_argument is not a std::runtime_error, so without this change of type
            // LoadAccountsFile() would not catch it to add the path. Entries count from 1, as in
            // "account 2: not an object".
            throw std::runtime_error("account " + std::to_string(number) + ": " + e.what());
        }
    }
}

void LoadAccountsFile(World& world, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // Qt returns a null document when parsing fails; the reason is in the parse error.
    if (doc.isNull())
        throw std::runtime_error(path.toStdString() + ": " + error.errorString().toStdString());
    try {
        AddAccountsFromJson(world, doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()));
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(path.toStdString() + ": " + e.what());
    }
}

}  // namespace sim
