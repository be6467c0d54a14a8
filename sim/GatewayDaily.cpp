// The day's rewards: lottery, gift bags, liveness chests, national-war awards, the VIP gift and
// holiday quests.
#include "sim/SocialHandlers.h"
#include "sim/World.h"

namespace sim {

namespace {

struct Prize {
    const char* name;
    int num;
};
// The position in this table is what Draw() sends as huodongArticleID, so reordering the prizes
// changes the number that stands for each of them.
const Prize kLottery[] = {{"回生丹", 1},  {"1级木材箱", 2}, {"小回生丹", 1}, {"2级粮食箱", 1},
                          {"赠送令", 1}, {"南海玄晶", 1},  {"招贤书", 1},   {"礼金宝箱", 1}};
const Prize kBags[] = {{"回生丹", 2}, {"2级铜币箱", 1}, {"南海玄晶", 2}};
struct Chest {
    const char* aid;
    int need;
    const char* prize;
};
// SocialLife remembers opened chests by position in this table, not by aid. Reordering the rows
// would move the opened marks to other chests.
const Chest kChests[] = {{"101", 100, "1级木材箱"}, {"102", 300, "2级矿石箱"}, {"103", 500, "3级铜币箱"}};

// The remainder keeps the index within 0 to n - 1; n must not be zero.
const Prize& DrawFrom(World& world, const Prize* prizes, size_t n) { return prizes[world.rng().next() % n]; }

// The lottery answers its messages as block[0]: the message first, then three entries per prize.
Json LotteryAnswer(int error, const QString& message, int prize = -1)
{
    Json entries = Json::array({Json::object({{"value", message}})});
    // Index 0 is a real prize, so -1 marks an answer without one. A win lists the whole table, not
    // just the prize drawn: 8 prizes make 1 + 8 * 3 = 25 entries.
    if (prize >= 0) {
        for (const Prize& p : kLottery) {
            const QString name = QString::fromUtf8(p.name);
            entries.append(Json::object({{"value", QStringLiteral("%1*%2").arg(name).arg(p.num)}}));
            entries.append(Json::object({{"value", name}}));
            entries.append(Json::object({{"value", p.num}}));
        }
    }
    Json answer = Json::object();
    if (prize >= 0)
        answer.set(QStringLiteral("huodongArticleID"), prize);
    return answer.set(QStringLiteral("error"), error).set(QStringLiteral("block"), Json::array({entries}));
}

Json LotteryState(CityCall& c)
{
    const SocialLife& life = LifeOf(c);
    // The client gets the token it has to send back to Draw(), or 0 once no draws are left.
    return Json::object({{"error", 0},
                         {"block", Json::object({{"shujuID", life.drawsLeft > 0 ? life.drawToken : 0}, {"count", life.drawsLeft}})}});
}

Json Draw(CityCall& c)
{
    SocialLife& life = LifeOf(c);
    // A token that does not match the current one gets the same refusal as having no draws left,
    // so repeating an already paid request does not draw again.
    if (life.drawsLeft <= 0 || c.number("shujuID") != life.drawToken)
        return LotteryAnswer(1, QStringLiteral("今日抽奖次数已用完"));
    const int k = static_cast<int>(c.call.world.rng().next() % std::size(kLottery));
    // The prize is handed over before the draw is counted, so a full bag costs neither a draw nor
    // the token.
    if (!GiveAll(c.city, {{QString::fromUtf8(kLottery[k].name), kLottery[k].num}}))
        return LotteryAnswer(2, QStringLiteral("背包已满，无法抽奖"));
    --life.drawsLeft;
    // Moves the token to a different value between 1001 and 10000: 1001 becomes 2002, and 9000
    // becomes 1001. It stays clear of the 0 that LotteryState() sends for no draws.
    life.drawToken = life.drawToken % 9000 + 1001;
    return LotteryAnswer(0, QStringLiteral("抽奖成功"), k);
}

Json BagState(CityCall& c)
{
    const SocialLife& life = LifeOf(c);
    // With no bags left the block is a default Json instead of an object with count 0.
    return Json::object({{"error", 0},
                         {"block", life.bagsLeft > 0 ? Json::object({{"name", "锦囊豪礼"}, {"count", life.bagsLeft}}) : Json()}});
}

Json OpenBag(CityCall& c)
{
    SocialLife& life = LifeOf(c);
    if (life.bagsLeft <= 0)
        return Json::object({{"error", 1}, {"confirmMsg", "没有可以开启的锦囊"}});
    const Prize& prize = DrawFrom(c.call.world, kBags, std::size(kBags));
    // As with the lottery, the bag is used up only after its content has found room; a refusal
    // leaves bagsLeft as it was.
    if (!GiveAll(c.city, {{QString::fromUtf8(prize.name), prize.num}}))
        return Json::object({{"error", 2}, {"confirmMsg", "背包已满，请清理后再开启"}});
    --life.bagsLeft;
    return Json::object({{"confirmMsg", "开启成功"},
                         {"error", 0},
                         {"block", Json::array({Json::object({{"name", prize.name}, {"num", prize.num}})})}});
}

Json ChestState(CityCall& c)
{
    const SocialLife& life = LifeOf(c);
    Json awards = Json::array();
    // The loop index is the same key OpenChest() stores in chestsOpened, which is how isGet finds
    // its answer.
    for (int i = 0; i < int(std::size(kChests)); ++i)
        awards.append(Json::object({{"aid", kChests[i].aid}, {"needLiveness", kChests[i].need}, {"isGet", life.chestsOpened.count(i) ? 1 : 0}}));
    return Json::object({{"error", 0}, {"block", Json::object({{"livenessYestoday", life.livenessYesterday}, {"awardList", awards}})}});
}

Json OpenChest(CityCall& c)
{
    SocialLife& life = LifeOf(c);
    const QString aid = c.param("aid");
    const auto chest = std::find_if(std::begin(kChests), std::end(kChests), [&](const Chest& k) { return aid == QLatin1String(k.aid); });
    if (chest == std::end(kChests))
        return Json::object({{"error", 1}, {"confirmMsg", "宝箱不存在"}});
    const int index = int(chest - std::begin(kChests));
    // Yesterday's liveness is compared with the threshold and not spent, so one score can open
    // several chests: 350 opens 101 and 102 but not 103, which needs 500.
    if (life.livenessYesterday < chest->need)
        return Json::object({{"error", 2}, {"confirmMsg", "昨日活跃度不足"}});
    if (life.chestsOpened.count(index))
        return Json::object({{"error", 3}, {"confirmMsg", "今天已经领取过了"}});
    const QString prize = QString::fromUtf8(chest->prize);
    // The chest is marked as opened only after the prize fits, so a player with a full bag can
    // make room and try again.
    if (!GiveAll(c.city, {{prize, 1}}))
        return Json::object({{"error", 4}, {"confirmMsg", "背包已满，请清理后再领取"}});
    life.chestsOpened.insert(index);
    c.city.messages.push_back(QStringLiteral("获得%1*1").arg(prize));
    return Json::object({{"confirmMsg", ""}, {"error", 0}, {"block", Json::object({{"aid", chest->aid}})}});
}

Json WarAwards(CityCall& c)
{
    const SocialLife& life = LifeOf(c);
    // State 0 needs both no war held and no awards waiting. After the last award is claimed, a
    // held war still reports state 1 with cjCount 0.
    if (!life.warHeld && life.warAwards == 0)
        return Json::object({{"error", 0}, {"block", Json::object({{"state", 0}})}});
    return Json::object({{"error", 0}, {"block", Json::object({{"state", 1}, {"cjCount", life.warAwards}})}});
}

Json ClaimWarAward(CityCall& c)
{
    SocialLife& life = LifeOf(c);
    if (life.warAwards <= 0)
        return Refusal(1, QStringLiteral("没有可以领取的国战奖励"));
    --life.warAwards;
    // The reputation is credited at once while the item goes by mail, so this claim needs no check
    // for bag space.
    c.player.shengwang += 20;
    life.deliver(QStringLiteral("国战奖励"), QStringLiteral("您在国战中表现英勇，获得声望20和以下奖励。"), QStringLiteral("2级铜币箱"), 1, c.now);
    return Done(QStringLiteral("领奖成功，奖励已发到邮箱"));
}

// Shared by VipState() and ClaimVipGift(), so the list shown is the list given. Level 3, for
// example, yields three of the first item and one kSendCountItem. Level 0 would give a count of 0,
// which ClaimVipGift() refuses beforehand.
std::vector<std::pair<QString, int>> VipGift(int vipLevel)
{
    return {{QStringLiteral("回生丹"), vipLevel}, {QString::fromUtf8(kSendCountItem), 1}};
}

Json VipState(CityCall& c)
{
    const SocialLife& life = LifeOf(c);
    const int vip = c.city.vipLevel;
    Json articles = Json::array();
    for (const auto& [name, num] : VipGift(vip))
        articles.append(Json::object({{"showName", name}, {"num", num}}));
    // isGetArticle is 1 while the gift can still be claimed, not once it has been taken; chests
    // use isGet the other way round.
    return Json::object({{"error", 0},
                         {"block", Json::object({{"vipLevel", vip}, {"isGetArticle", vip > 0 && !life.vipClaimed ? 1 : 0}, {"articleList", articles}})}});
}

Json ClaimVipGift(CityCall& c)
{
    SocialLife& life = LifeOf(c);
    if (c.city.vipLevel <= 0)
        return Refusal(1, QStringLiteral("您还不是VIP"));
    if (life.vipClaimed)
        return Refusal(2, QStringLiteral("今天已经领取过了"));
    // The gift goes in whole or not at all, and the claimed flag is set only afterwards, so a full
    // bag does not use up the claim.
    if (!GiveAll(c.city, VipGift(c.city.vipLevel)))
        return Refusal(3, QStringLiteral("背包已满，请清理后再领取"));
    life.vipClaimed = true;
    return Done(QStringLiteral("领取成功"));
}

}  // namespace

Json HolidayQuests(CityCall& c)
{
    const SocialLife& life = LifeOf(c);
    Json holiday = Json::array();
    for (const HolidayQuest& q : life.holidayQuests) {
        // A quest finishes by time alone: once doneAt is reached it turns from state 1 to state 2
        // with leftTime 0. ClaimHolidayQuest() applies the same boundary, so a quest shown as done
        // can be claimed at that very moment.
        const bool done = q.doneAt <= c.now;
        holiday.append(Json::object({{"taskID", q.taskId},
                                     {"state", done ? 2 : 1},
                                     {"img", "task_jieri_1"},
                                     {"leftTime", done ? 0 : q.doneAt - c.now},
                                     {"award", Json::array({Json::object({{"name", "元宝"}, {"num", q.yuanbao}})})}}));
    }
    // Without quests the answer is a default Json, not an empty array.
    return life.holidayQuests.empty() ? Json() : holiday;
}

Json ClaimHolidayQuest(CityCall& c)
{
    SocialLife& life = LifeOf(c);
    auto& quests = life.holidayQuests;
    const auto q = std::find_if(quests.begin(), quests.end(), [&](const HolidayQuest& h) { return h.taskId == c.param("taskID"); });
    // The end check must come before q is dereferenced below. A wrong taskType is refused in the
    // same way as an unknown task.
    if (c.number("taskType") != 4 || q == quests.end())
        return Refusal(1, QStringLiteral("任务不存在"));
    if (q->doneAt > c.now)
        return Refusal(2, QStringLiteral("任务还未完成"));
    // The reward is copied out first because erase() invalidates q. Removing the quest is also
    // what prevents a second claim.
    const qint64 yuanbao = q->yuanbao;
    quests.erase(q);
    c.player.yuanbao += yuanbao;
    return Done(QStringLiteral("领取成功，获得元宝%1").arg(yuanbao));
}

void AddDailyHandlers(Gateway& gateway, const EconomyOf& economyOf)
{
    AddCityHandler(gateway, economyOf, "huodong", 2, LotteryState);
    AddCityHandler(gateway, economyOf, "huodong", 3, Draw);
    // Event 5 changes nothing and just reports success.
    AddCityHandler(gateway, economyOf, "huodong", 5, [](CityCall&) { return Json::object({{"error", 0}}); });
    AddCityHandler(gateway, economyOf, "jinnang", 1, BagState);
    AddCityHandler(gateway, economyOf, "jinnang", 2, OpenBag);
    AddCityHandler(gateway, economyOf, "liveness", 1, ChestState);
    AddCityHandler(gateway, economyOf, "liveness", 2, OpenChest);
    AddCityHandler(gateway, economyOf, "guodu", 12, WarAwards);
    AddCityHandler(gateway, economyOf, "guodu", 14, ClaimWarAward);
    AddCityHandler(gateway, economyOf, "vip", 1, VipState);
    AddCityHandler(gateway, economyOf, "vip", 3, ClaimVipGift);
}

}  // namespace sim
