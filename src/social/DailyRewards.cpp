/*
 * Claims one role's daily rewards by game requests, step after step, then decides when the task
 * runs again. Every step first asks the game for its current state and claims only what that state
 * offers, so a repeated run picks up where an earlier one stopped. The steps share one DailyRun:
 * Js slot 0 holds the state being worked through, slot 1 mostly answers read beside it, and
 * allDone carries refusals to the final scheduling. A step that gives up does not keep the later
 * ones from running.
 */
#include "social/DailyRewards.h"

#include "ground/Clock.h"
#include "ground/Dates.h"
#include "net/UrlEncoding.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "session/GameRequests.h"
#include "social/AnswerLists.h"
#include "social/QuestAwards.h"

#include <QStringList>

#include <algorithm>

namespace {

// Searched for in the raw answer. The closing comma makes the code exactly 0, and both commas mean
// the member must stand between others to be recognised.
const QString Accepted = QStringLiteral(",\"error\":0,");
const QString LotteryStateQuery = QStringLiteral("serverType=huodong&huodongID=1&eventID=2");
const QString RefreshQuery = QStringLiteral("serverType=huodong&eventID=5&clientType=updata");
const QString GiftBagQuery = QStringLiteral("serverType=jinnang&eventID=1");
const QString ChestStateQuery = QStringLiteral("serverType=liveness&eventID=1");
const QString WarAwardQuery = QStringLiteral("serverType=guodu&eventID=12");

// One run of the day's claims; allDone drops at the first refused claim.
struct DailyRun {
    Program& p;
    quint8 role;
    bool allDone = true;

    Js& js(int slot) { return p.JsSlots[static_cast<size_t>(slot)]; }
    QString load(const QString& query, int slot = 0)
    {
        // The raw text is returned for substring tests, while the slot serves reads by path. Each
        // load replaces what the slot held before.
        const QString answer = SendGameRequest(p, query);
        LoadOptional(js(slot), answer);
        return answer;
    }
    // Every value may be missing: a refusal has no block, and one odd answer must not stop the
    // other claims of the day (nor every later run at the same place).
    QString text(const QString& path, int slot = 0) { return JsText(OptionalValue(js(slot), path)); }
    double numberAt(const QString& path, int slot = 0) { return JsNumber(OptionalValue(js(slot), path)); }
    void log(const QString& line) { WriteLog(p, role, line); }
    // A loop that reached the bound leaves the rest for the next run.
    bool withinBound(int claims)
    {
        // The count is of rounds already made: 0 to 49 pass and 50 stops. Callers test for a
        // waiting reward first, so allDone drops here only when something is really left over.
        if (claims < MaxClaimsPerRun)
            return true;
        allDone = false;
        return false;
    }

    // The gift bag state names a waiting bag in its block (null when none; absent in a refusal).
    bool bagWaits()
    {
        const QJsonValue bag = OptionalValue(js(0), QStringLiteral("block"));
        return !bag.isNull() && !bag.isUndefined();
    }

    void drawLottery();
    void openGiftBags();
    void openLivenessChests();
    void claimWarAwards();
    void claimVipGift();
    void claimHolidayQuests();
};

void DailyRun::drawLottery()
{
    load(LotteryStateQuery);
    for (int draws = 0; numberAt(QStringLiteral("block.shujuID")) != 0 && withinBound(draws); ++draws) {
        // Read before the draw is sent, because its answer replaces the state in slot 0.
        const QString token = text(QStringLiteral("block.shujuID"));
        const QString answer = load(QStringLiteral("serverType=huodong&shujuID=%1&eventID=3").arg(EncodeQueryValue(token)));
        if (!answer.contains(Accepted)) {
            log(QStringLiteral("每日抽奖： ") + text(QStringLiteral("block[0][0].value")));
            // The && keeps an earlier failure: a reward already taken counts as done but never
            // turns allDone back to true.
            allDone = allDone && SaysAlreadyClaimed(answer);
            return;
        }
        const int prize = static_cast<int>(numberAt(QStringLiteral("huodongArticleID")));
        // Prizes lie in groups of three cells and the second cell is logged: prize 0 reads cell 1,
        // prize 2 reads cell 7.
        log(QStringLiteral("每日抽奖： ") + text(QStringLiteral("block[0][%1].value").arg(3 * prize + 1)));
        SendGameRequest(p, RefreshQuery);
        // Slot 0 still holds the draw's answer, and the loop condition needs the fresh lottery
        // state.
        load(LotteryStateQuery);
    }
}

void DailyRun::openGiftBags()
{
    load(GiftBagQuery);
    for (int bags = 0; bagWaits() && withinBound(bags); ++bags) {
        const QString answer = load(QStringLiteral("serverType=jinnang&eventID=2"), 1);
        if (!answer.contains(Accepted)) {
            log(QStringLiteral("锦囊豪礼： ") + text(QStringLiteral("confirmMsg"), 1));
            allDone = allDone && SaysAlreadyClaimed(answer);
            return;
        }
        log(QStringLiteral("锦囊豪礼：获得 %1 * %2").arg(text(QStringLiteral("block[0].name"), 1), text(QStringLiteral("block[0].num"), 1)));
        SendGameRequest(p, RefreshQuery);
        // Without this reload the loop would keep seeing the bag it has just opened.
        load(GiftBagQuery);
    }
}

QString ChestName(double need)
{
    // Any threshold other than 500 or 300 is named as the bronze chest.
    return need == 500 ? QStringLiteral("金") : need == 300 ? QStringLiteral("银") : QStringLiteral("铜");
}

void DailyRun::openLivenessChests()
{
    load(ChestStateQuery);
    // Looks at the first three chests at most, from the last down to the first. An empty list
    // starts n at -1 and skips the loop.
    for (int n = std::min(ListLength(js(0), QStringLiteral("block.awardList")), 3) - 1; n >= 0; --n) {
        const QString award = QStringLiteral("block.awardList[%1].").arg(n);
        // The threshold is held against block.livenessYestoday: with 250 there, a chest needing
        // 300 is passed over.
        const double need = numberAt(award + QStringLiteral("needLiveness"));
        // A chest the game marks as opened is done for the day.
        if (numberAt(QStringLiteral("block.livenessYestoday")) < need || numberAt(award + QStringLiteral("isGet")) == 1)
            continue;
        const QString answer = SendGameRequest(p, QStringLiteral("serverType=liveness&eventID=2&aid=")
                                                      + EncodeQueryValue(text(award + QStringLiteral("aid"))));
        if (!answer.contains(Accepted)) {
            LoadOptional(js(1), answer);
            log(QStringLiteral("活跃度宝箱： ") + text(QStringLiteral("confirmMsg"), 1));
            // A chest taken earlier does not block the others, whereas a different refusal ends
            // the step and leaves the rest to the next run.
            if (SaysAlreadyClaimed(answer))
                continue;
            allDone = false;
            return;
        }
        SendGameRequest(p, ChestStateQuery);
        // What the chest held is read from the message list, not from the claim's answer. Slot 1
        // keeps the chest state in slot 0 intact.
        load(QStringLiteral("serverType=message"), 1);
        for (int k = 0, count = ListLength(js(1), QStringLiteral("block")); k < count; ++k) {
            const QString e = QStringLiteral("block[%1].").arg(k);
            if (text(e + QStringLiteral("type"), 1) == u"confirmMsg")
                log(QStringLiteral("活跃度[%1宝箱]： %2").arg(ChestName(need), text(e + QStringLiteral("value"), 1)));
        }
        // The index n carries on into the reloaded list, so the loop relies on the game keeping
        // the chests in the same order.
        load(ChestStateQuery);
    }
}

void DailyRun::claimWarAwards()
{
    RoleRecord& r = p.role(role);
    // An answer without the counter offers nothing to claim and leaves allDone as it was.
    if (!load(WarAwardQuery).contains(QStringLiteral("cjCount")))
        return;
    for (int claims = 0; numberAt(QStringLiteral("block.cjCount")) != 0 && withinBound(claims); ++claims) {
        const QString answer = SendGameRequest(p, QStringLiteral("serverType=guodu&eventID=14"));
        // Whatever the check puts into DailyDue is provisional, since CollectDailyRewards sets the
        // field at its end.
        if (!CheckGameResult(p, role, answer, r.DailyDue, QStringLiteral("国战领奖"), true)) {
            allDone = allDone && SaysAlreadyClaimed(answer);
            return;
        }
        load(WarAwardQuery);
    }
}

void DailyRun::claimVipGift()
{
    load(QStringLiteral("serverType=vip&eventID=1"));
    if (numberAt(QStringLiteral("block.isGetArticle")) == 0 || numberAt(QStringLiteral("block.vipLevel")) == 0)
        return;
    // The gift names come from the state page, as the log label needs them before the claim is
    // sent, in the form name*count.
    QStringList gifts;
    for (int k = 0, n = ListLength(js(0), QStringLiteral("block.articleList")); k < n; ++k) {
        const QString e = QStringLiteral("block.articleList[%1].").arg(k);
        gifts << text(e + QStringLiteral("showName")) + u'*' + text(e + QStringLiteral("num"));
    }
    double unused = 0;
    CheckGameResult(p, role, SendGameRequest(p, QStringLiteral("serverType=vip&eventID=3")), unused,
                    QStringLiteral("VIP领奖[%1]").arg(gifts.join(QStringLiteral("，"))), true);
}

void DailyRun::claimHolidayQuests()
{
    const QString list = load(QStringLiteral("serverType=task&eventID=1"));
    struct Finished { int index; QString id; };
    // Finished quests (state 2) are copied out first, so the claims below no longer depend on what
    // slot 0 holds.
    std::vector<Finished> finished;
    for (int k = 0, n = ListLength(js(0), QStringLiteral("block.task.jieri")); k < n; ++k) {
        const QString e = QStringLiteral("block.task.jieri[%1].").arg(k);
        if (numberAt(e + QStringLiteral("state")) == 2)
            finished.push_back({k, text(e + QStringLiteral("taskID"))});
    }
    for (const Finished& quest : finished) {
        // The index is a position in the list text fetched above, so the two must be passed
        // together.
        const QString awards = DescribeQuestAwards(p, list, QStringLiteral("jieri"), quest.index);
        const QString answer = SendGameRequest(
            p, QStringLiteral("serverType=task&eventID=3&taskID=%1&taskType=4").arg(EncodeQueryValue(quest.id)));
        double unused = 0;
        CheckGameResult(p, role, answer, unused, QStringLiteral("完成元宝任务【%1】").arg(awards), true);
    }
}

}  // namespace

void CollectDailyRewards(Program& p, quint8 role)
{
    DailyRun run{p, role};
    run.drawLottery();
    run.openGiftBags();
    run.openLivenessChests();
    RoleRecord& r = p.role(role);
    // The ten seconds count from here, while the claims below are still to be sent.
    r.MailDue = p.clock->now() + 10 * OneSecond;
    run.claimWarAwards();
    run.claimVipGift();
    run.claimHolidayQuests();
    // Times are in days, so adding 1 gives the start of the next server day, and ten minutes are
    // put on top. The half-hour retry runs all steps again from the first.
    r.DailyDue = run.allDone ? r.ServerDayStart + 1 + 10 * OneMinute : p.clock->now() + 30 * OneMinute;
}
