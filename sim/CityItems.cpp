// The backpack: listing, using and discarding items, buying cells, and the game shop.
#include "sim/CityCall.h"
#include "sim/World.h"

#include <QRegularExpression>

#include <optional>

namespace sim {

namespace {

constexpr int kCategories = 5;
constexpr int kMaxCells = 100;
constexpr int kCellsPerPurchase = 10;
constexpr qint64 kCellPrice = 20;
// A queue item works for one day from the moment it is used.
constexpr qint64 kQueueItemMs = 24 * kHourMs;
constexpr qint64 kCellShop = 5;     // where ten more cells are sold ...
constexpr qint64 kCellGoods = 7;    // ... and under which goods index

// The item's cell goes out as "index"; Article later compares the same number with the request's
// "cellID".
Json ItemJson(const Item& it)
{
    Json e = Json::object({{"name", it.name}, {"index", it.cell}});
    // Category 2 sends its id under "id" and adds a style; the other categories send it under
    // "aid".
    if (it.category == 2)
        e.set(QStringLiteral("id"), it.aid).set(QStringLiteral("name_style"), it.style);
    else
        e.set(QStringLiteral("aid"), it.aid);
    // The game's flag reads 0 for an item the player can use now (a blueprint not yet learned
    // included) and 1 for the rest.
    const bool usableNow = it.canUse || it.blueprint;
    e.set(QStringLiteral("num"), it.num).set(QStringLiteral("canUse"), usableNow ? 0 : 1).set(QStringLiteral("isTuzhi"), it.blueprint ? 1 : 0);
    return e;
}

// Builds one page per category, 0 to 4. Empty categories still get a page, so a page's position in
// "beibao" stays equal to the "daojuType" that Article checks.
Json Backpack(CityCall& c)
{
    Json pages = Json::array();
    for (int category = 0; category < kCategories; ++category) {
        Json page = Json::array();
        for (const Item& it : c.city.items)
            if (it.category == category)
                page.append(ItemJson(it));
        pages.append(page);
    }
    return Json::object({{"error", 0},
                         {"yuanbao", c.player.yuanbao},
                         {"block", Json::object({{"nowLijing", c.city.lijing},
                                                 {"nowCellCount", c.city.cellsUsed()},
                                                 {"maxCellCount", c.city.maxCells},
                                                 {"maxCount", kMaxCells},
                                                 {"beibao", pages}})}});
}

// The item a request names by its id, its cell and its page ("daojuType").
Item* Article(CityCall& c)
{
    // All three values must agree: an item that has since moved to another cell gives null
    // although its id still exists. A missing number reads as -1.
    Item* it = c.city.item(c.param("articleID"));
    return it && it->cell == c.number("cellID") && it->category == c.number("daojuType") ? it : nullptr;
}

// What one unit does; the confirmation text, or nothing when the item cannot be used.
std::optional<QString> Apply(CityCall& c, const Item& it)
{
    // Static, so the pattern is compiled once. It admits just four goods, which lets the choice
    // below treat whatever is left as food.
    static const QRegularExpression box(QStringLiteral("^(\\d+)级(木材|矿石|铜币|粮食)箱$"));
    const QRegularExpressionMatch m = box.match(it.name);
    if (m.hasMatch()) {
        // Each level is worth 500 units: "3级木材箱" gives 3 * 500 = 1500 wood.
        const qint64 amount = m.captured(1).toLongLong() * 500;
        const QString what = m.captured(2);
        Player& p = c.player;
        (what == QStringLiteral("木材") ? p.wood : what == QStringLiteral("矿石") ? p.ore
                                            : what == QStringLiteral("铜币") ? p.money : p.food) += amount;
        return QStringLiteral("获得%1%2").arg(what).arg(amount);
    }
    if (it.name == QStringLiteral("礼金宝箱")) {
        c.city.lijing += 100;
        return QStringLiteral("获得礼金100");
    }
    if (it.name == QStringLiteral("成就礼包")) {
        // Two free cells are required up front because the results of the two give calls are not
        // looked at. With 29 of 30 cells used, 29 + 2 > 30 and the package stays unopened.
        if (c.city.cellsUsed() + 2 > c.city.maxCells)
            return std::nullopt;
        c.city.give(QStringLiteral("2级粮食箱"), 1);
        c.city.give(QStringLiteral("小回生丹"), 1);
        return QStringLiteral("获得2级粮食箱*1，小回生丹*1");
    }
    // The small pill restores 20 points; any other name with this ending restores 50.
    if (it.name.endsWith(QStringLiteral("回生丹"))) {
        const qint64 points = it.name.startsWith(u'小') ? 20 : 50;
        c.player.execution += points;
        return QStringLiteral("恢复行动力%1点").arg(points);
    }
    if (it.name == QStringLiteral("鲁班手札")) {
        // Stores the end time, not a duration. Using a second one sets the end to 24 hours from
        // now; it does not add to the time left.
        c.city.effects[it.name] = c.now + kQueueItemMs;
        return QStringLiteral("建筑队列增加到4个");
    }
    if (const std::optional<qint64> recruits = ConscriptionRecruits(it.name)) {
        c.call.world.armies().army(c.call.world, c.player).recruits += *recruits;
        return QStringLiteral("获得新兵%1").arg(*recruits);
    }
    // Learned names are kept on the city, where the market looks them up to change a blueprint's
    // description.
    if (it.blueprint) {
        c.city.learned.insert(it.name);
        return QStringLiteral("学会了%1").arg(it.name);
    }
    // Nothing has been changed on either path that returns no text, so Use can refuse and leave
    // the item in place.
    return std::nullopt;
}

// Applies one unit first and removes it only if that worked. The effect's text is queued in the
// city's messages for PendingMessages to deliver; the direct answer just reports success.
Json Use(CityCall& c)
{
    Item* it = Article(c);
    if (!it)
        return Refusal(1, QStringLiteral("物品不存在"));
    const Item unit = *it;   // using may add items, which moves the stacks
    const std::optional<QString> done = Apply(c, unit);
    if (!done)
        return Refusal(2, QStringLiteral("该物品不能直接使用"));
    c.city.messages.push_back(*done);
    // Looked up again by id, because Apply may have added items and left the earlier pointer
    // pointing at the wrong place.
    c.city.take(*c.city.item(c.param("articleID")), 1);
    return Done(QStringLiteral("使用成功"));
}

Json Discard(CityCall& c)
{
    Item* it = Article(c);
    const qint64 num = c.number("num");
    // A missing "num" reads as -1 and fails here. A wrong item and a wrong count get the same
    // answer.
    if (!it || num < 1 || num > it->num)
        return Refusal(1, QStringLiteral("物品不存在"));
    c.city.take(*it, static_cast<int>(num));
    return Done(QStringLiteral("丢弃成功"));
}

Json BuyCells(CityCall& c)
{
    if (c.param("operateName") != QStringLiteral("beibao"))
        return Refusal(1, QStringLiteral("未知的操作"));
    // List 5 lies beyond the lists of ShopLists, numbered 0 to 4, so Buy finds no goods there and
    // the cells are sold only through this handler.
    if (c.number("shopType") != kCellShop || c.number("goodsIndex") != kCellGoods)
        return Refusal(1, QStringLiteral("商品不存在"));
    // Tested before the purchase: 90 cells may still grow to 100, after which the next request is
    // refused.
    if (c.city.maxCells >= kMaxCells)
        return Refusal(2, QStringLiteral("背包已经最大"));
    if (c.player.yuanbao < kCellPrice)
        return Refusal(3, QStringLiteral("元宝不足"));
    c.player.yuanbao -= kCellPrice;
    c.city.maxCells += kCellsPerPurchase;
    return Done(QStringLiteral("扩充成功"));
}

// Positions serve as identifiers: a list's place in the answer is the "shopType" and "index" the
// "goodsIndex" that Buy expects. "num" carries the price here.
Json Shop(CityCall&)
{
    Json lists = Json::array();
    for (const auto& list : ShopLists()) {
        Json goods = Json::array();
        int index = 0;
        for (const ShopGoods& g : list)
            goods.append(Json::object({{"name", g.name}, {"bindNum", g.bindNum}, {"index", index++}, {"num", g.price}}));
        lists.append(goods);
    }
    return Json::object({{"error", 0}, {"block", Json::object({{"shop", lists}})}});
}

Json Buy(CityCall& c)
{
    const qint64 list = c.number("shopType");
    const qint64 index = c.number("goodsIndex");
    // Counts bundles, not units: list 0, index 1, count 2 gives 2 * 40 = 80 units for 2 * 180 =
    // 360 yuanbao.
    const qint64 count = c.number("num");
    const ShopGoods* goods = FindShopGoods(list, index);
    if (!goods || count < 1)
        return Refusal(1, QStringLiteral("商品不存在"));
    const ShopGoods& g = *goods;
    // A reference, so the check and the charge below act on the same balance, prestige or yuanbao.
    qint64& purse = g.forPrestige ? c.player.shengwang : c.player.yuanbao;
    if (purse < g.price * count)
        return Refusal(2, g.forPrestige ? QStringLiteral("声望不足") : QStringLiteral("元宝不足"));
    // The goods are handed over before the charge, so a full backpack costs the player nothing.
    if (!c.city.give(QString::fromUtf8(g.name), static_cast<int>(g.bindNum * count)))
        return Refusal(3, QStringLiteral("背包已满"));
    purse -= g.price * count;
    return Done(QStringLiteral("购买成功"));
}

// Sent after an item was used; the game acknowledges it for a backpack page.
Json ItemsSettled(CityCall& c)
{
    // Changes no state, as Use has already settled the item. A missing page reads as -1 and is
    // refused.
    const qint64 page = c.number("daojuType");
    return page >= 0 && page < kCategories ? Json::object({{"error", 0}}) : BadParameters();
}

}  // namespace

const std::vector<std::vector<ShopGoods>>& ShopLists()
{
    // Order matters, since requests name goods by position, and the summon token must stay at list
    // 0, index 2 to match its constants in the header. Built on the first call and never changed,
    // so pointers from FindShopGoods stay valid.
    static const std::vector<std::vector<ShopGoods>> lists = {
        {{"招贤书", 300, 1200}, {"招贤书", 40, 180}, {kSummonToken, 1, 20}},
        {{"招贤书", 1, 5}, {"回生丹", 1, 10}},
        {{"南海玄晶", 1, 20}},
        {{"鲁班手札", 1, 110, true}},
        {{"强化石", 1, 5}, {"强化石", 10, 45}},
    };
    return lists;
}

const ShopGoods* FindShopGoods(qint64 list, qint64 index)
{
    const auto& lists = ShopLists();
    // Compared as signed numbers before any cast; otherwise the -1 of a missing parameter would
    // turn into a huge index.
    if (list < 0 || list >= qint64(lists.size()) || index < 0 || index >= qint64(lists[size_t(list)].size()))
        return nullptr;
    return &lists[size_t(list)][size_t(index)];
}

void AddItemHandlers(Gateway& gateway, const EconomyOf& economyOf)
{
    AddCityHandler(gateway, economyOf, "beibao", 1, Backpack);
    AddCityHandler(gateway, economyOf, "beibao", 3, Use);
    AddCityHandler(gateway, economyOf, "beibao", 5, Discard);
    AddCityHandler(gateway, economyOf, "useArticle", 2, BuyCells);
    AddCityHandler(gateway, economyOf, "player", 5, ItemsSettled);
    AddCityHandler(gateway, economyOf, "shop", 1, Shop);
    AddCityHandler(gateway, economyOf, "shop", 3, Buy);
}

}  // namespace sim
