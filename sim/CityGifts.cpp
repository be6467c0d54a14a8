// The gift page: the gifts a player can send, the friends who can receive them and the day's
// send counts. (Sending itself arrives with the gift task.)
#include "sim/CityCall.h"
#include "sim/GatewayHandlers.h"

namespace sim {

namespace {

struct Gift {
    const char* aid;
    const char* name;
};
const Gift kGifts[] = {{"101", "鲜花"}, {"102", "美酒"}, {"103", "香茶"}, {"104", "宝剑"}};
constexpr int kSendsPerDay = 10;
const QString kSmallGiftBag = QStringLiteral("小礼袋");

// Friends come and go: about half of them are online in any hour.
bool Online(const Neighbour& n, qint64 now)
{
    return (n.fid.right(1).toInt() + now / kHourMs) % 2 == 0;
}

Json GiftPage(CityCall& c)
{
    Json gifts = Json::array();
    for (const Gift& g : kGifts)
        gifts.append(Json::object({{"aid", QString::fromLatin1(g.aid)}, {"name", QString::fromUtf8(g.name)}}));
    Json friends = Json::array();
    for (const Neighbour& n : c.city.neighbours)
        if (n.relation == 1)
            friends.append(Json::object({{"fid", n.fid}, {"name", n.name}, {"isOnline", Online(n, c.now) ? 1 : 0}}));
    QString bagId;
    for (const Item& it : c.city.items)
        if (it.name == kSmallGiftBag)
            bagId = it.aid;
    const Json bag = Json::object({{"hasDaoju", bagId.isEmpty() ? 0 : 1}, {"articleID", bagId}});
    return Json::object({{"error", 0},
                         {"block", Json::object({{"liwus", gifts},
                                                 {"friends", friends},
                                                 {"daoju", bag},
                                                 {"useArticleCount", 0},
                                                 {"sendCount", 0},
                                                 {"sendMaxCount", kSendsPerDay}})}});
}

}  // namespace

void AddGiftHandlers(Gateway& gateway, const EconomyOf& economyOf)
{
    AddCityHandler(gateway, economyOf, "liwu", 1, GiftPage);
}

}  // namespace sim
