/*
 * Talks to the game's tavern: reads the offer, recruits from it, and refreshes it with scrolls
 * until a wanted general is won. Answers are loaded into Js slot 0 and copied at once into a
 * TavernView, because the next request reuses that slot. RunRecruitment turns the role's settings
 * text into AutoRecruit calls, with marked small accounts going first when padding is on.
 * AutoRecruit relies on the scroll pack price that TavernStatus noted in the role record, and does
 * not log in by itself.
 */
#include "recruit/Tavern.h"

#include "recruit/TavernRules.h"

#include "economy/Shop.h"
#include "military/MilitaryAnswers.h"
#include "military/Roster.h"
#include "military/RosterRules.h"
#include "net/ActivityLog.h"
#include "net/GameRequests.h"
#include "net/Js.h"
#include "session/SessionKeeper.h"
#include "shell/Clock.h"
#include "shell/Dates.h"
#include "shell/Program.h"

#include <algorithm>
#include <vector>

namespace {

const QString ReadQuery = QStringLiteral("serverType=jiuguan&eventID=1");
// The read query plus an operation name; its answer has the same shape, so ReadTavernView handles
// both.
const QString RefreshQuery = QStringLiteral("serverType=jiuguan&eventID=1&operateName=jiuguan");
const QString RecruitLabel = QStringLiteral("自动刷将");

// One tavern answer, read whole before anything is sent: recruiting waits, and a wait may let
// another operation load the slot.
struct TavernView {
    bool ok = false;   // the game answered with its tavern
    qint32 scrolls = 0;
    qint32 yuanbao = 0;
    qint32 level = 0;
    int maxHave = 0;
    int nowHave = 0;
    double nextRefreshMs = 0;
    std::vector<TavernOffer> offers;
};

qint32 Int32(Js& js, const QString& path) { return ClampedInteger<qint32>(JsNumber(OptionalValue(js, path))); }

// Without a "block" object the view stays at its defaults: ok is false and there are no offers.
TavernView ReadTavernView(Js& js)
{
    TavernView v;
    v.ok = js.GetJs(QStringLiteral("block")).isObject();
    if (!v.ok)
        return v;
    v.scrolls = Int32(js, QStringLiteral("block.daojuNum"));
    v.yuanbao = Int32(js, QStringLiteral("yuanbao"));
    v.level = Int32(js, QStringLiteral("block.jiuguanLevel"));
    v.maxHave = Int32(js, QStringLiteral("block.maxHaveCount"));
    v.nowHave = Int32(js, QStringLiteral("block.nowHaveCount"));
    v.nextRefreshMs = JsNumber(OptionalValue(js, QStringLiteral("block.nextRefshTime")));
    for (int i = 0, n = ListLength(js, QStringLiteral("block.wj")); i < n; ++i) {
        const QString at = QStringLiteral("block.wj[%1].").arg(i);
        auto text = [&](const QString& member) { return JsText(OptionalValue(js, at + member)); };
        TavernOffer o;
        o.id = text(QStringLiteral("id"));
        o.name = text(QStringLiteral("name"));
        o.arm = text(QStringLiteral("arm"));
        o.quality = QualityRank(text(QStringLiteral("qualification")), text(QStringLiteral("offStar")));
        o.recruited = JsNumber(OptionalValue(js, at + QStringLiteral("jiuguanOfficerClient.isZhaomu"))) != 0;
        o.shopType = text(QStringLiteral("jiuguanOfficerClient.daojuClient.shopType"));
        o.goodsIndex = text(QStringLiteral("jiuguanOfficerClient.daojuClient.goodsIndex"));
        v.offers.push_back(o);
    }
    return v;
}

// Overwrites Js slot 0. Callers that may have to log a refusal ask for the raw answer through
// `answerOut`.
TavernView LoadTavern(Program& p, const QString& query, QString* answerOut = nullptr)
{
    Js& js = p.JsSlots[0];
    const QString answer = SendGameRequest(p, query);
    js.SetJs(answer);
    if (answerOut)
        *answerOut = answer;
    return ReadTavernView(js);
}

// A tavern request the game refused: its message goes to the log.
void LogRefusal(Program& p, quint8 role, const QString& answer, const QString& label)
{
    double unused = 0;
    CheckGameResult(p, role, answer, unused, label + RecruitLabel, true);
}

// The game gives the wait in milliseconds while the clock counts in days: 3,600,000 ms adds 1/24.
// The two extra seconds put the noted time just after the game's own.
void NoteNextFreeRefresh(Program& p, quint8 role, const TavernView& v)
{
    p.role(role).nextFreeTavernRefresh = p.clock->now() + v.nextRefreshMs / MsPerDay + 2 * OneSecond;
}

bool Recruit(Program& p, quint8 role, const QString& query, const QString& label)
{
    double unused = 0;
    return CheckGameResult(p, role, SendGameRequest(p, query), unused, label, true);
}

// `best` is carried in and out, so AutoRecruit can pass the same variable for each refresh and
// keep the maximum. It rises for offers below `wanted` and for refused ones too, whereas the
// returned text names only generals the game granted. An empty text therefore means "keep
// refreshing", even if `best` is high.
QString RecruitWanted(Program& p, quint8 role, const std::vector<TavernOffer>& offers, int wanted, int& best)
{
    QString found;
    for (const TavernOffer& o : offers) {
        if (o.recruited)
            continue;
        if (best == 0 || best < o.quality)
            best = o.quality;
        // A quality off the scale (0) is never wanted.
        if (o.quality == 0 || o.quality < wanted)
            continue;
        if (!Recruit(p, role, RecruitQuery(o), RecruitLabel))
            continue;   // refused: the general stays in the tavern, and is not reported
        if (found.isEmpty())
            found = QStringLiteral("刷到武将：");
        found += o.name + u'[' + QualityLabel(o.quality) + QStringLiteral("]；");
    }
    return found;
}

QString ProgressLine(const QString& label, int count, int best)
{
    return label + QStringLiteral("自动刷将：第") + QString::number(count) + QStringLiteral("次刷将，最高武将资质：")
           + QualityLabel(best);
}

}  // namespace

void TavernStatus(Program& p, quint8 role)
{
    EnsureLogin(p, role);
    RoleRecord& r = p.role(role);
    const TavernView v = LoadTavern(p, ReadQuery);
    // The record keeps 16-bit numbers, so larger values are capped at 32767.
    r.recruitScrolls = static_cast<qint16>(std::clamp(v.scrolls, 0, 32767));
    r.tavernYuanbao = v.yuanbao;
    r.tavernLevel = static_cast<qint16>(std::clamp(v.level, 0, 32767));

    Js& js = p.JsSlots[0];
    // Replaces the tavern answer in slot 0 with the shop's, so ScanTavern cannot be used on the
    // slot afterwards without loading the tavern again.
    js.SetJs(SendGameRequest(p, QStringLiteral("serverType=shop&eventID=1")));
    const QString first = QStringLiteral("block.shop[0][0].");
    // The price counts only if the shop's first goods really are scrolls in a bundle of 300.
    // Otherwise it is stored as 0, which the budget and purchase rules take as "no large pack".
    const bool largePack = JsText(OptionalValue(js, first + QStringLiteral("name"))) == ScrollName
                           && JsNumber(OptionalValue(js, first + QStringLiteral("bindNum"))) == ScrollPackLarge;
    r.scrollPackPrice = largePack ? static_cast<qint16>(std::clamp(Int32(js, first + QStringLiteral("num")), 0, 32767)) : 0;

    const RecruitBudget budget = TavernBudget(r.recruitScrolls, r.tavernYuanbao, r.scrollPackPrice);
    r.recruitmentsPossible = budget.possible;
    r.scrollPurchaseCells = budget.cells;
}

// Sends no read request of its own; if slot 0 holds no tavern, nothing is recruited and `best` is
// unchanged.
QString ScanTavern(Program& p, quint8 role, int wanted, int& best)
{
    return RecruitWanted(p, role, ReadTavernView(p.JsSlots[0]).offers, wanted, best);
}

int AutoRecruit(Program& p, quint8 role, int wanted, int remaining, bool buy, const QString& label)
{
    RoleRecord& r = p.role(role);
    QString answer;
    TavernView view = LoadTavern(p, ReadQuery, &answer);
    // A refused first read returns 0 and leaves the noted free refresh as it was.
    if (!view.ok) {
        LogRefusal(p, role, answer, label);
        return 0;
    }
    r.yuanbao = view.yuanbao;
    int best = 0;
    QString found = RecruitWanted(p, role, view.offers, wanted, best);
    // Count 0 stands for the offer that was already there, before any scroll was used.
    WriteLog(p, role, ProgressLine(label, 0, best));

    int count = 0;
    // Each pass sends one refresh or stops, so `remaining` bounds the loop.
    while (found.isEmpty() && remaining > 0) {
        if (view.scrolls <= 0) {
            if (!buy)
                break;
            // The outcome of the purchase is not looked at here; reading the tavern again shows
            // how many scrolls and yuanbao there really are.
            if (const auto purchase = ChooseScrollPurchase(r.scrollPackPrice, r.yuanbao, remaining))
                BuyShopItem(p, role, purchase->shop, ScrollName, purchase->units, purchase->count);
            const TavernView reread = LoadTavern(p, ReadQuery, &answer);
            if (!reread.ok) {
                LogRefusal(p, role, answer, label);
                break;
            }
            view = reread;
            r.yuanbao = view.yuanbao;
            // Gives up only when there is neither a scroll nor the price of a single one.
            // Otherwise the refresh is tried and the game's answer decides.
            if (view.scrolls <= 0 && view.yuanbao < SingleScrollPrice)
                break;
        }
        const TavernView refreshed = LoadTavern(p, RefreshQuery, &answer);
        if (!refreshed.ok) {   // no scroll after all, or the game said no: nothing was used
            LogRefusal(p, role, answer, label);
            break;
        }
        // `view` is replaced only by accepted answers, so after a refusal it still holds valid
        // data for NoteNextFreeRefresh below.
        view = refreshed;
        ++count;
        found = RecruitWanted(p, role, view.offers, wanted, best);
        WriteLog(p, role, ProgressLine(label, count, best));
        --remaining;
    }
    NoteNextFreeRefresh(p, role, view);
    const QString used = QStringLiteral("本次刷将共使用招贤： ") + QString::number(count) + QStringLiteral(" 个");
    WriteLog(p, role, found.isEmpty() ? label + QStringLiteral("未刷到武将，") + used : found + QStringLiteral("     ") + used);
    return best;
}

bool RecruitByArm(Program& p, quint8 role, const QString& arms, int limit)
{
    QString answer;
    const TavernView view = LoadTavern(p, ReadQuery, &answer);
    if (!view.ok) {
        LogRefusal(p, role, answer, QString());
        return false;
    }
    NoteNextFreeRefresh(p, role, view);
    const int cap = limit != 0 ? limit : view.maxHave;
    int have = view.nowHave;
    // Tested before the loop, so a roster already at the cap sends no recruit request. With a
    // limit of 20 and 19 generals, one accepted recruit ends the loop.
    bool full = have >= cap;
    bool recruited = false;
    for (const TavernOffer& o : view.offers) {
        if (full)
            break;
        // An empty arm must be excluded explicitly, because contains() is true for an empty
        // string.
        if (o.recruited || o.arm.isEmpty() || !arms.contains(o.arm))
            continue;
        // The plain form: recruiting for the troops never spends the items of high qualities.
        TavernOffer plain = o;
        plain.quality = 0;
        if (!Recruit(p, role, RecruitQuery(plain), QStringLiteral("招募武将[") + o.name + u']'))
            continue;
        recruited = true;
        full = ++have >= cap;
    }
    // The roster is fetched again only if it changed.
    if (recruited)
        GetWjList(p, role);
    return full;
}

void RunRecruitment(Program& p, quint8 role)
{
    const auto s = ParseRecruitSettings(p.role(role).RecruitState);
    if (!s)
        return;
    if (!s->padding) {
        AutoRecruit(p, role, s->wanted, s->maxRefreshes, s->buy, QString());
        // A free-refresh check must not set this time, since it would make the day's slot look as
        // if it had already run.
        if (s->timedSlot)
            p.role(role).lastRecruitmentRun = p.clock->now();
        return;
    }
    // The slot counts as run however the padding ends, so that it does not start again at every
    // visit of the role while it lasts.
    const QString marks = p.role(role).AutoShuaJiangLitleStr;
    for (int k = 1; k <= p.RoleCount && k < static_cast<int>(p.Roles.size()); ++k) {
        if (k > marks.size() || marks.at(k - 1) != u'1')
            continue;
        const auto small = static_cast<quint8>(k);
        // Logs the small account in and fills the recruitmentsPossible and pack price used next.
        TavernStatus(p, small);
        // Buying is off, so the account stops when its own scrolls run out, although the limit
        // passed also counts what its yuanbao could buy. It recruits generals of padStart or
        // better for itself.
        const int seen = AutoRecruit(p, small, s->padStart, p.role(small).recruitmentsPossible, false,
                                     QStringLiteral("[小号垫招]"));
        // The stop quality is tested first, as a draw that reaches it usually reaches the start
        // quality too. With start 4 and stop 8, a best of 9 ends the run, 6 lets the role recruit,
        // and 3 moves on to the next account.
        if (seen >= s->padStop)
            break;   // a small account drew the general the padding was for
        if (seen >= s->padStart) {
            // The small account was logged in last, so the role's own session is ensured before it
            // recruits.
            EnsureLogin(p, role);
            AutoRecruit(p, role, s->wanted, s->maxRefreshes, s->buy, QString());
            break;
        }
    }
    p.role(role).lastRecruitmentRun = p.clock->now();
}
