#include "recruit/Tavern.h"

#include "economy/Shop.h"
#include "ground/Clock.h"
#include "ground/Dates.h"
#include "military/MilitaryAnswers.h"
#include "military/Roster.h"
#include "military/RosterRules.h"
#include "net/Js.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "recruit/TavernRules.h"
#include "session/GameRequests.h"
#include "session/SessionKeeper.h"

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

// A free refresh the game puts at 0 (or before) is not "now" at every later look.
constexpr double LeastRefreshWaitMs = 60'000;

void NoteNextFreeRefresh(Program& p, quint8 role, const TavernView& v)
{
    p.role(role).nextFreeTavernRefresh = p.clock->now() + std::max(v.nextRefreshMs, LeastRefreshWaitMs) / MsPerDay + 2 * OneSecond;
}

bool Recruit(Program& p, quint8 role, const QString& query, const QString& label)
{
    double unused = 0;
    return CheckGameResult(p, role, SendGameRequest(p, query), unused, label, true);
}

// What one look at the offer brought: the generals recruited, and whether a wanted one was on
// offer at all (recruited or refused, e.g. for a full roster: refreshing would send it away).
struct Haul {
    QString found;   // "刷到武将：name[quality]；…", the recruited ones
    bool wantedOffered = false;
};

Haul RecruitWanted(Program& p, quint8 role, const std::vector<TavernOffer>& offers, int wanted, int& best)
{
    Haul haul;
    for (const TavernOffer& o : offers) {
        if (o.recruited)
            continue;
        if (best == 0 || best < o.quality)
            best = o.quality;
        // A quality off the scale (0) is never wanted.
        if (o.quality == 0 || o.quality < wanted)
            continue;
        haul.wantedOffered = true;
        if (!Recruit(p, role, RecruitQuery(o), RecruitLabel))
            continue;   // refused: the game's reason is logged, and the general stays in the tavern
        if (haul.found.isEmpty())
            haul.found = QStringLiteral("刷到武将：");
        haul.found += o.name + u'[' + QualityLabel(o.quality) + QStringLiteral("]；");
    }
    return haul;
}

bool RosterFull(const TavernView& v) { return v.maxHave > 0 && v.nowHave >= v.maxHave; }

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

QString ScanTavern(Program& p, quint8 role, int wanted, int& best)
{
    return RecruitWanted(p, role, ReadTavernView(p.JsSlots[0]).offers, wanted, best).found;
}

int AutoRecruit(Program& p, quint8 role, int wanted, int remaining, bool buy, const QString& label)
{
    RoleRecord& r = p.role(role);
    QString answer;
    TavernView view = LoadTavern(p, ReadQuery, &answer);
    if (!view.ok) {
        LogRefusal(p, role, answer, label);
        return 0;
    }
    r.yuanbao = view.yuanbao;
    int best = 0;
    Haul haul = RecruitWanted(p, role, view.offers, wanted, best);
    WriteLog(p, role, ProgressLine(label, 0, best));

    int count = 0;
    bool full = false;
    // Each pass sends one refresh or stops, so `remaining` bounds the loop. A wanted general on
    // offer ends it, recruited or not.
    while (!haul.wantedOffered && remaining > 0) {
        // A full roster takes no general: no scroll is spent, none bought, to refresh for one.
        if ((full = RosterFull(view)))
            break;
        if (view.scrolls <= 0) {
            if (!buy)
                break;
            if (const auto purchase = ChooseScrollPurchase(r.scrollPackPrice, r.yuanbao, remaining))
                BuyShopItem(p, role, purchase->shop, ScrollName, purchase->units, purchase->count);
            const TavernView reread = LoadTavern(p, ReadQuery, &answer);
            if (!reread.ok) {
                LogRefusal(p, role, answer, label);
                break;
            }
            view = reread;
            r.yuanbao = view.yuanbao;
            if (view.scrolls <= 0 && view.yuanbao < SingleScrollPrice)
                break;
        }
        const TavernView refreshed = LoadTavern(p, RefreshQuery, &answer);
        if (!refreshed.ok) {   // no scroll after all, or the game said no: nothing was used
            LogRefusal(p, role, answer, label);
            break;
        }
        view = refreshed;
        ++count;
        haul = RecruitWanted(p, role, view.offers, wanted, best);
        WriteLog(p, role, ProgressLine(label, count, best));
        --remaining;
    }
    NoteNextFreeRefresh(p, role, view);
    const QString used = QStringLiteral("本次刷将共使用招贤： ") + QString::number(count) + QStringLiteral(" 个");
    if (!haul.found.isEmpty())
        WriteLog(p, role, haul.found + QStringLiteral("     ") + used);
    else if (haul.wantedOffered)
        WriteLog(p, role, label + QStringLiteral("刷到的武将未能招募，停止刷将，") + used);
    else if (full)
        WriteLog(p, role, label + QStringLiteral("武将数量已达上限，停止刷将，") + used);
    else
        WriteLog(p, role, label + QStringLiteral("未刷到武将，") + used);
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
        // The live session may be a padding account's, from this role's run a moment ago.
        EnsureLogin(p, role);
        AutoRecruit(p, role, s->wanted, s->maxRefreshes, s->buy, QString());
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
        if (k == role) {   // padding with its own scrolls would spend what the run is for
            WriteLog(p, role, QStringLiteral("[小号垫招]不能用本帐号垫招，跳过"));
            continue;
        }
        const auto small = static_cast<quint8>(k);
        TavernStatus(p, small);
        const int seen = AutoRecruit(p, small, s->padStart, p.role(small).recruitmentsPossible, false,
                                     QStringLiteral("[小号垫招]"));
        if (seen >= s->padStop)
            break;   // a small account drew the general the padding was for
        if (seen >= s->padStart) {
            EnsureLogin(p, role);
            AutoRecruit(p, role, s->wanted, s->maxRefreshes, s->buy, QString());
            break;
        }
    }
    p.role(role).lastRecruitmentRun = p.clock->now();
}
