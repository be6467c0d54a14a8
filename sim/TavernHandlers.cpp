// The tavern's gateway requests: "jiuguan" 1 (the offer, or with operateName=jiuguan a refresh
// for one scroll) and 3 (recruit an offered general).
#include "sim/ArmyCall.h"
#include "sim/CityCall.h"
#include "sim/GatewayHandlers.h"
#include "sim/Tavern.h"
#include "sim/World.h"

namespace sim {

namespace {

// The count shown in the answer and the unit spent on a refresh both go by this name.
const QString kScroll = QStringLiteral("招贤书");

// Brings the offer up to the call's time before handing it out. Both requests go through here, so
// a player who recruits from an offer that has meanwhile run out is told that the general does not
// exist.
Tavern& TavernOf(ArmyCall& c)
{
    Tavern& t = c.world().taverns().of(c.world(), c.player);
    t.advance(c.world(), c.city, c.now);
    return t;
}

Json OfferJson(const OfferedGeneral& g)
{
    // Good generals name the shop goods their recruitment takes.
    const Json token = g.qualityOrder() >= kGoodQuality
                           ? Json::object({{"name", kSummonToken}, {"shopType", kSummonTokenList}, {"goodsIndex", kSummonTokenIndex}})
                           : Json();
    // The star goes out as text and the recruited mark as 1 or 0. Below kGoodQuality, daojuClient
    // carries no goods.
    return Json::object({{"id", g.id},
                         {"name", g.name},
                         {"arm", ArmName(g.arm)},
                         {"qualification", g.quality},
                         {"offStar", QString::number(g.star)},
                         {"jiuguanOfficerClient", Json::object({{"isZhaomu", g.recruited ? 1 : 0}, {"daojuClient", token}})}});
}

// Expects a tavern that TavernOf has just advanced: freeRefreshAt then lies after c.now, and
// nextRefshTime is a positive number of milliseconds left.
Json TavernAnswer(ArmyCall& c, const Tavern& t)
{
    Json offers = Json::array();
    for (const OfferedGeneral& g : t.offers)
        offers.append(OfferJson(g));
    return Json::object({{"error", 0},
                         {"yuanbao", c.player.yuanbao},
                         {"block", Json::object({{"daojuNum", c.city.countOf(kScroll)},
                                                 {"jiuguanLevel", TavernLevel(c.city)},
                                                 {"maxHaveCount", c.army.maxGenerals},
                                                 {"nowHaveCount", qint64(c.army.generals.size())},
                                                 {"nextRefshTime", t.freeRefreshAt - c.now},
                                                 {"wj", offers}})}});
}

Json ReadOrRefresh(ArmyCall& c)
{
    Tavern& t = TavernOf(c);
    // The mere presence of operateName turns reading into refreshing; any value other than
    // "jiuguan" is refused before a scroll is touched.
    if (c.call.req.has(QStringLiteral("operateName"))) {
        if (c.param("operateName") != QStringLiteral("jiuguan"))
            return BadParameters();
        // The scroll is taken first, so without one the current offer stays as it was.
        if (!c.city.removeUnits(kScroll, 1))
            return Refusal(2, QStringLiteral("招贤书不足"));
        // The free refresh keeps its time: renew replaces the generals but leaves freeRefreshAt
        // alone.
        t.renew(c.world(), c.city);
    }
    return TavernAnswer(c, t);
}

// A good general takes a 求贤令: one from the backpack, else one bought for yuanbao.
std::optional<Json> CannotPayToken(ArmyCall& c)
{
    // The client must send back the goods that OfferJson named for this general, even when a token
    // already lies in the backpack. An empty result from this function means that the price has
    // been taken, not merely that it could be.
    if (c.number("shopType") != kSummonTokenList || c.number("goodsIndex") != kSummonTokenIndex)
        return Refusal(4, QStringLiteral("缺少招募道具"));
    if (c.city.removeUnits(QString::fromUtf8(kSummonToken), 1))
        return std::nullopt;
    const qint64 price = FindShopGoods(kSummonTokenList, kSummonTokenIndex)->price;
    if (c.player.yuanbao < price)
        return Refusal(5, QStringLiteral("求贤令不足"));
    // The bought token is used up at once and does not pass through the backpack. The comparison
    // above keeps the balance from going below zero.
    c.player.yuanbao -= price;
    return std::nullopt;
}

// Refusal codes 1 to 3 are given here, 4 and 5 come from CannotPayToken.
Json Recruit(ArmyCall& c)
{
    Tavern& t = TavernOf(c);
    OfferedGeneral* g = t.offer(c.param("officerID"));
    if (!g)
        return Refusal(1, QStringLiteral("武将不存在"));
    if (g->recruited)
        return Refusal(2, QStringLiteral("该武将已被招募"));
    // The size is cast to a signed type so that the comparison with the limit is made between
    // signed numbers.
    if (qint64(c.army.generals.size()) >= c.army.maxGenerals)
        return Refusal(3, QStringLiteral("武将数量已达上限"));
    // Payment comes last because CannotPayToken spends as it checks; a refusal after it would cost
    // the player a token for nothing.
    if (g->qualityOrder() >= kGoodQuality)
        if (const auto refusal = CannotPayToken(c))
            return *refusal;
    // The general stays in the offer with this mark, so a second attempt gets code 2 and the
    // client can show the place as taken.
    g->recruited = true;
    c.army.enlist(g->name, g->quality, g->star, g->arm);
    return Done(QStringLiteral("招募成功"));
}

}  // namespace

void AddTavernHandlers(Gateway& gateway)
{
    // One request number serves both reading and the scroll refresh; ReadOrRefresh tells them
    // apart.
    AddArmyHandler(gateway, "jiuguan", 1, ReadOrRefresh);
    AddArmyHandler(gateway, "jiuguan", 3, Recruit);
}

}  // namespace sim
