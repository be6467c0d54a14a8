#include "sim/EconomyHandlers.h"

#include "sim/CityCall.h"

namespace sim {

qint64 CityCall::number(const char* key, qint64 fallback) const
{
    bool ok = false;
    const qint64 value = param(key).toLongLong(&ok);
    return ok ? value : fallback;
}

void AddCityHandler(Gateway& gateway, const std::shared_ptr<Economy>& economy, const char* serverType, int eventId,
                    CityHandler handler)
{
    gateway.add(QString::fromLatin1(serverType), eventId, Gateway::Needs::Player,
                [economy, handler](GatewayCall& c) {
                    City& city = economy->city(c.world, *c.player);
                    const qint64 now = NowMs(c.world);
                    city.advance(now);
                    CityCall call{c, *c.player, city, now};
                    return handler(call);
                });
}

Json Done(const QString& message) { return Json::object({{"error", 0}, {"message", message}}); }

std::shared_ptr<Economy> AddEconomyHandlers(Gateway& gateway)
{
    auto economy = std::make_shared<Economy>();
    AddBuildHandlers(gateway, economy);
    AddFarmHandlers(gateway, economy);
    AddItemHandlers(gateway, economy);
    AddMarketHandlers(gateway, economy);
    return economy;
}

void AddCityOverviewHandlers(Gateway& gateway, std::shared_ptr<Economy> economy)
{
    AddCityHandler(gateway, economy, "build", 1, [](CityCall& c) { return CityAnswer(c.player, c.city, c.now); });
    AddCityHandler(gateway, economy, "message", Gateway::kAnyEvent, [](CityCall& c) { return PendingMessages(c.city); });
}

Json PendingMessages(City& city)
{
    Json list = Json::array();
    for (const QString& text : city.messages)
        list.append(Json::object({{"type", "confirmMsg"}, {"value", text}}));
    city.messages.clear();
    return Json::object({{"error", 0}, {"block", list}});
}

}  // namespace sim
