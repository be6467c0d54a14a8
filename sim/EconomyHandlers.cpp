/*
 * Connects the economy's handlers to the gateway. CityRequest wraps a plain city function: it
 * finds the player's city, advances it to the current time and only then runs the function, so
 * handlers see up-to-date state. The city overview and message requests are registered separately,
 * as they can also be passed on to an entry, tutorial or chat handler. Texts that handlers queue
 * on the city leave through PendingMessages.
 */
#include "sim/EconomyHandlers.h"

#include "sim/CityCall.h"

namespace sim {

qint64 CityCall::number(const char* key, qint64 fallback) const
{
    bool ok = false;
    // Text that is not entirely a number counts as missing: "12" gives 12, "12a" the fallback.
    const qint64 value = param(key).toLongLong(&ok);
    return ok ? value : fallback;
}

GatewayHandler CityRequest(const EconomyOf& economyOf, CityHandler handler)
{
    // Captured by value, because the gateway keeps this function after the registering call has
    // returned.
    return [economyOf, handler](GatewayCall& c) {
        City& city = economyOf(c.world).city(c.world, *c.player);
        const qint64 now = NowMs(c.world);
        city.advance(now);
        CityCall call{c, *c.player, city, now};
        return handler(call);
    };
}

void AddCityHandler(Gateway& gateway, const EconomyOf& economyOf, const char* serverType, int eventId,
                    CityHandler handler)
{
    // A player is demanded because CityRequest dereferences the call's player without a check.
    gateway.add(QString::fromLatin1(serverType), eventId, Gateway::Needs::Player, CityRequest(economyOf, handler));
}

Json Done(const QString& message) { return Json::object({{"error", 0}, {"message", message}}); }

Json BadParameters() { return Refusal(1, QStringLiteral("参数错误")); }

void AddEconomyHandlers(Gateway& gateway, const EconomyOf& economyOf)
{
    AddBuildHandlers(gateway, economyOf);
    AddFarmHandlers(gateway, economyOf);
    AddItemHandlers(gateway, economyOf);
    AddMarketHandlers(gateway, economyOf);
}

void AddCityOverviewHandlers(Gateway& gateway, const EconomyOf& economyOf, GatewayHandler entry,
                             GatewayHandler tutorial, GatewayHandler chat)
{
    // Handled before the player is looked up: an entry names an account, not a player yet.
    auto city = [economyOf, entry](GatewayCall& c) -> Json {
        if (c.req.has(QStringLiteral("userName")))
            return entry ? entry(c) : Refusal(1, QStringLiteral("未知的请求：") + Gateway::kindOf(c.req));
        Player* player = c.world.playerById(c.server.id, c.req.param(QStringLiteral("playerID")));
        if (!player)
            return Refusal(1, QStringLiteral("角色不存在，请重新登录"));
        // Registered without needing a player, so this handler has to check the player and the
        // session itself.
        if (!InSession(c.world, c.server, *player))
            return SessionOver();
        City& town = economyOf(c.world).city(c.world, *player);
        const qint64 now = NowMs(c.world);
        town.advance(now);
        return CityAnswer(*player, town, now);
    };
    gateway.add(QStringLiteral("build"), 1, Gateway::Needs::Nothing, city);
    auto messages = [economyOf, tutorial, chat](GatewayCall& c) -> Json {
        if (c.req.has(QStringLiteral("step")))
            return tutorial ? tutorial(c) : Refusal(1, QStringLiteral("未知的请求：") + Gateway::kindOf(c.req));
        City& town = economyOf(c.world).city(c.world, *c.player);
        town.advance(NowMs(c.world));
        return PendingMessages(town, chat ? chat(c) : Json());
    };
    gateway.add(QStringLiteral("message"), Gateway::kAnyEvent, Gateway::Needs::Player, messages);
}

Json PendingMessages(City& city, Json chat)
{
    // A null chat means there is no channel, and no entry is added for it.
    Json list = Json::array();
    if (chat.kind() != Json::Kind::Null)
        list.append(std::move(chat));
    for (const QString& text : city.messages)
        list.append(Json::object({{"type", "confirmMsg"}, {"value", text}}));
    // Each text is delivered once; the next request starts with an empty list.
    city.messages.clear();
    return Json::object({{"error", 0}, {"block", list}});
}

}  // namespace sim
