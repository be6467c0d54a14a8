/*
 * Routes each gateway request to one handler and wraps the JSON it returns in a reply. Features
 * first fill two tables, one for plain kinds and one for variants told apart by a further
 * parameter; a double registration throws. handle() then looks up the entry, checks player and
 * session if the entry asks for it, and calls the handler. A request that fails on the way gets a
 * JSON answer too, so the handler never sees it.
 */
#include "sim/Gateway.h"

#include "sim/City.h"

#include <stdexcept>

namespace sim {

Json Refusal(int code, const QString& message)
{
    return Json::object({{"error", code}, {"message", message}});
}

Json SessionOver()
{
    return Json::object({{"state", "relogin"}, {"error", "timeout"}, {"message", QStringLiteral("登录已超时，请重新登录")}});
}

bool InSession(World& world, const GameServer& server, const Player& player)
{
    return world.sessions().use(player.gameUser, server.id, player.id, NowMs(world));
}

void Gateway::add(const QString& serverType, int eventId, Needs needs, GatewayHandler handler)
{
    // emplace keeps an existing entry and reports false, so a second handler for a kind stops with
    // an exception instead of being dropped silently.
    if (!handlers_.emplace(std::pair(serverType, eventId), Entry{needs, std::move(handler)}).second)
        throw std::logic_error("gateway handler added twice: " + serverType.toStdString());
}

void Gateway::addWhen(const QString& serverType, int eventId, const QString& param, const QString& value, Needs needs,
                      GatewayHandler handler)
{
    std::vector<Variant>& variants = variants_[std::pair(serverType, eventId)];
    // Only the same pair of param and value counts as a double. An empty value and a fixed one may
    // stand side by side; find() then takes whichever was added first.
    for (const Variant& v : variants)
        if (v.param == param && v.value == value)
            throw std::logic_error("gateway variant added twice: " + serverType.toStdString() + " " + param.toStdString());
    variants.push_back({param, value, Entry{needs, std::move(handler)}});
}

void Gateway::addOperation(const QString& serverType, int eventId, const QString& operateName, Needs needs,
                           GatewayHandler handler)
{
    addWhen(serverType, eventId, QStringLiteral("operateName"), operateName, needs, std::move(handler));
}

const Gateway::Entry* Gateway::find(const Request& req) const
{
    const QString serverType = req.param(QStringLiteral("serverType"));
    bool numeric = false;
    // A missing or non-numeric eventID leaves numeric false, so only the kAnyEvent entry can
    // match.
    const int eventId = req.param(QStringLiteral("eventID")).toInt(&numeric);
    if (numeric) {
        // Variants go first, in the order they were added. With none fitting, the search goes on
        // to the plain handler: "useArticle" 2 with another operateName than a registered one ends
        // there.
        if (const auto v = variants_.find({serverType, eventId}); v != variants_.end())
            for (const Variant& variant : v->second)
                if (const QString got = req.param(variant.param); variant.value.isEmpty() ? !got.isEmpty() : got == variant.value)
                    return &variant.entry;
        if (const auto it = handlers_.find({serverType, eventId}); it != handlers_.end())
            return &it->second;
    }
    const auto it = handlers_.find({serverType, kAnyEvent});
    return it == handlers_.end() ? nullptr : &it->second;
}

QString Gateway::kindOf(const Request& req)
{
    QString kind = QStringLiteral("serverType=") + req.param(QStringLiteral("serverType"));
    if (req.has(QStringLiteral("eventID")))
        kind += QStringLiteral("&eventID=") + req.param(QStringLiteral("eventID"));
    return kind;
}

Reply Gateway::handle(World& world, const Request& req, const GameServer& server) const
{
    const Entry* entry = find(req);
    if (!entry)
        return Reply::page(Refusal(1, QStringLiteral("未知的请求：") + kindOf(req)));

    Player* player = nullptr;
    // Entries that need a player can use call.player unchecked; for the others it stays null. The
    // player is looked up first because the session check needs its id and gameUser.
    if (entry->needs == Needs::Player) {
        player = world.playerById(server.id, req.param(QStringLiteral("playerID")));
        if (!player) return Reply::page(Refusal(1, QStringLiteral("角色不存在，请重新登录")));
        if (!InSession(world, server, *player)) return Reply::page(SessionOver());
    }
    GatewayCall call{world, req, server, player};
    return Reply::page(entry->handler(call));
}

}  // namespace sim
