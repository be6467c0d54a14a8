// The quests' gateway requests: the quest list ("task" 1, with the holiday quests of the daily
// rewards), claims (3), lord quest starts (4) and refreshes with "无字天书" ("useArticle" 2 with
// operateName "task").
#include "sim/AffairsCall.h"
#include "sim/GatewayHandlers.h"
#include "sim/SocialHandlers.h"
#include "sim/World.h"

namespace sim {

namespace {

// leftTime depends on the state: time remaining for a running quest, the full duration for an
// offered one, 0 otherwise. A quest ending at 1600000 and read at 1450000 shows 150000; once the
// end has passed it stays at 0.
Json QuestJson(const Quest& q, qint64 now)
{
    const qint64 left = q.state == kQuestRunning ? std::max<qint64>(0, q.endsAt - now)
                        : q.state == kQuestOffered ? q.durationMs
                                                   : 0;
    Json awards = Json::array();
    for (const Award& a : q.awards)
        awards.append(Json::object({{"name", a.name}, {"num", a.num}}));
    return Json::object({{"state", q.state},
                         {"taskID", q.id},
                         {"img", QStringLiteral("renwu_%1").arg(q.stars)},
                         {"leftTime", left},
                         {"award", awards}});
}

// "junzhu" -> "Junzhu", as the counters' names spell it.
QString Capitalised(const QString& kind) { return kind.left(1).toUpper() + kind.mid(1); }

// Builds the "task" object from the quests by kind, the holiday quests and the refresh counters.
// For a kind named "junzhu" the keys are "junzhu", "nowJunzhuRefshCount", "maxJunzhuRefshCount"
// and "junzhuRefshTime"; only the two counts capitalise the name.
Json QuestList(AffairsCall& c)
{
    Json task = Json::object();
    for (int kind = 0; kind < kQuestKinds; ++kind) {
        const QuestOffer& offer = c.affairs.quests[size_t(kind)];
        Json quests = Json::array();
        for (const Quest& q : offer.quests)
            quests.append(QuestJson(q, c.now));
        // A kind without quests is sent as a default Json value, not as an empty array.
        task.set(QuestKindName(kind), offer.quests.empty() ? Json() : quests);
    }
    task.set(QStringLiteral("jieri"), HolidayQuests(c));
    for (int kind = 0; kind < kQuestKinds; ++kind) {
        const QuestOffer& offer = c.affairs.quests[size_t(kind)];
        const QString name = QuestKindName(kind);
        task.set(QStringLiteral("now") + Capitalised(name) + QStringLiteral("RefshCount"), offer.refreshesToday);
        task.set(QStringLiteral("max") + Capitalised(name) + QStringLiteral("RefshCount"), MaxQuestRefreshes(kind));
        // Time left until the offer renews, held at 0 when renewAt is already past.
        task.set(name + QStringLiteral("RefshTime"), std::max<qint64>(0, offer.renewAt - c.now));
    }
    // item may be null: the reply then says hasDaoju 0 with an empty articleID.
    const Item* item = FirstItemNamed(c.city, kRefreshItem);
    return Json::object({{"error", 0},
                         {"block", Json::object({{"task", task},
                                                 {"daoju", Json::object({{"hasDaoju", item ? 1 : 0},
                                                                         {"articleID", item ? item->aid : QString()}})}})}});
}

constexpr qint64 kHolidayTaskType = 4;   // the daily rewards' holiday quests

// "taskType" 1 lord, 2 prestige, 3 alliance; -1 for anything else.
int KindOf(const AffairsCall& c)
{
    const qint64 type = c.number("taskType");
    return type >= 1 && type <= kQuestKinds ? int(type - 1) : -1;
}

// Five names add to the player's resources; any other name is handed to the city as an item. The
// match is exact, so a resource spelled differently in the quest data would end up as an item of
// that name.
void Give(AffairsCall& c, const Award& a)
{
    if (a.name == QStringLiteral("铜币"))
        c.player.money += a.num;
    else if (a.name == QStringLiteral("粮食"))
        c.player.food += a.num;
    else if (a.name == QStringLiteral("木材"))
        c.player.wood += a.num;
    else if (a.name == QStringLiteral("铁矿"))
        c.player.ore += a.num;
    else if (a.name == QStringLiteral("声望"))
        c.player.shengwang += a.num;
    else
        c.city.give(a.name, int(a.num));
}

Json Claim(AffairsCall& c)
{
    // Must come before KindOf, which only knows the kinds kept in affairs.quests and would turn
    // the holiday type into bad parameters.
    if (c.number("taskType") == kHolidayTaskType)
        return ClaimHolidayQuest(c);
    const int kind = KindOf(c);
    if (kind < 0)
        return BadParameters();
    Quest* q = c.affairs.quest(kind, c.param("taskID"));
    if (!q)
        return NotFound(QStringLiteral("任务"));
    // Only the finished state can be claimed; an offered or still running quest is refused and
    // stays in the list.
    if (q->state != kQuestFinished)
        return Refusal(2, QStringLiteral("任务尚未完成"));
    for (const Award& a : q->awards)
        Give(c, a);
    // Compares addresses, so exactly the claimed quest goes even if another looked the same. The
    // awards have to be given first: after the erase q no longer points to this quest. Removing it
    // is also what keeps it from being claimed twice.
    std::erase_if(c.affairs.quests[size_t(kind)].quests, [q](const Quest& x) { return &x == q; });
    return Done(QStringLiteral("领取奖励成功"));
}

// All five refusals come before the first change, so a refused start costs no action points and
// leaves the quest as it was.
Json Start(AffairsCall& c)
{
    // An unknown taskType gives -1 from KindOf and so gets this refusal too, not BadParameters.
    if (KindOf(c) != kLordQuest)
        return Refusal(1, QStringLiteral("该任务不能直接执行"));
    std::vector<Quest>& quests = c.affairs.quests[kLordQuest].quests;
    Quest* q = c.affairs.quest(kLordQuest, c.param("taskID"));
    if (!q)
        return NotFound(QStringLiteral("任务"));
    if (q->state != kQuestOffered)
        return Refusal(2, QStringLiteral("该任务已经执行"));
    // One lord quest runs at a time. The state test above has already dealt with the requested
    // quest, so a hit here is a different one.
    if (std::any_of(quests.begin(), quests.end(), [](const Quest& x) { return x.state == kQuestRunning; }))
        return Refusal(3, QStringLiteral("已有正在执行的君主任务"));
    if (c.city.officeLevel() < QuestOfficeLevel(q->stars))
        return Refusal(4, QStringLiteral("该任务类型跟官府等级不匹配"));
    if (c.player.execution < QuestActionPoints(q->stars))
        return Refusal(5, QStringLiteral("行动力不足"));
    c.player.execution -= QuestActionPoints(q->stars);
    q->state = kQuestRunning;
    // The end is stored as a point in time, so the time left follows from the clock: started at
    // 1000 with a duration of 60000, it ends at 61000.
    q->endsAt = c.now + q->durationMs;
    return Done(QStringLiteral("开始执行君主任务成功"));
}

// The item is taken only after the kind, the item and the daily limit have been checked, so a
// refused refresh does not use it up.
Json RefreshWithItem(AffairsCall& c)
{
    const int kind = KindOf(c);
    if (kind < 0)
        return BadParameters();
    Item* item = ArticleNamed(c, kRefreshItem);
    if (!item)
        return NotFound(QStringLiteral("物品"));
    QuestOffer& offer = c.affairs.quests[size_t(kind)];
    // With a limit of 3, counts 0, 1 and 2 pass and the fourth attempt is refused.
    if (offer.refreshesToday >= MaxQuestRefreshes(kind))
        return Refusal(3, QStringLiteral("今日刷新次数已用完"));
    c.city.take(*item, 1);
    ++offer.refreshesToday;
    c.affairs.renewOffer(c.call.world, kind, c.now);
    return Done(QStringLiteral("刷新成功"));
}

}  // namespace

// The three "task" requests differ by number alone, while the refresh shares its number with other
// uses of articles and is told apart by operateName.
void AddQuestHandlers(Gateway& gateway)
{
    AddAffairsHandler(gateway, "task", 1, QuestList);
    AddAffairsHandler(gateway, "task", 3, Claim);
    AddAffairsHandler(gateway, "task", 4, Start);
    AddAffairsVariant(gateway, "useArticle", 2, "operateName", "task", RefreshWithItem);
}

}  // namespace sim
