/*
 * Turns handlers written against a player's affairs into plain gateway handlers. Wrap works out
 * the player, city, army and time from the raw request, advances the affairs to that time, and
 * only then calls the handler, so a handler sees nothing that should already have run out. The
 * lookups below serve those handlers and skip used-up stacks.
 */
#include "sim/AffairsCall.h"

#include "sim/ArmyCall.h"
#include "sim/World.h"

namespace sim {

namespace {
GatewayHandler Wrap(AffairsHandler handler)
{
    return [handler](GatewayCall& c) {
        const ArmyCall a = ArmyCallOf(c);
        PlayerAffairs& affairs = c.world.affairs().of(c.world, a.player);
        affairs.advance(c.world, a.city, a.now);
        AffairsCall call{{c, a.player, a.city, a.now}, a.army, affairs};
        return handler(call);
    };
}
}  // namespace

void AddAffairsHandler(Gateway& gateway, const char* serverType, int eventId, AffairsHandler handler)
{
    gateway.add(QString::fromLatin1(serverType), eventId, Gateway::Needs::Player, Wrap(handler));
}

void AddAffairsVariant(Gateway& gateway, const char* serverType, int eventId, const char* param, const char* value,
                       AffairsHandler handler)
{
    gateway.addWhen(QString::fromLatin1(serverType), eventId, QString::fromLatin1(param), QString::fromLatin1(value),
                    Gateway::Needs::Player, Wrap(handler));
}

Json NotFound(const QString& what) { return Refusal(1, what + QStringLiteral("不存在")); }

Item* FirstItemNamed(City& city, const QString& name)
{
    for (Item& item : city.items)
        if (item.name == name && item.num > 0)
            return &item;
    return nullptr;
}

Item* ArticleNamed(AffairsCall& c, const QString& name)
{
    Item* item = c.city.item(c.param("articleID"));
    // The name is checked as well as the id, so the id of some other item in the backpack gives
    // nullptr.
    return item && item->name == name && item->num > 0 ? item : nullptr;
}

}  // namespace sim
