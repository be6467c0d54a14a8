/*
 * Runs the timed quests from the game's quest list. ReadOffer fetches the list and copies one kind
 * of it into a QuestOffer, so later decisions no longer depend on the shared reader. A claim or an
 * accepted item refresh makes that copy stale, so both flows read the list again before deciding
 * further. DoLordQuests claims, refreshes and starts quests itself and leaves its next time in the
 * role record. PrepareTaskQuest claims and refreshes but starts nothing: its return value tells
 * the caller when to act.
 */
#include "social/Quests.h"

#include "ground/Clock.h"
#include "ground/Dates.h"
#include "net/AnswerValues.h"
#include "net/Js.h"
#include "net/UrlEncoding.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "session/GameRequests.h"
#include "social/QuestAwards.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

const QString LordKind = QStringLiteral("junzhu");
const QString QuestListQuery = QStringLiteral("serverType=task&eventID=1");
const QString DefaultStars = QStringLiteral("1,0,0");
constexpr int LordType = 1;
constexpr int ItemRefreshCountLimit = 5;   // lord quests are fished for only below this
constexpr int HighestQuestStars = 5;       // no quest of the game has more
constexpr double LeastWaitMs = 60'000;     // a renewal or an end the game puts at 0 is not "now" for ever
constexpr double RefusedStartPause = 210 * OneMinute;
constexpr double RefusedListPause = 10 * OneMinute;

// These numbers are compared directly with the list's state field. A quest in some other state is
// neither claimed, waited for nor started.
enum QuestState { CanStart = 0, Running = 1, Finished = 2 };

struct Quest {
    int state = 0;
    QString taskId;
    int stars = 0;
    double leftMs = 0;
    QString awards;
};

// One kind of the quest list answer, read out of the shared reader at once.
struct QuestOffer {
    // The whole answer is kept so that a quest's awards can be described again after a refresh.
    QString answer;
    bool offered = false;             // the kind's array is not null
    std::vector<Quest> quests;
    int nowRefreshes = 0;
    int maxRefreshes = 0;
    double refreshMs = 0;             // until the game renews the offer
    bool hasItem = false;
    QString itemId;

    // The pointer leads into the quests vector, so it must not be used once the offer has been
    // replaced by a reread.
    const Quest* first() const { return quests.empty() ? nullptr : &quests.front(); }
    int firstStars() const { return quests.empty() ? 0 : quests.front().stars; }
};

// "junzhu" -> "Junzhu", as the counters' names spell it.
QString Capitalised(const QString& kind) { return kind.left(1).toUpper() + kind.mid(1); }

// Takes the last character of the image name as the star count: "x3" gives 3, while "x3.png" or an
// empty name gives 0.
int StarsOf(const QString& img)
{
    return !img.isEmpty() && img.back().isDigit() ? img.back().digitValue() : 0;
}

// Requests the quest list; nothing (the refusal logged) when the game did not give one.
std::optional<QuestOffer> ReadOffer(Program& p, quint8 role, const QString& kind, const QString& label)
{
    const QString answer = SendGameRequest(p, QuestListQuery);
    Js& js = p.JsSlots[0];
    js.SetJs(answer);
    // A usable list is recognised by block.task being an object; for anything else the answer goes
    // to CheckGameResult under the caller's label.
    if (!OptionalValue(js, QStringLiteral("block.task")).isObject()) {
        double unused = 0;
        CheckGameResult(p, role, answer, unused, label, true);
        return std::nullopt;
    }
    auto number = [&js](const QString& path) { return JsNumber(OptionalValue(js, path)); };
    QuestOffer offer;
    offer.answer = answer;
    const QString list = QStringLiteral("block.task.") + kind;
    const QJsonValue quests = OptionalValue(js, list);
    // A null or absent kind differs from an empty array: the lord flow may spend an item to get an
    // offer in the first case, but waits for the renewal in the second.
    offer.offered = !quests.isNull() && !quests.isUndefined();
    for (int j = 0, n = ListLength(js, list); j < n; ++j) {
        const QString path = list + QStringLiteral("[%1]").arg(j);
        offer.quests.push_back({static_cast<int>(number(path + QStringLiteral(".state"))),
                                JsText(OptionalValue(js, path + QStringLiteral(".taskID"))),
                                StarsOf(JsText(OptionalValue(js, path + QStringLiteral(".img")))),
                                number(path + QStringLiteral(".leftTime")), QString()});
    }
    for (size_t j = 0; j < offer.quests.size(); ++j)   // in their own reader: the list stays loaded
        offer.quests[j].awards = DescribeQuestAwards(p, answer, kind, static_cast<int>(j));
    const QString counters = QStringLiteral("block.task.");
    // The counters capitalise the kind and the time does not: for "junzhu" the paths end in
    // nowJunzhuRefshCount, maxJunzhuRefshCount and junzhuRefshTime.
    offer.nowRefreshes = static_cast<int>(number(counters + QStringLiteral("now") + Capitalised(kind) + QStringLiteral("RefshCount")));
    offer.maxRefreshes = static_cast<int>(number(counters + QStringLiteral("max") + Capitalised(kind) + QStringLiteral("RefshCount")));
    offer.refreshMs = number(counters + kind + QStringLiteral("RefshTime"));
    offer.hasItem = number(QStringLiteral("block.daoju.hasDaoju")) == 1;
    offer.itemId = JsText(OptionalValue(js, QStringLiteral("block.daoju.articleID")));
    return offer;
}

// The minimum stars wanted: `position` 0 prestige, 1 alliance, 2 lord. More than any quest has
// would fish until the items run out.
int WantedStars(const QString& setting, int position)
{
    const QString text = setting.isEmpty() ? DefaultStars : setting;
    // With "9,3" position 0 gives 5, position 1 gives 3 and position 2 gives 0, since a missing or
    // unreadable part counts as 0. A wish of 0 spends no item, as no star count lies below it.
    return std::min(text.section(u',', position, position).trimmed().toInt(), HighestQuestStars);
}

// Refreshes the kind's offer with an item. A refusal (nothing used) is logged and ends the
// caller's fishing: asking again would be refused again.
bool RefreshWithItem(Program& p, quint8 role, const QString& itemId, int type, const QString& label)
{
    const QString answer = SendGameRequest(p, QStringLiteral("serverType=useArticle&eventID=2&operateName=task&articleID=")
                                                  + EncodeQueryValue(itemId) + QStringLiteral("&taskType=%1").arg(type));
    // Either mark counts as success. The first is matched as literal text, so it has to appear
    // without a blank after the colon.
    if (answer.contains(QLatin1String("\"error\":0")) || answer.contains(QStringLiteral("成功")))
        return true;
    double unused = 0;
    CheckGameResult(p, role, answer, unused, label, true);
    return false;
}

// Sends a claim or a start and logs it with the program's text, whatever the game said.
QString SendJudged(Program& p, quint8 role, const QString& query, const QString& label)
{
    // The raw answer is handed back because a caller may need to look for particular refusal texts
    // in it, as the lord quest start does.
    const QString answer = SendGameRequest(p, query);
    double unused = 0;
    CheckGameResult(p, role, answer, unused, label, true);
    return answer;
}

QString ClaimQuery(const Quest& q, int type)
{
    return QStringLiteral("serverType=task&eventID=3&taskID=") + EncodeQueryValue(q.taskId) + QStringLiteral("&taskType=%1").arg(type);
}

QString QuestText(const QString& verb, int stars, const QString& name, const QString& awards)
{
    return verb + QString::number(stars) + QStringLiteral("星") + name + QStringLiteral("任务【") + awards + QStringLiteral("】");
}

// Clock times count in days, so milliseconds are divided by MsPerDay. A remaining time of 0 is
// raised to 60,000 ms and gives one minute from now, which keeps the task from coming due again at
// once.
double After(const Program& p, double ms) { return p.clock->now() + std::max(ms, LeastWaitMs) / MsPerDay; }

const QString LordName = QStringLiteral("君主");
const QString LordRefreshLabel = QStringLiteral("刷新君主任务[无字天书]");

// Claims every finished lord quest; false (with the due time set) when one is still running.
bool ClaimLordQuests(Program& p, quint8 role, const QuestOffer& offer, bool& claimed)
{
    RoleRecord& r = p.role(role);
    // The walk ends at the first running quest, so a finished quest listed behind it waits for the
    // next pass. `claimed` is set once a claim was sent, whatever the answer, because the list
    // must then be read afresh.
    for (const Quest& q : offer.quests) {
        if (q.state == Finished) {
            r.LordQuestAwards = q.awards;
            SendJudged(p, role, ClaimQuery(q, LordType), QuestText(QStringLiteral("完成"), q.stars, LordName, q.awards));
            claimed = true;
        } else if (q.state == Running) {
            r.LordQuestDue = After(p, q.leftMs);
            r.LordQuestAwards = q.awards;
            return false;
        }
    }
    return true;
}

}  // namespace

void DoLordQuests(Program& p, quint8 role)
{
    RoleRecord& r = p.role(role);
    std::optional<QuestOffer> offer = ReadOffer(p, role, LordKind, QStringLiteral("君主任务"));
    if (!offer) {
        r.LordQuestDue = p.clock->now() + RefusedListPause;
        return;
    }
    if (offer->nowRefreshes == offer->maxRefreshes)
        r.LordQuestDue = r.ServerDayStart + 1 + OneMinute;
    bool claimed = false;
    if (!ClaimLordQuests(p, role, *offer, claimed))
        return;
    // Replaces the offer and, on a refusal, sets the due time itself, so callers just return when
    // it gives false. Indexes and references into the former offer are void afterwards.
    auto reread = [&] {
        offer = ReadOffer(p, role, LordKind, QStringLiteral("君主任务"));
        if (!offer)
            r.LordQuestDue = p.clock->now() + RefusedListPause;
        return offer.has_value();
    };
    if (claimed && !reread())
        return;

    const int wanted = WantedStars(r.GameTaskStar, 2);
    if (!offer->offered) {
        if (!offer->hasItem || wanted == 0) {
            r.LordQuestDue = After(p, offer->refreshMs);
            return;
        }
        // The result can be ignored here: after a refused refresh the reread finds no startable
        // quest, and the check below then sets the wait for the renewal.
        RefreshWithItem(p, role, offer->itemId, LordType, LordRefreshLabel);
        if (!reread())
            return;
    }
    // Finds the first quest that can be started; k equal to the list's size means there is none.
    size_t k = 0;
    while (k < offer->quests.size() && offer->quests[k].state != CanStart)
        ++k;
    if (k == offer->quests.size()) {
        r.LordQuestDue = After(p, offer->refreshMs);
        return;
    }
    int stars = offer->quests[k].stars;
    // The refresh count is tested once, before fishing begins. The loop is bounded by the stars,
    // which must rise with each item: wishing for 5 from a 1-star quest uses at most four items.
    if (offer->nowRefreshes < ItemRefreshCountLimit) {
        // A copy, because each reread replaces the offer while the loop goes on using this id.
        const QString itemId = offer->itemId;
        while (offer->hasItem && stars < wanted && RefreshWithItem(p, role, itemId, LordType, LordRefreshLabel)) {
            if (!reread())
                return;
            // A refresh changes the list, so the earlier position no longer applies; the first
            // quest is now the candidate, the same one firstStars() reads.
            k = 0;
            const int before = stars;
            stars = offer->firstStars();
            WriteLog(p, role, QStringLiteral("刷新君主任务[无字天书]，等级：") + QString::number(stars));
            if (stars <= before)
                break;   // no better quest: the items are kept for another day's offer
        }
    }
    if (k >= offer->quests.size()) {   // a refresh that left nothing on offer
        r.LordQuestDue = After(p, offer->refreshMs);
        return;
    }

    const Quest quest = offer->quests[k];
    r.LordQuestAwards = quest.awards;
    const QString answer = SendJudged(p, role, QStringLiteral("serverType=task&eventID=4&taskID=") + EncodeQueryValue(quest.taskId)
                                                   + QStringLiteral("&taskType=1"),
                                      QuestText(QStringLiteral("执行"), stars, LordName, quest.awards));
    // These two refusals, a mismatched office level and too few action points, get the long pause
    // instead of the quest's own time. The quest's rewards stay in LordQuestAwards.
    if (answer.contains(QStringLiteral("该任务类型跟官府等级不匹配")) || answer.contains(QStringLiteral("行动力不足"))) {
        r.LordQuestDue = p.clock->now() + RefusedStartPause;
        return;
    }
    SendGameRequest(p, QuestListQuery);
    // The wait comes from the leftTime read before the start; the list requested just above is not
    // evaluated.
    r.LordQuestDue = After(p, quest.leftMs);
}

// A result equal to the clock's present time tells the caller to act, a later one when to ask
// again. A kind other than "shengwang" is handled as an alliance quest with task type 3.
double PrepareTaskQuest(Program& p, quint8 role, const QString& kind, int entry)
{
    const bool prestige = kind == QLatin1String("shengwang");
    const QString name = prestige ? QStringLiteral("声望") : QStringLiteral("联盟");
    const int type = prestige ? 2 : 3;
    const QString label = name + QStringLiteral("任务");
    std::optional<QuestOffer> offer = ReadOffer(p, role, kind, label);
    if (!offer)
        return p.clock->now() + RefusedListPause;

    int state = CanStart;
    int stars = 0;
    QString awards;
    if (const Quest* first = offer->first()) {
        state = first->state;
        stars = first->stars;
        awards = first->awards;
    }
    if (state == Finished) {
        SendJudged(p, role, ClaimQuery(*offer->first(), type), QuestText(QStringLiteral("完成"), stars, name, awards));
        if (!(offer = ReadOffer(p, role, kind, label)))
            return p.clock->now() + RefusedListPause;
        // Stars and awards still describe the claimed quest here. They are read anew below while
        // the counter allows it; otherwise the function ends with the renewal time and does not
        // use them.
        state = CanStart;
    }

    RoleRecord& r = p.role(role);
    const int wanted = WantedStars(r.GameTaskStar, prestige ? 0 : 1);
    const int nowCount = offer->nowRefreshes;
    const int maxCount = offer->maxRefreshes;
    // The entry's day counter holds the day's first refresh count (a new day starts it again).
    QueueEntry* e = entry >= 0 && static_cast<size_t>(entry) < r.ChuZhengList.size() ? &r.ChuZhengList[static_cast<size_t>(entry)]
                                                                                     : nullptr;
    int counter = e ? e->runsToday : 0;
    // The stored count is compared with the limit, not the latest one: stored 3 with the game at 7
    // stays 3. With a wish above 2, a game count below the stored one means the game began
    // counting again, so stored 3 and game 1 become 1. A stored 0 takes the game's count on each
    // call, as does a call without a valid entry.
    if ((wanted > 2 && counter > nowCount) || counter == 0) {
        counter = nowCount;
        if (e) {
            e->runsToday = static_cast<qint16>(nowCount);
            e->dayStamp = r.ServerDayStart;
        }
    }

    // Items are spent only on a quest not yet started. The stars are taken again from the current
    // offer, since a claim above may have replaced it.
    if (state == CanStart && counter < maxCount) {
        stars = offer->firstStars();
        const QString itemId = offer->itemId;
        while (offer->hasItem && stars < wanted
               && RefreshWithItem(p, role, itemId, type, QStringLiteral("刷新") + name + QStringLiteral("任务[无字天书]"))) {
            if (!(offer = ReadOffer(p, role, kind, label)))
                return p.clock->now() + RefusedListPause;
            const int before = stars;
            stars = offer->firstStars();
            WriteLog(p, role, QStringLiteral("刷新") + name + QStringLiteral("任务[无字天书]，等级：") + QString::number(stars));
            if (stars <= before)
                break;   // no better quest: the items are kept for another day's offer
        }
        // Describes the quest that the refreshes left in first place, from the newest answer; the
        // text read at the beginning may belong to a quest that is gone.
        awards = stars != 0 ? DescribeQuestAwards(p, offer->answer, kind, 0) : QString();
    }
    if (state != CanStart)
        WriteLog(p, role, kind + QStringLiteral("任务状态：") + (state == Finished ? QStringLiteral("已完成") : QString::number(state)));
    // Wishes of one or two stars do not lead to an immediate start, so the default "1,0,0" always
    // yields the renewal time. The state is not tested: a running quest with enough stars also
    // returns now.
    if (wanted > 2 && stars >= wanted && counter < maxCount) {
        WriteLog(p, role, QuestText(QStringLiteral("执行"), stars, name, awards));
        return p.clock->now();
    }
    // Two seconds are added so that the next call falls after the renewal and not on its very
    // edge.
    return After(p, offer->refreshMs) + 2 * OneSecond;
}
