#pragma once
// How the economy's handlers are written: a plain function of the player's city, moved to the
// world's time before the request is answered.
#include "sim/City.h"
#include "sim/EconomyHandlers.h"
#include "sim/Gateway.h"

#include <vector>

namespace sim {

struct CityCall {
    GatewayCall& call;
    Player& player;
    City& city;
    qint64 now;

    QString param(const char* key) const { return call.req.param(QString::fromLatin1(key)); }
    // A numeric parameter; `fallback` when it is missing or not a number.
    qint64 number(const char* key, qint64 fallback = -1) const;
};

using CityHandler = Json (*)(CityCall&);

// The gateway handler that runs `handler` on the calling player's city.
GatewayHandler CityRequest(const EconomyOf& economyOf, CityHandler handler);

void AddCityHandler(Gateway& gateway, const EconomyOf& economyOf, const char* serverType, int eventId,
                    CityHandler handler);

// The game's plain success answer with a message.
Json Done(const QString& message);
// The game's answer to a request whose parameters it does not accept.
Json BadParameters();

// The game shop's goods: lists of goods, each sold in bundles for yuanbao.
struct ShopGoods {
    const char* name;
    int bindNum;   // units per bundle
    int price;     // yuanbao per bundle, or prestige
    bool forPrestige = false;   // exchanged for prestige (the construction queue's item)
};
const std::vector<std::vector<ShopGoods>>& ShopLists();
const ShopGoods* FindShopGoods(qint64 list, qint64 index);   // null outside the lists
inline constexpr const char* kSummonToken = "求贤令";           // consumed by good recruits
inline constexpr qint64 kSummonTokenList = 0;
inline constexpr qint64 kSummonTokenIndex = 2;

void AddBuildHandlers(Gateway& gateway, const EconomyOf& economyOf);
void AddFarmHandlers(Gateway& gateway, const EconomyOf& economyOf);
void AddItemHandlers(Gateway& gateway, const EconomyOf& economyOf);
void AddMarketHandlers(Gateway& gateway, const EconomyOf& economyOf);

}  // namespace sim
