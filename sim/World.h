#pragma once
// The simulated game world: game servers, portal accounts and one player per account and
// server, with a seeded generator and a shiftable clock. Not thread-safe: the server serialises
// every request on it.
#include "sim/Rng.h"
#include "sim/WorldClock.h"

#include <QJsonObject>
#include "sim/Academy.h"
#include "sim/Affairs.h"
#include "sim/Armory.h"
#include "sim/Army.h"
#include "sim/Challenges.h"
#include "sim/City.h"
#include "sim/Contests.h"
#include "sim/GfanPortalState.h"
#include "sim/PerPlayer.h"
#include "sim/Quiz.h"
#include "sim/Sessions.h"
#include "sim/Society.h"
#include "sim/Tavern.h"

#include <QString>

#include <deque>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace sim {

// The channel portals. Uc and NineGame are the two account kinds of the UC login service
// behind the 9game portal.
enum class Portal { Official, Qihoo, Gfan, Uc, NineGame, Qq, Weibo, NineOne };
QString PortalName(Portal portal);   // "official", "360", "gfan", "uc", "9game", "qq", "weibo", "91"
std::optional<Portal> PortalFromName(const QString& name);
QString GameUserPrefix(Portal portal);   // a game account name is this + the portal user

struct GameServer {
    QString id;     // path segment: http://host/<id>/http.do
    QString name;   // as the portals list it, e.g. "1区"
};

struct Account {
    Portal portal = Portal::Official;
    QString user;             // portal login name
    QString gameUser;         // the game's account name ("userName" of the start page)
    QString passwordHash;     // see PasswordHash.h
    QString sessionPassword;  // "pwd" of the start page; issued at the first portal login
    QString uuid;             // device id sent with the last official login
    bool checkCode = false;   // the 91 service asks it for a check code at every login (and so refuses it)
};

// What the channel portals prescribe to the game client; the client's settings must match.
struct PortalValues {
    QString qqToken = QStringLiteral("5A1C0DE5CA1AB1E5EED5");                   // 20 upper-case hex digits
    QString weiboGameId = QStringLiteral("3100000001");                         // 10 digits
    QString nineOneSaltHex = QStringLiteral("c8fdb9fa7367736d2d706f7274616c");  // 15 bytes
};

// A short-lived portal ticket: a sign-in hand-over, a portal session, a form token.
struct PortalTicket {
    QString token;
    QString purpose;    // which hand-over or session it is, e.g. "qq-session"
    QString gameUser;   // whose; empty before a login
    QString data;       // what the purpose keeps with it (a return address)
};

struct Player {
    QString id;               // decimal, unique on its server (other servers use the same ids)
    QString gameUser;
    QString serverId;
    QString name;
    int nation = 1;           // 1 魏, 2 蜀, 3 吴
    int step = 0;             // tutorial step; 0 = new player
    qint64 execution = 100;   // action points
    qint64 shengwang = 0;     // prestige
    qint64 money = 5000;
    qint64 food = 5000;
    qint64 wood = 5000;
    qint64 ore = 5000;
    qint64 yuanbao = 50;
};

QString NationName(int nation);   // "魏", "蜀", "吴"

class World {
public:
    explicit World(quint64 seed = 1);   // with the standard servers s1, s2, s3

    quint64 seed() const { return seed_; }
    Rng& rng() { return rng_; }
    WorldClock& clock() { return clock_; }
    const WorldClock& clock() const { return clock_; }

    // The identifier the 360 portal expects as "client_id".
    const QString& qihooClientId() const { return qihooClientId_; }
    void setQihooClientId(const QString& id);
    const PortalValues& portalValues() const { return portalValues_; }
    void setPortalValues(const PortalValues& values);   // before accounts are added; throws std::invalid_argument

    const std::vector<GameServer>& servers() const { return servers_; }
    const GameServer* server(const QString& id) const;
    void addServer(const QString& id, const QString& name);   // throws std::invalid_argument

    // Adds the account, or gives an existing one (same portal and user) the new password.
    // The game account name defaults to the portal user ("qihoo_" + user for 360).
    // Throws std::invalid_argument for unusable names or a game name taken by another account.
    Account& addAccount(Portal portal, const QString& user, const QString& password,
                        const QString& gameUser = {});
    Account* account(Portal portal, const QString& user);
    Account* accountByGameUser(const QString& gameUser);
    const std::deque<Account>& accounts() const { return accounts_; }
    bool checkPassword(const Account& account, const QString& password) const;
    // The account's session password, issued on first use and kept, so stored game links
    // stay valid across restarts of the world.
    QString sessionPassword(Account& account);

    Player* player(const QString& gameUser, const QString& serverId);
    Player* playerById(const QString& serverId, const QString& id);
    const std::deque<Player>& players() const { return players_; }
    bool nameTaken(const QString& serverId, const QString& name) const;
    // Throws std::invalid_argument for an unusable name or nation, or a duplicate.
    Player& createPlayer(const QString& gameUser, const QString& serverId, const QString& name,
                         int nation);

    // Role creation is open to an account only after it entered the server with its session.
    void allowCreation(const QString& serverId, const QString& gameUser);
    bool creationAllowed(const QString& serverId, const QString& gameUser) const;
    void endCreation(const QString& serverId, const QString& gameUser);

    // 360 authorisation codes, one use each.
    QString issueAuthCode(const Account& account);
    Account* redeemAuthCode(const QString& code);

    // Portal tickets (the newest few thousand are kept).
    PortalTicket& issueTicket(const QString& purpose, const QString& gameUser = {}, const QString& data = {});
    PortalTicket* findTicket(const QString& token, const QString& purpose);
    // The account of a one-use ticket, which is used up; null when there is no such ticket.
    Account* redeemTicket(const QString& token, const QString& purpose, QString* data = nullptr);

    // The players' cities (buildings, farm, backpack, ...), saved with the world.
    Economy& economy() { return economy_; }
    // Every server's daily quiz, saved with the world.
    Quiz& quiz() { return quiz_; }
    // Gifts, daily rewards and mail of every player; every player's academy.
    Society& society() { return society_; }
    Academies& academies() { return academies_; }
    // The gfan portal's captchas and login visits (short-lived, not saved).
    GfanPortalState& gfan() { return gfan_; }
    // The game sessions handed out at entry (short-lived, not saved).
    Sessions& sessions() { return sessions_; }
    // The players' generals, soldiers and treasures, saved with the world.
    Armies& armies() { return armies_; }
    // The players' quests, notifications, war reports and targets, saved with the world.
    Affairs& affairs() { return affairs_; }
    // The players' equipment, taverns, and arena and ring places, saved with the world.
    PerPlayer<Armory>& armories() { return armories_; }
    PerPlayer<Tavern>& taverns() { return taverns_; }
    PerPlayer<Contests>& contests() { return contests_; }
    // The players' pass challenges, towers and escorts, saved with the world.
    PerPlayer<Challenges>& challenges() { return challenges_; }

    QJsonObject toJson() const;
    static World fromJson(const QJsonObject& json);   // throws std::runtime_error
    void save(const QString& path) const;             // throws std::runtime_error
    static World load(const QString& path);           // throws std::runtime_error

private:
    static constexpr qint64 kFirstPlayerId = 10001;
    qint64 nextPlayerId(const QString& serverId) const;

    quint64 seed_;
    Rng rng_;
    WorldClock clock_;
    QString qihooClientId_;
    PortalValues portalValues_;
    std::vector<GameServer> servers_;
    std::deque<Account> accounts_;   // deques keep references stable while growing
    std::deque<Player> players_;
    Economy economy_;
    Quiz quiz_;
    Society society_;
    Academies academies_;
    Armies armies_;
    Affairs affairs_;
    PerPlayer<Armory> armories_;
    PerPlayer<Tavern> taverns_;
    PerPlayer<Contests> contests_;
    PerPlayer<Challenges> challenges_;

    // Short-lived portal state, not saved.
    std::set<std::pair<QString, QString>> creationOpen_;
    std::vector<std::pair<QString, QString>> authCodes_;   // code, game user
    std::deque<PortalTicket> tickets_;
    GfanPortalState gfan_;
    Sessions sessions_;
};

// Names the sim writes into pages and script strings: printable, without quotes or markup.
// Throws std::invalid_argument naming `what` when `text` is unusable.
void CheckName(const QString& text, const char* what, int maxLength);

template <class T>
T& PerPlayer<T>::of(World& world, const Player& player)
{
    const QString k = key(player.serverId, player.id);
    auto it = states_.find(k);
    if (it == states_.end())
        it = states_.emplace(k, T::layOut(world, player)).first;
    return it->second;
}

}  // namespace sim
