// The world's side of the channel portals: their names, the values they prescribe and their
// short-lived tickets.
#include "sim/World.h"

#include <QRegularExpression>

#include <algorithm>
#include <stdexcept>

namespace sim {

namespace {

// One row joins a portal to both of its spellings, so the lookups by enum and by name below read
// the same table and cannot drift apart.
struct PortalNaming {
    Portal portal;
    const char* name;
    const char* gameUserPrefix;   // the game account name is this + the portal user
};

const PortalNaming kPortals[] = {
    {Portal::Official, "official", ""}, {Portal::Qihoo, "360", "qihoo_"}, {Portal::Gfan, "gfan", "gfan_"},
    {Portal::Uc, "uc", "uc_"},          {Portal::NineGame, "9game", "jy_"}, {Portal::Qq, "qq", "qq_"},
    {Portal::Weibo, "weibo", "wb_"},    {Portal::NineOne, "91", "nd_"},
};

// Searches the rows in order. A Portal value without a row would come out as the first one,
// "official" with an empty prefix, so a new enum value needs a row here too.
const PortalNaming& Naming(Portal portal)
{
    for (const PortalNaming& n : kPortals)
        if (n.portal == portal) return n;
    return kPortals[0];
}

constexpr size_t kMaxTickets = 4096;

}  // namespace

QString PortalName(Portal portal)
{
    return QString::fromLatin1(Naming(portal).name);
}

// The match is exact and case-sensitive: "360" gives Portal::Qihoo, while "QQ" gives nullopt.
std::optional<Portal> PortalFromName(const QString& name)
{
    for (const PortalNaming& n : kPortals)
        if (name == QLatin1String(n.name)) return n.portal;
    return std::nullopt;
}

QString GameUserPrefix(Portal portal)
{
    return QString::fromLatin1(Naming(portal).gameUserPrefix);
}

// All three patterns are checked before the assignment, so a throw leaves the previous values in
// force as a whole.
void World::setPortalValues(const PortalValues& values)
{
    static const QRegularExpression token(QStringLiteral("^[0-9A-F]{20}$"));
    static const QRegularExpression gameId(QStringLiteral("^[0-9]{10}$"));
    // Digits must come in pairs: "c8fd" passes as two bytes, "c8f" and the empty string do not.
    static const QRegularExpression salt(QStringLiteral("^([0-9a-fA-F]{2})+$"));
    if (!token.match(values.qqToken).hasMatch())
        throw std::invalid_argument("the QQ token must be 20 upper-case hexadecimal digits");
    if (!gameId.match(values.weiboGameId).hasMatch())
        throw std::invalid_argument("the weibo game id must be 10 digits");
    if (!salt.match(values.nineOneSaltHex).hasMatch())
        throw std::invalid_argument("the 91 salt must be hexadecimal bytes");
    portalValues_ = values;
}

PortalTicket& World::issueTicket(const QString& purpose, const QString& gameUser, const QString& data)
{
    // Dropping the oldest ticket first keeps the queue at 4096 at most, whether or not that ticket
    // was ever redeemed.
    if (tickets_.size() >= kMaxTickets) tickets_.pop_front();
    tickets_.push_back({rng_.hex(12), purpose, gameUser, data});
    return tickets_.back();
}

// The ticket stays in the queue, unlike with redeemTicket. The pointer must not be kept across a
// later issueTicket or redeemTicket, which may remove the ticket or shift its neighbours.
PortalTicket* World::findTicket(const QString& token, const QString& purpose)
{
    if (token.isEmpty()) return nullptr;
    for (PortalTicket& t : tickets_)
        if (t.token == token && t.purpose == purpose) return &t;
    return nullptr;
}

Account* World::redeemTicket(const QString& token, const QString& purpose, QString* data)
{
    const auto it = std::find_if(tickets_.begin(), tickets_.end(), [&](const PortalTicket& t) {
        return !token.isEmpty() && t.token == token && t.purpose == purpose;
    });
    if (it == tickets_.end()) return nullptr;
    // Both strings are copied out before the erase, which destroys the ticket they belong to.
    const QString gameUser = it->gameUser;
    if (data) *data = it->data;
    tickets_.erase(it);
    // The ticket is spent by now, even if this lookup finds no account.
    return accountByGameUser(gameUser);
}

}  // namespace sim
