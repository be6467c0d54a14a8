// Goods the city places: the black market, the offerings of the government office and the
// wall's defences.
#include "sim/CityCall.h"
#include "sim/World.h"

namespace sim {

namespace {

constexpr qint64 kMarketPeriodMs = 4 * kHourMs;
constexpr qint64 kOfferingMs = 8 * kHourMs;
// Together with the price below: an order of 5 defences costs 50 money and takes 30 seconds.
constexpr qint64 kDefenceMs = 6 * kSecondMs;   // per defence ordered
constexpr qint64 kDefencePrice = 10;
constexpr int kDefencesPerWallLevel = 20;
constexpr int kDefenceKinds = 5;

// Lists sold goods too, with "isBuy" 0, so that a good's position remains the "goodsIndex" that
// BuyMarketGood takes.
Json Market(CityCall& c)
{
    Json list = Json::array();
    for (const MarketGood& g : c.city.market) {
        const QString desc = c.city.learned.count(g.name) ? QStringLiteral("您已学习过该图纸") : g.desc;
        list.append(Json::object({{"name", g.name}, {"isBuy", g.sold ? 0 : 1}, {"num", g.price}, {"desc", desc}}));
    }
    // The time left is counted to the next whole multiple of four hours: one hour into a period it
    // is three hours, and exactly on a boundary it is the full four, never zero.
    return Json::object({{"error", 0},
                         {"money", c.player.money},
                         {"block", Json::object({{"nowCellCount", c.city.cellsUsed()},
                                                 {"maxCellCount", c.city.maxCells},
                                                 {"list", list},
                                                 {"nextRefshTime", kMarketPeriodMs - c.now % kMarketPeriodMs}})}});
}

Json BuyMarketGood(CityCall& c)
{
    const qint64 i = c.number("goodsIndex");
    if (i < 0 || i >= qint64(c.city.market.size()))
        return Refusal(1, QStringLiteral("商品不存在"));
    // A reference into the city's market, so marking the good as sold below lasts and a second
    // purchase is refused.
    MarketGood& g = c.city.market[static_cast<size_t>(i)];
    if (g.sold)
        return Refusal(2, QStringLiteral("该商品已经卖出"));
    if (c.player.money < g.price)
        return Refusal(3, QStringLiteral("铜币不足"));
    // Comes before the payment, so a full backpack leaves both the money and the good untouched.
    if (!c.city.give(g.name, 1))
        return Refusal(4, QStringLiteral("背包已满"));
    c.player.money -= g.price;
    g.sold = true;
    return Done(QStringLiteral("购买成功"));
}

// Something that can be offered; Offer matches a request's "articleID" against the id.
struct Article {
    const char* id;
    const char* name;
    qint64 price;   // money
};
const Article kArticles[] = {{"201", "香火", 100}, {"202", "美酒", 300}, {"203", "玉器", 800}};

// An empty name marks a free place. It is answered as a null entry, not left out, so that
// positions keep matching "cellID".
Json Offerings(CityCall& c)
{
    if (c.number("clientType") != 1)
        return BadParameters();
    Json cells = Json::array();
    for (const Offering& o : c.city.offerings)
        cells.append(o.name.isEmpty() ? Json() : Json::object({{"name", o.name}, {"leftTime", o.until - c.now}}));
    return Json::object({{"error", 0}, {"block", Json::object({{"gongfeng", Json::object({{"gfs", cells}})}})}});
}

// Every valid place gets the same choices; the cell is only checked for range. Unlike Offerings,
// this request must carry "clientType" 0.
Json OfferingChoices(CityCall& c)
{
    if (c.number("clientType") != 0)
        return BadParameters();
    const qint64 cell = c.number("cellID");
    if (cell < 0 || cell >= qint64(c.city.offerings.size()))
        return Refusal(1, QStringLiteral("供奉位置不存在"));
    Json block = Json::array();
    for (const Article& a : kArticles)
        block.append(Json::object({{"name", a.name}, {"id", a.id}}));
    return Json::object({{"error", 0}, {"block", block}});
}

// Money is taken only after the place is known to be free, the article is found, it is not on
// offer elsewhere and the player can pay.
Json Offer(CityCall& c)
{
    const qint64 cell = c.number("cellID");
    if (cell < 0 || cell >= qint64(c.city.offerings.size()))
        return Refusal(1, QStringLiteral("供奉位置不存在"));
    Offering& o = c.city.offerings[static_cast<size_t>(cell)];
    if (!o.name.isEmpty())
        return Refusal(2, QStringLiteral("该位置已经供奉"));
    for (const Article& a : kArticles) {
        if (c.param("articleID") != QLatin1String(a.id))
            continue;
        // The same article may not fill two places at once. The chosen place is in this loop as
        // well, but its name is still empty and matches nothing.
        for (const Offering& other : c.city.offerings)
            if (other.name == QString::fromUtf8(a.name))
                return Refusal(5, QStringLiteral("该供品已在供奉中"));
        if (c.player.money < a.price)
            return Refusal(3, QStringLiteral("铜币不足"));
        c.player.money -= a.price;
        // Writes through the reference into the city's list; the offering runs for eight hours
        // from now.
        o = Offering{QString::fromUtf8(a.name), c.now + kOfferingMs};
        return Done(QStringLiteral("供奉成功"));
    }
    // Reached only when no article has the requested id.
    return Refusal(4, QStringLiteral("供品不存在"));
}

// Adds up all kinds, because the wall's limit applies to their total and not to each kind.
int DefencesHeld(const City& city)
{
    int n = 0;
    for (int d : city.defences)
        n += d;
    return n;
}

// "chengfangID": one of the five kinds of defence, 1..5.
bool DefenceKindGiven(const CityCall& c)
{
    // A missing parameter reads as -1 and so falls outside the range.
    const qint64 kind = c.number("chengfangID");
    return kind >= 1 && kind <= kDefenceKinds;
}

// The request must name a valid kind, yet the answer covers all of them.
Json Wall(CityCall& c)
{
    if (!DefenceKindGiven(c))
        return BadParameters();
    Json kinds = Json::array();
    for (size_t k = 0; k < c.city.defences.size(); ++k) {
        // Kinds count from 1 and the array from 0, so an order for kind 3 marks index 2. The
        // stored kind matters only while an order is running.
        const bool making = c.city.defenceOrder > 0 && static_cast<int>(k) + 1 == c.city.defenceOrderKind;
        kinds.append(Json::object({{"thisHaveCount", c.city.defences[k]}, {"makeState", making ? 1 : 0}}));
    }
    return Json::object({{"error", 0},
                         {"block", Json::object({{"chengfang", kinds}, {"maxCount", c.city.wallLevel() * kDefencesPerWallLevel}})}});
}

// Accepts one order at a time, paid in full at the start. The defences are not added to the stock
// here; only their number, kind and finishing time are recorded.
Json OrderDefences(CityCall& c)
{
    if (!DefenceKindGiven(c))
        return BadParameters();
    const qint64 n = c.number("num");
    if (c.city.defenceOrder > 0)
        return Refusal(1, QStringLiteral("城防正在制造中"));
    // A level 3 wall holds 3 * 20 = 60: with 50 in stock, an order of 10 passes and one of 11 is
    // refused.
    if (n < 1 || DefencesHeld(c.city) + n > c.city.wallLevel() * kDefencesPerWallLevel)
        return Refusal(2, QStringLiteral("超过城防上限"));
    if (c.player.money < n * kDefencePrice)
        return Refusal(3, QStringLiteral("铜币不足"));
    c.player.money -= n * kDefencePrice;
    c.city.defenceOrder = static_cast<int>(n);
    c.city.defenceOrderKind = static_cast<int>(c.number("chengfangID"));
    c.city.defenceReadyAt = c.now + n * kDefenceMs;
    return Done(QStringLiteral("开始制造城防%1个").arg(n));
}

}  // namespace

void AddMarketHandlers(Gateway& gateway, const EconomyOf& economyOf)
{
    AddCityHandler(gateway, economyOf, "heishi", 1, Market);
    AddCityHandler(gateway, economyOf, "heishi", 2, BuyMarketGood);
    AddCityHandler(gateway, economyOf, "guanfu", 1, Offerings);
    AddCityHandler(gateway, economyOf, "guanfu", 3, OfferingChoices);
    AddCityHandler(gateway, economyOf, "guanfu", 4, Offer);
    AddCityHandler(gateway, economyOf, "chengqiang", 1, Wall);
    AddCityHandler(gateway, economyOf, "chengqiang", 2, OrderDefences);
}

}  // namespace sim
