// Gifts to friends, friend requests and the chat channel.
#include "sim/SocialHandlers.h"
#include "sim/World.h"

#include <QHash>

#include <optional>

namespace sim {

namespace {

constexpr int kMostFriends = 30;
constexpr int kGiftOfficeLevel = 3;   // a younger office has no gift sends at all
const char* const kFriendGiftTitle = "好友赠礼";

// Who speaks in every server's chat besides its players.
struct Chatter {
    // UTF-8 bytes, to be read with QString::fromUtf8, as is the line below.
    const char* name;
    int nation;
    const char* line;
};
// A row's position is part of its chatter's id (ChatterId). Reordering rows changes who stands
// behind an id already kept in a friends list, and more than ten rows would run into the next
// server's block.
const Chatter kChatters[] = {
    {"曹子桓", 1, "魏国的兄弟们，今晚国战集合！"}, {"夏侯元让", 1, "求加好友，每天互送礼物"},
    {"姜伯约", 2, "蜀国招人，活跃的来"},           {"孙伯符", 3, "江东子弟何在？"},
    {"周公瑾", 3, "收购招贤书"},                   {"司马仲达", 1, "有没有一起打副本的"},
};

QString ChatterId(const QString& serverId, int i)
{
    // Each remainder of the hash owns a block of ten ids: remainder 42 and row 3 give 300000 + 420
    // + 3 = 300423. The fixed seed lets FindSomeone work out the same id again.
    return QString::number(300000 + qHash(serverId, size_t(7)) % 1000 * 10 + size_t(i));
}

struct Someone {
    QString name;
    int nation = 0;
    Player* player = nullptr;   // null for a chatter
};

// A player or a chatter of the server.
std::optional<Someone> FindSomeone(World& world, const QString& serverId, const QString& id)
{
    // Players are tried first, so a player wins should its id equal a chatter's.
    if (Player* p = world.playerById(serverId, id))
        return Someone{p->name, p->nation, p};
    // Chatter ids are stored nowhere, so each row's id is worked out again and compared.
    for (int i = 0; i < int(std::size(kChatters)); ++i)
        if (ChatterId(serverId, i) == id)
            return Someone{QString::fromUtf8(kChatters[i].name), kChatters[i].nation, nullptr};
    return std::nullopt;
}

// Made up from the id and the hour, also for friends who are players: offline one hour in three.
// With a hash remainder of 1, an hour number with remainder 2 gives 3 % 3 = 0, offline; the next
// hour gives 1, online.
bool Online(const QString& fid, qint64 now) { return (qHash(fid, size_t(3)) + size_t(now / kHourMs)) % 3 != 0; }

const Item* ItemNamed(const City& city, const QString& name)
{
    for (const Item& it : city.items)
        if (it.name == name)
            return &it;
    return nullptr;
}

// Below the office level the maximum is 0 even with the extra sends used. It is worked out on each
// call, so a raised office counts at once.
int SendMax(const City& city, const SocialLife& life)
{
    return city.officeLevel() < kGiftOfficeLevel ? 0 : kBaseSends + (life.extraSends ? kExtraSends : 0);
}

Json GiftPage(CityCall& c)
{
    const SocialLife& life = LifeOf(c);
    Json gifts = Json::array();
    for (const GiftKind& g : GiftKinds())
        gifts.append(Json::object({{"name", g.name}, {"aid", g.aid}}));
    Json friends = Json::array();
    // The list also holds enemies, under relation 2; only relation 1 can receive gifts.
    for (const Neighbour& n : c.city.neighbours)
        if (n.relation == 1)
            friends.append(Json::object({{"name", n.name}, {"fid", n.fid}, {"isOnline", Online(n.fid, c.now) ? 1 : 0}}));
    // Having the item is reported as 0 or 1, not as a number of pieces, and "0" stands in for the
    // id when there is none.
    const Item* token = ItemNamed(c.city, QString::fromUtf8(kSendCountItem));
    return Json::object({{"error", 0},
                         {"block", Json::object({{"liwus", gifts},
                                                 {"friends", friends},
                                                 {"daoju", Json::object({{"hasDaoju", token ? 1 : 0},
                                                                         {"articleID", token ? token->aid : QStringLiteral("0")}})},
                                                 {"useArticleCount", life.extraSends ? 1 : 0},
                                                 {"sendCount", life.sendsToday},
                                                 {"sendMaxCount", SendMax(c.city, life)}})}});
}

// The receiver of a gift gets it by mail, if it is a player of the world.
void DeliverGift(CityCall& c, const QString& fid, const QString& gift)
{
    World& world = c.call.world;
    Player* receiver = world.playerById(c.player.serverId, fid);
    // A friend may be a chatter, who has no mail. The gift then goes nowhere, yet SendGift has
    // already counted it.
    if (!receiver)
        return;
    City& city = world.economy().city(world, *receiver);
    // This is the receiver's social life, not the sender's, which is why LifeOf(c) would be wrong
    // here.
    world.society().life(world, *receiver, city, c.now)
        .deliver(QString::fromUtf8(kFriendGiftTitle), QStringLiteral("您的好友%1向您赠送了%2").arg(c.player.name, gift), gift, 1, c.now);
}

Json SendGift(CityCall& c)
{
    // All refusals come before the first change, so a refused request uses up no sends and
    // delivers nothing.
    SocialLife& life = LifeOf(c);
    const QString aid = c.param("aid");
    // begin and end come from separate calls and kind is used further down, so GiftKinds() has to
    // return the same lasting list each time.
    const auto kind = std::find_if(GiftKinds().begin(), GiftKinds().end(), [&](const GiftKind& g) { return aid == QLatin1String(g.aid); });
    if (kind == GiftKinds().end())
        return Refusal(1, QStringLiteral("礼物不存在"));
    // Empty parts are skipped: "5,,7," names two friends, and "," names none and is refused below.
    QStringList fids = c.param("fids").split(u',', Qt::SkipEmptyParts);
    if (fids.isEmpty())
        return Refusal(2, QStringLiteral("请选择赠送的好友"));
    // A repeated id refuses the whole request instead of being quietly dropped.
    if (fids.removeDuplicates() > 0)
        return Refusal(3, QStringLiteral("每位好友每天只能收到一份礼物"));
    for (const QString& fid : fids)
        if (!c.city.neighbour(fid, 1))
            return Refusal(4, QStringLiteral("对方不是您的好友"));
    // SendMax is 0 here, so the next check would refuse as well; this one goes first to tell the
    // player the real reason.
    if (c.city.officeLevel() < kGiftOfficeLevel)
        return Refusal(6, QStringLiteral("官府%1级开放赠送礼物").arg(kGiftOfficeLevel));
    // All or nothing: with one send left and two friends named, neither gets a gift.
    if (life.sendsToday + fids.size() > SendMax(c.city, life))
        return Refusal(5, QStringLiteral("今日赠送次数不足"));

    life.sendsToday += int(fids.size());
    const QString gift = QString::fromUtf8(kind->name);
    for (const QString& fid : fids)
        DeliverGift(c, fid, gift);
    if (!life.giftEventRewarded) {
        // The gift event rewards the day's first gifts; its prize changes from day to day.
        life.giftEventRewarded = true;
        // Dividing the day's start by a day's length gives a number that grows by one per day, so
        // the two prizes alternate: 20000 gives 招贤书, 20001 the wood chest.
        const bool evenDay = ServerDayStartMs(c.now) / (24 * kHourMs) % 2 == 0;
        life.deliver(QString::fromUtf8(kGiftEventTitle), QStringLiteral("恭喜您在赠送好友礼品活动中获得奖励。"),
                     evenDay ? QStringLiteral("招贤书") : QStringLiteral("1级木材箱"), 1, c.now);
    }
    // The game's success answer for gifts carries error -1.
    return Json::object({{"error", -1}, {"message", QStringLiteral("赠送成功")}});
}

Json AddSendCount(CityCall& c)
{
    SocialLife& life = LifeOf(c);
    Item* it = c.city.item(c.param("articleID"));
    // The id comes from the request, so the name is checked too; otherwise any other item could be
    // used up for extra sends.
    if (!it || it->name != QString::fromUtf8(kSendCountItem))
        return Refusal(1, QStringLiteral("物品不存在"));
    // Checked before the item is taken, so a second one is not spent on the same day.
    if (life.extraSends)
        return Refusal(2, QStringLiteral("今天已经使用过了"));
    c.city.take(*it, 1);
    life.extraSends = true;
    return Done(QStringLiteral("使用成功，今日赠送次数增加%1次").arg(kExtraSends));
}

Json AskFriend(CityCall& c)
{
    const QString id = c.param("haoyouID");
    // Must come before the search, which would find the player itself.
    if (id == c.player.id)
        return Refusal(1, QStringLiteral("不能添加自己为好友"));
    const std::optional<Someone> who = FindSomeone(c.call.world, c.player.serverId, id);
    if (!who)
        return Refusal(2, QStringLiteral("玩家不存在"));
    if (c.city.neighbour(id, 1) || c.city.neighbour(id, 2))
        return Refusal(3, QStringLiteral("对方已经在您的好友或仇人列表中"));
    // Friends and enemies share one list, so its size would count enemies against the limit.
    const auto friends = std::count_if(c.city.neighbours.begin(), c.city.neighbours.end(), [](const Neighbour& n) { return n.relation == 1; });
    if (friends >= kMostFriends)
        return Refusal(4, QStringLiteral("好友数量已满"));
    // A chatter has no city to hold the other half, so only the asker's list gets an entry.
    if (who->player)   // friendship between players goes both ways
        Befriend(c.call.world, c.player, *who->player, c.now);
    else
        c.city.neighbours.push_back(NewFriend(id, who->name, c.now));
    return Done(QStringLiteral("添加好友成功"));
}

}  // namespace

// Looks up the calling player's own state for the time of the call; the reference lets handlers
// change it in place.
SocialLife& LifeOf(CityCall& c) { return c.call.world.society().life(c.call.world, c.player, c.city, c.now); }

// Gives everything or nothing: the room is checked for the whole list before the first item is
// handed over.
bool GiveAll(City& city, const std::vector<std::pair<QString, int>>& items)
{
    // Only names the city does not hold yet need a cell. Three items, one of them held, need two:
    // with 9 of 10 cells used, 11 > 10 and the answer is false. A new name listed twice counts
    // twice.
    int newStacks = 0;
    for (const auto& [name, num] : items)
        newStacks += city.countOf(name) == 0 ? 1 : 0;
    if (city.cellsUsed() + newStacks > city.maxCells)
        return false;
    for (const auto& [name, num] : items)
        city.give(name, num);
    return true;
}

// Reads c.player without a check, so it has to be registered for requests that need a player.
Json ChatChannel(GatewayCall& c)
{
    Json said = Json::array();
    auto say = [&said](const QString& id, const QString& name, int nation, const QString& line) {
        // Nations run from 1 to 3 in the world but from 0 to 2 in this answer.
        said.append(Json::object({{"playID", id}, {"playName", name}, {"nationID", nation - 1}, {"content", line}}));
    };
    for (const Player& p : c.world.players())
        if (p.serverId == c.server.id && p.id != c.player->id && p.step != 0)
            say(p.id, p.name, p.nation, QStringLiteral("大家好"));
    for (int i = 0; i < int(std::size(kChatters)); ++i)
        say(ChatterId(c.server.id, i), QString::fromUtf8(kChatters[i].name), kChatters[i].nation, QString::fromUtf8(kChatters[i].line));
    return Json::object({{"type", "chat"}, {"value", said}});
}

void AddGiftHandlers(Gateway& gateway, const EconomyOf& economyOf)
{
    AddCityHandler(gateway, economyOf, "liwu", 1, GiftPage);
    AddCityHandler(gateway, economyOf, "liwu", 3, SendGift);
    // Answers plain success and changes nothing.
    AddCityHandler(gateway, economyOf, "liwu", 4, [](CityCall&) { return Json::object({{"error", 0}}); });
    // Registered as a variant, so other operations of "useArticle" 2 still reach their own
    // handlers.
    gateway.addOperation(QStringLiteral("useArticle"), 2, QStringLiteral("addSendCount"), Gateway::Needs::Player,
                         CityRequest(economyOf, AddSendCount));
    AddCityHandler(gateway, economyOf, "map", 6, AskFriend);
}

}  // namespace sim
