/*
 * Holds the simulated world in memory and turns it into a JSON state file and back. An account
 * leads to its players through its game account name, which together with a server id picks at
 * most one player. Lookups are linear scans that give null when nothing matches, while the methods
 * that add something check their input first and throw before they change anything. Password
 * hashes, session passwords and authorisation codes draw on one shared generator, so the order of
 * these calls affects later values, and the generator's state is saved too. Loading sends servers
 * and players through the same checked methods as live input, in an order where each step finds
 * what it depends on.
 */
#include "sim/World.h"

#include "sim/PasswordHash.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <stdexcept>

namespace sim {

namespace {

// fromJson refuses a file with any other number, so raising this shuts out existing files. A new
// group can be made optional on load instead, as "portalValues" is.
constexpr int kStateFormat = 1;
const QString kNations = QStringLiteral("魏蜀吴");

QString ServerName(int number) { return QString::number(number) + QStringLiteral("区"); }

}  // namespace

// Nations count from 1 and the string from 0, so nation 2 takes the one character at position 1,
// 蜀. A number outside 1 to 3 gives an empty string, not an error.
QString NationName(int nation)
{
    return nation >= 1 && nation <= 3 ? kNations.mid(nation - 1, 1) : QString();
}

// Length is QString's size, which counts UTF-16 units: a common Chinese character counts as one, a
// character outside the basic plane as two. The limit itself is allowed, so with maxLength 8 a
// text of 8 passes and one of 9 throws.
void CheckName(const QString& text, const char* what, int maxLength)
{
    static const QRegularExpression unusable(QStringLiteral("[\\s'\"<>&\\\\%#?/]|[\\x00-\\x1f]"));
    if (text.isEmpty() || text.size() > maxLength || text.contains(unusable))
        throw std::invalid_argument(std::string(what) + " \"" + text.toStdString()
                                    + "\" must be 1 to " + std::to_string(maxLength)
                                    + " characters without blanks, quotes, markup or URL signs");
}

// The seed starts the generator but does not tell how far it has moved on, which is why toJson
// stores both seed_ and the generator's state. The servers made here, s1 "1区" to s3 "3区", are only
// a starting set: fromJson replaces them with those of the file.
World::World(quint64 seed)
    : seed_(seed), rng_(seed), qihooClientId_(QStringLiteral("5a1c0de5ca1ab1e5eed5a1c0de5ca1ab"))
{
    for (int i = 1; i <= 3; ++i)
        servers_.push_back({QStringLiteral("s%1").arg(i), ServerName(i)});
}

// Upper-case digits are refused, not converted. On a throw the former id stays in force.
void World::setQihooClientId(const QString& id)
{
    static const QRegularExpression hex32(QStringLiteral("^[0-9a-f]{32}$"));
    if (!hex32.match(id).hasMatch())
        throw std::invalid_argument("the 360 client id must be 32 lower-case hexadecimal digits");
    qihooClientId_ = id;
}

// The pointer leads into a vector, so a later addServer may invalidate it: use it at once and
// don't store it.
const GameServer* World::server(const QString& id) const
{
    for (const GameServer& s : servers_)
        if (s.id == id) return &s;
    return nullptr;
}

void World::addServer(const QString& id, const QString& name)
{
    // Accepts s12, but neither 12 nor s12345.
    static const QRegularExpression idPattern(QStringLiteral("^s[0-9]{1,4}$"));
    if (!idPattern.match(id).hasMatch())
        throw std::invalid_argument("server id \"" + id.toStdString() + "\" must be s + a number");
    // The limit includes the 区 of a name such as "100区", which just fits; "1000区" has five
    // characters and throws.
    CheckName(name, "server name", 4);   // the account dialog offers names of up to four characters
    // Names must be unique as well as ids, so a new id under a listed name is refused too.
    for (const GameServer& s : servers_)
        if (s.id == id || s.name == name)
            throw std::invalid_argument("server \"" + id.toStdString()
                                        + "\" clashes with an existing id or name");
    servers_.push_back({id, name});
}

// Doubles as the password change for an existing account. All checks come before the first change,
// so a throw leaves the accounts as they were. The returned reference stays valid when more
// accounts are added, because accounts_ is a deque.
Account& World::addAccount(Portal portal, const QString& user, const QString& password,
                           const QString& gameUser)
{
    CheckName(user, "user name", 32);
    if (password.isEmpty()) throw std::invalid_argument("the password of \"" + user.toStdString() + "\" is empty");
    const QString game = !gameUser.isEmpty() ? gameUser : GameUserPrefix(portal) + user;
    CheckName(game, "game account name", 40);
    // Two lookups by different keys: who holds the game name, and whether this portal login
    // exists. For a new account `existing` is null, so any owner at all is a clash; for a known
    // one only a different owner is.
    const Account* owner = accountByGameUser(game);
    Account* existing = account(portal, user);
    if (owner && owner != existing)
        throw std::invalid_argument("game account name \"" + game.toStdString() + "\" is taken");
    // The game name of an account is fixed, since its players are found by it. An account added
    // with a gameUser of its own must be given that name again when its password is changed:
    // leaving it out falls back to prefix + user, which differs and throws.
    if (existing && existing->gameUser != game)
        throw std::invalid_argument("account \"" + user.toStdString() + "\" already plays as another game account");
    if (!existing) {
        accounts_.push_back({portal, user, game, {}, {}, {}});
        existing = &accounts_.back();
    }
    // The 91 service only ever sees the salted digest of a password: that is what it keeps.
    existing->passwordHash = HashPassword(
        portal == Portal::NineOne ? NineOneDigest(password, portalValues_.nineOneSaltHex) : password, rng_);
    return *existing;
}

Account* World::account(Portal portal, const QString& user)
{
    for (Account& a : accounts_)
        if (a.portal == portal && a.user == user) return &a;
    return nullptr;
}

Account* World::accountByGameUser(const QString& gameUser)
{
    for (Account& a : accounts_)
        if (a.gameUser == gameUser) return &a;
    return nullptr;
}

// `password` must have the form that addAccount hashed: for a 91 account that is the salted
// digest, for the other portals the password itself.
bool World::checkPassword(const Account& account, const QString& password) const
{
    return VerifyPassword(account.passwordHash, password);
}

// Changes the account and draws from the generator on the first call only; later calls return the
// stored value, which the state file carries along.
QString World::sessionPassword(Account& account)
{
    if (account.sessionPassword.isEmpty()) account.sessionPassword = rng_.hex(16);
    return account.sessionPassword;
}

Player* World::player(const QString& gameUser, const QString& serverId)
{
    for (Player& p : players_)
        if (p.gameUser == gameUser && p.serverId == serverId) return &p;
    return nullptr;
}

// Each server numbers its own players, as the game does: the same id names different players
// on different servers.
qint64 World::nextPlayerId(const QString& serverId) const
{
    qint64 next = kFirstPlayerId;
    for (const Player& p : players_)
        if (p.serverId == serverId)
            next = std::max(next, p.id.toLongLong() + 1);
    return next;
}

Player* World::playerById(const QString& serverId, const QString& id)
{
    for (Player& p : players_)
        if (p.id == id && p.serverId == serverId) return &p;
    return nullptr;
}

// The comparison is exact, so names that differ only in case count as different.
bool World::nameTaken(const QString& serverId, const QString& name) const
{
    return std::any_of(players_.begin(), players_.end(),
                       [&](const Player& p) { return p.serverId == serverId && p.name == name; });
}

// Does not look at creationAllowed: asking that first, and closing the permission with endCreation
// afterwards, is up to the caller. Prestige, resources and tutorial step start at the defaults of
// Player.
Player& World::createPlayer(const QString& gameUser, const QString& serverId, const QString& name,
                            int nation)
{
    CheckName(name, "player name", 8);
    if (nation < 1 || nation > 3) throw std::invalid_argument("nation must be 1, 2 or 3");
    if (!server(serverId)) throw std::invalid_argument("unknown server \"" + serverId.toStdString() + "\"");
    if (player(gameUser, serverId))
        throw std::invalid_argument("\"" + gameUser.toStdString() + "\" already has a player on " + serverId.toStdString());
    if (nameTaken(serverId, name))
        throw std::invalid_argument("player name \"" + name.toStdString() + "\" is taken on " + serverId.toStdString());
    Player p;
    p.id = QString::number(nextPlayerId(serverId));
    p.gameUser = gameUser;
    p.serverId = serverId;
    p.name = name;
    p.nation = nation;
    players_.push_back(p);
    return players_.back();
}

// Permissions form a set, so granting one twice has no further effect and a single endCreation
// removes it. They are not saved: after a load an account has to be let in again.
void World::allowCreation(const QString& serverId, const QString& gameUser)
{
    creationOpen_.insert({serverId, gameUser});
}

bool World::creationAllowed(const QString& serverId, const QString& gameUser) const
{
    return creationOpen_.count({serverId, gameUser}) > 0;
}

void World::endCreation(const QString& serverId, const QString& gameUser)
{
    creationOpen_.erase({serverId, gameUser});
}

// Keeps the game account name, not a pointer, so the account is looked up afresh when the code is
// redeemed.
QString World::issueAuthCode(const Account& account)
{
    const QString code = rng_.hex(12);
    authCodes_.emplace_back(code, account.gameUser);
    return code;
}

// Null means an unknown or already used code, or a game name that no account has.
Account* World::redeemAuthCode(const QString& code)
{
    const auto it = std::find_if(authCodes_.begin(), authCodes_.end(),
                                 [&](const auto& entry) { return entry.first == code; });
    if (it == authCodes_.end()) return nullptr;
    // Copied before the erase, which destroys the entry that `it` points to. Erasing before the
    // account lookup spends the code whatever the lookup finds.
    const QString gameUser = it->second;
    authCodes_.erase(it);
    return accountByGameUser(gameUser);
}


// ---- state file ------------------------------------------------------------------------------

QJsonObject World::toJson() const
{
    QJsonArray servers;
    for (const GameServer& s : servers_)
        servers.append(QJsonObject{{"id", s.id}, {"name", s.name}});
    QJsonArray accounts;
    for (const Account& a : accounts_) {
        QJsonObject account{{"portal", PortalName(a.portal)},
                            {"user", a.user},
                            {"gameUser", a.gameUser},
                            {"passwordHash", a.passwordHash},
                            {"sessionPassword", a.sessionPassword},
                            {"uuid", a.uuid}};
        // Written only when set; fromJson reads a missing member as false.
        if (a.checkCode) account.insert(QStringLiteral("checkCode"), true);
        accounts.append(account);
    }
    QJsonArray players;
    for (const Player& p : players_)
        players.append(QJsonObject{{"id", p.id},
                                   {"gameUser", p.gameUser},
                                   {"server", p.serverId},
                                   {"name", p.name},
                                   {"nation", p.nation},
                                   {"step", p.step},
                                   {"execution", p.execution},
                                   {"shengwang", p.shengwang},
                                   {"money", p.money},
                                   {"food", p.food},
                                   {"wood", p.wood},
                                   {"ore", p.ore},
                                   {"yuanbao", p.yuanbao}});
    return QJsonObject{{"format", kStateFormat},
                       // 64-bit values as text: JSON numbers are doubles
                       {"seed", QString::number(seed_)},
                       {"rng", QString::number(rng_.state())},
                       {"clockOffsetMs", QString::number(clock_.offsetMs())},
                       {"qihooClientId", qihooClientId_},
                       {"portalValues", QJsonObject{{"qqToken", portalValues_.qqToken},
                                                    {"weiboGameId", portalValues_.weiboGameId},
                                                    {"nineOneSalt", portalValues_.nineOneSaltHex}}},
                       {"servers", servers},
                       {"accounts", accounts},
                       {"players", players},
                       {"economy", economy_.toJson()},
                       {"quiz", quiz_.toJson()},
                       {"society", society_.toJson()},
                       {"academies", academies_.toJson()},
                       {"armies", armies_.toJson()},
                       {"armories", armories_.toJson()},
                       {"taverns", taverns_.toJson()},
                       {"contests", contests_.toJson()},
                       {"challenges", challenges_.toJson()},
                       {"affairs", affairs_.toJson()}};
}

namespace {

// Reads members of one state-file object, failing with the member's name.
struct Fields {
    const QJsonObject& object;
    QString where;

    QJsonValue value(const char* key) const
    {
        // A missing key gives an undefined value, which differs from a JSON null: null gets past
        // this check and then fails the type check of the caller.
        const QJsonValue v = object.value(QLatin1String(key));
        if (v.isUndefined()) throw std::runtime_error(where.toStdString() + ": missing \"" + key + "\"");
        return v;
    }
    QString text(const char* key) const
    {
        const QJsonValue v = value(key);
        if (!v.isString()) throw std::runtime_error(where.toStdString() + ": \"" + key + "\" is not a text");
        return v.toString();
    }
    qint64 number(const char* key) const
    {
        const QJsonValue v = value(key);
        if (!v.isDouble()) throw std::runtime_error(where.toStdString() + ": \"" + key + "\" is not a number");
        return v.toInteger();
    }
    // Expects decimal digits inside a JSON string, as toJson writes them. A plain JSON number is
    // refused by text().
    quint64 bigNumber(const char* key) const
    {
        bool ok = false;
        const quint64 n = text(key).toULongLong(&ok);
        if (!ok) throw std::runtime_error(where.toStdString() + ": \"" + key + "\" is not a number");
        return n;
    }
    qint64 bigSignedNumber(const char* key) const   // a clock set back is a negative offset
    {
        bool ok = false;
        const qint64 n = text(key).toLongLong(&ok);
        if (!ok) throw std::runtime_error(where.toStdString() + ": \"" + key + "\" is not a number");
        return n;
    }
    QJsonArray list(const char* key) const
    {
        const QJsonValue v = value(key);
        if (!v.isArray()) throw std::runtime_error(where.toStdString() + ": \"" + key + "\" is not a list");
        return v.toArray();
    }
};

}  // namespace

World World::fromJson(const QJsonObject& json)
{
    const Fields top{json, QStringLiteral("world")};
    if (top.number("format") != kStateFormat)
        throw std::runtime_error("world: unknown format " + std::to_string(top.number("format")));
    // The constructor starts the generator from the seed; setting its state next lets it continue
    // where the saved world stopped instead of repeating values.
    World world(top.bigNumber("seed"));
    world.rng_.setState(top.bigNumber("rng"));
    world.clock_.setOffsetMs(top.bigSignedNumber("clockOffsetMs"));
    // names go into pages and scripts: a hand-edited file gets the same checks as new input
    try {
        world.setQihooClientId(top.text("qihooClientId"));
        // files written before the channel portals keep the standard values
        if (json.contains(QStringLiteral("portalValues"))) {
            const QJsonObject o = json.value(QStringLiteral("portalValues")).toObject();
            const Fields f{o, QStringLiteral("portalValues")};
            // Must come before the accounts: the 91 salt belongs to their stored password hashes.
            world.setPortalValues({f.text("qqToken"), f.text("weiboGameId"), f.text("nineOneSalt")});
        }
        // Drops the constructor's standard servers; otherwise a saved s1 would clash with the one
        // already there. Servers must be back before the players, as createPlayer rejects an
        // unknown server.
        world.servers_.clear();
        for (const QJsonValue& v : top.list("servers")) {
            const QJsonObject o = v.toObject();
            const Fields f{o, QStringLiteral("server")};
            world.addServer(f.text("id"), f.text("name"));
        }
        for (const QJsonValue& v : top.list("accounts")) {
            const QJsonObject o = v.toObject();
            const Fields f{o, QStringLiteral("account")};
            const auto portal = PortalFromName(f.text("portal"));
            if (!portal) throw std::invalid_argument("account: unknown portal \"" + f.text("portal").toStdString() + "\"");
            // Built directly and not through addAccount, which takes a password and would hash the
            // stored hash once more. The name checks of addAccount are therefore repeated below.
            const Account account{*portal, f.text("user"), f.text("gameUser"), f.text("passwordHash"),
                                  f.text("sessionPassword"), f.text("uuid"),
                                  o.value(QStringLiteral("checkCode")).toBool()};
            CheckName(account.user, "user name", 32);
            CheckName(account.gameUser, "game account name", 40);
            world.accounts_.push_back(account);
        }
        for (const QJsonValue& v : top.list("players")) {
            const QJsonObject o = v.toObject();
            const Fields f{o, QStringLiteral("player")};
            // createPlayer brings its checks for name, nation, server and duplicates, but hands
            // out a provisional id that is replaced below. A first player saved as 10007 is
            // briefly 10001, and the next one on that server is then briefly 10008.
            Player& p = world.createPlayer(f.text("gameUser"), f.text("server"), f.text("name"), int(f.number("nation")));
            bool numeric = false;
            f.text("id").toLongLong(&numeric);
            if (!numeric) throw std::invalid_argument("player id \"" + f.text("id").toStdString() + "\" is not a number");
            // The provisional id may already equal the saved one, in which case the search finds
            // this very player; only a different player with that id is a clash.
            if (const Player* other = world.playerById(p.serverId, f.text("id")); other && other != &p)
                throw std::invalid_argument("player id \"" + f.text("id").toStdString() + "\" is taken on " + p.serverId.toStdString());
            p.id = f.text("id");
            p.step = int(f.number("step"));
            p.execution = f.number("execution");
            p.shengwang = f.number("shengwang");
            p.money = f.number("money");
            p.food = f.number("food");
            p.wood = f.number("wood");
            p.ore = f.number("ore");
            p.yuanbao = f.number("yuanbao");
        }
    } catch (const std::invalid_argument& e) {
        // std::invalid_argument is not a std::runtime_error, so without this conversion load()
        // would not catch it and add the path, and callers would get another type than the header
        // promises.
        throw std::runtime_error(std::string("world: ") + e.what());
    }
    // Each of these groups is optional: a file without it leaves the default-constructed object of
    // the new world in place.
    if (json.contains(QStringLiteral("economy")))
        world.economy_ = Economy::fromJson(json.value(QStringLiteral("economy")).toObject());
    if (json.contains(QStringLiteral("quiz")))
        world.quiz_ = Quiz::fromJson(json.value(QStringLiteral("quiz")).toObject());
    if (json.contains(QStringLiteral("society")))
        world.society_ = Society::fromJson(json.value(QStringLiteral("society")).toObject());
    if (json.contains(QStringLiteral("academies")))
        world.academies_ = Academies::fromJson(json.value(QStringLiteral("academies")).toObject());
    if (json.contains(QStringLiteral("armies")))
        world.armies_ = Armies::fromJson(json.value(QStringLiteral("armies")).toObject());
    if (json.contains(QStringLiteral("affairs")))
        world.affairs_ = Affairs::fromJson(json.value(QStringLiteral("affairs")).toObject());
    // No test for presence here: a missing group is passed on as an empty object. A player without
    // a stored state gets one from PerPlayer::of, which lays it out on first use.
    world.armories_ = PerPlayer<Armory>::fromJson(json.value(QStringLiteral("armories")).toObject(), "armory");
    world.taverns_ = PerPlayer<Tavern>::fromJson(json.value(QStringLiteral("taverns")).toObject(), "tavern");
    world.contests_ = PerPlayer<Contests>::fromJson(json.value(QStringLiteral("contests")).toObject(), "contests");
    world.challenges_ = PerPlayer<Challenges>::fromJson(json.value(QStringLiteral("challenges")).toObject(), "challenges");
    return world;
}

void World::save(const QString& path) const
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
    // on the way leaves the previous state file intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
    // it holds session passwords: owner only
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The result needs no check here: QSaveFile remembers a write error, and commit() then returns
    // false.
    file.write(QJsonDocument(toJson()).toJson(QJsonDocument::Indented));
    if (!file.commit())
        throw std::runtime_error("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
}

World World::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // Also catches a file that is valid JSON but has an array at the top.
    if (!doc.isObject())
        throw std::runtime_error(path.toStdString() + " is not a world state file: "
                                 + error.errorString().toStdString());
    try {
        return fromJson(doc.object());
    } catch (const std::runtime_error& e) {
        // Puts the path in front of the message, giving for example: world.json: world: missing
        // "seed".
        throw std::runtime_error(path.toStdString() + ": " + e.what());
    }
}

}  // namespace sim
