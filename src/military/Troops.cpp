#include "military/Troops.h"

#include "economy/Backpack.h"
#include "ground/GameError.h"
#include "military/MilitaryAnswers.h"
#include "military/QueueRules.h"
#include "military/RosterRules.h"
#include "military/TroopRules.h"
#include "net/Js.h"
#include "net/UrlEncoding.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "session/GameRequests.h"

#include <algorithm>
#include <array>

namespace {

constexpr int MaxConscriptionOrders = 50;   // orders used for one need, at most

// One soldier kind as the barracks or a general's answer lists it.
struct KindEntry {
    int soldierId = 0;
    qint32 free = 0;    // trained, unassigned
    qint32 cost = 0;    // copper to train one recruit
};
using KindTable = std::array<std::array<KindEntry, TierCount>, ArmCount>;

// "block.bing[a][t]" for every arm and tier the answer lists.
KindTable ReadKinds(Js& js)
{
    // Zeros remain where the answer lists fewer arms or tiers, which later reads as no free
    // soldiers and no cost. The place in the answer, not soldierID, decides the arm and tier.
    KindTable table{};
    for (int a = 0, arms = std::min(ListLength(js, QStringLiteral("block.bing")), ArmCount); a < arms; ++a) {
        const QString arm = QStringLiteral("block.bing[%1]").arg(a);
        for (int t = 0, tiers = std::min(ListLength(js, arm), TierCount); t < tiers; ++t) {
            const QString kind = arm + QStringLiteral("[%1]").arg(t);
            auto number = [&](const char* member) { return JsNumber(js.GetJs(kind + QLatin1String(member))); };
            table[a][t] = {static_cast<int>(number(".soldierID")), ClampedInteger<qint32>(number(".freeCount")),
                           ClampedInteger<qint32>(number(".xunlianNeedMoney"))};
        }
    }
    return table;
}

// The entry of a soldier id 1..20; a dummy for anything else.
KindEntry& Kind(KindTable& table, int soldierId)
{
    // Cleared on each unknown id, so amounts booked on the dummy do not add up across calls.
    static KindEntry unknown;
    if (soldierId < 1 || soldierId > ArmCount * TierCount) {
        unknown = {};
        return unknown;
    }
    // Undoes SoldierId: id 10 gives arm 9 / 4 = 2 and tier index 9 % 4 = 1, the second tier.
    return table[(soldierId - 1) / TierCount][(soldierId - 1) % TierCount];
}

struct Barracks {
    qint32 recruits = 0;   // new recruits, not trained yet
    qint32 held = 0;       // soldiers the barracks holds
    qint32 room = 0;       // soldiers it can hold
    qint32 money = 0;
    KindTable kinds{};
};

Barracks ReadBarracks(Program& p)
{
    Js& js = p.JsSlots[1];
    js.SetJs(SendGameRequest(p, QStringLiteral("serverType=junying&eventID=1&tileID=10&bingzhongID=1&clientType=1")));
    auto number = [&js](const char* path) { return ClampedInteger<qint32>(JsNumber(OptionalValue(js, QLatin1String(path)))); };
    return {number("block.newSoldierCount"), number("block.nowSoldierCount"), number("block.newSoldierTotal"),
            number("money"), ReadKinds(js)};
}

// Uses conscription orders until `recruits` reaches `wanted`, the orders run out, or one
// brings nothing.
void RecruitUpTo(Program& p, quint8 role, qint32& recruits, qint32 wanted)
{
    const QString orders = p.role(role).AutoZhengBingLin;
    for (int used = 0; !orders.isEmpty() && recruits < wanted && used < MaxConscriptionOrders; ++used) {
        if (!UseFirstItemOf(p, role, orders))
            return;
        const qint32 before = recruits;
        // The gain is taken from a fresh barracks read, not from the item's answer. Without a gain
        // the loop stops, so that further orders are not wasted.
        recruits = ReadBarracks(p).recruits;
        if (recruits <= before)
            return;
    }
}

// What a general holds in one slot. The defaults stand for a slot listed as null or not at all,
// and still give SendSlot an old kind to name.
struct TroopSlot {
    int soldierId = 1;
    qint32 count = 0;
};

struct GeneralTroops {
    QString status;
    QString name;
    int armDigit = 0;
    qint32 capacity = 0;
    std::array<TroopSlot, TroopSlotCount> slots{};
    KindTable kinds{};
};

GeneralTroops ReadGeneralTroops(Program& p, const QString& officerId)
{
    Js& js = p.JsSlots[0];
    js.SetJs(SendGameRequest(p, QStringLiteral("serverType=junshi&eventID=1&officerID=") + EncodeQueryValue(officerId)
                                    + QStringLiteral("&junshiID=2")));
    GeneralTroops g;
    if (!OptionalValue(js, QStringLiteral("block.wj")).isObject())
        return g;   // not a general (any more): skipped like a busy one
    g.status = JsText(js.GetJs(QStringLiteral("block.wj.status")));
    g.name = JsText(js.GetJs(QStringLiteral("block.wj.name")));
    g.armDigit = ArmDigit(JsText(js.GetJs(QStringLiteral("block.wj.arm"))));
    g.capacity = ClampedInteger<qint32>(JsNumber(js.GetJs(QStringLiteral("block.wj.maxPeibing"))));
    for (int s = 0, listed = ListLength(js, QStringLiteral("block.peibing")); s < TroopSlotCount && s < listed; ++s) {
        const QString slot = QStringLiteral("block.peibing[%1]").arg(s);
        const QJsonValue held = js.GetJs(slot);
        if (held.isNull() || held.isUndefined())
            continue;
        g.slots[s] = {static_cast<int>(JsNumber(js.GetJs(slot + QStringLiteral(".soldierID")))),
                      ClampedInteger<qint32>(JsNumber(js.GetJs(slot + QStringLiteral(".count"))))};
    }
    g.kinds = ReadKinds(js);
    return g;
}

// Sets one slot; the label names the troop text's wish even when fewer soldiers are sent.
bool SendSlot(Program& p, quint8 role, const QString& officerId, const QString& name, int slot, const TroopSlot& from,
              int soldierId, qint32 num, qint32 wished)
{
    // The encoded id is appended, not put through arg(): its "%2B" would be taken for a marker.
    const QString answer = SendGameRequest(
        p, QStringLiteral("serverType=junshi&eventID=5&junshiID=2&officerID=") + EncodeQueryValue(officerId)
               + QStringLiteral("&armID=%1&oldSoldierID=%2&soldierID=%3&num=%4").arg(slot).arg(from.soldierId).arg(soldierId).arg(num));
    double unused = 0;
    const QString label = QStringLiteral("配兵[第%1队，").arg(slot + 1) + name + u'，' + SoldierKindName(soldierId) + u'*'
                          + QString::number(wished) + u']';
    return CheckGameResult(p, role, answer, unused, label, true);
}

struct Wish {
    int soldierId = 0;   // 0: the count is all that matters (nothing wanted)
    qint32 count = 0;
};

// Gives one idle general its slots. False when a slot cannot get any soldier.
bool AllocateGeneral(Program& p, quint8 role, const QString& officerId, GeneralTroops g, const QString& troopText,
                     qint32& recruits)
{
    RoleRecord& r = p.role(role);
    const auto wishes = SlotWishes(ParsePbText(troopText, g.armDigit, g.capacity));
    std::array<Wish, TroopSlotCount> want{};
    for (int s = 0; s < TroopSlotCount; ++s) {
        const SlotWish& w = wishes[s];
        const int tiers = w.arm < 0 ? 0 : GetBingLevel(p, role, w.arm);
        if (w.count > 0 && tiers == 0) {
            WriteLog(p, role, QStringLiteral("配兵错误，官府等级不足，兵种未解锁[第%1队，").arg(s + 1) + g.name + u']');
            return false;
        }
        // Nothing wanted: an emptied slot keeps its kind.
        want[s] = {w.count > 0 ? SoldierId(w.arm, tiers) : g.slots[s].soldierId, w.count};
    }

    // Shrink first: what comes back to the free pool may fill the other slots. A slot that
    // changes kind is filled anew below (the game gives its soldiers back then).
    for (int s = 0; s < TroopSlotCount; ++s) {
        TroopSlot& held = g.slots[s];
        if (want[s].count >= held.count || (want[s].count > 0 && want[s].soldierId != held.soldierId))
            continue;
        if (!SendSlot(p, role, officerId, g.name, s, held, want[s].soldierId, want[s].count, want[s].count))
            throw GameError(ErrTroops, QStringLiteral("配兵错误"));
        Kind(g.kinds, held.soldierId).free += held.count - want[s].count;
        held = {want[s].soldierId, want[s].count};
    }

    for (int s = 0; s < TroopSlotCount; ++s) {
        TroopSlot& held = g.slots[s];
        const Wish& w = want[s];
        if (!((held.soldierId != w.soldierId && w.count != 0) || held.count != w.count))
            continue;
        KindEntry& kind = Kind(g.kinds, w.soldierId);
        // Soldiers of another kind do not count: the game takes them back and fills the slot
        // from the free soldiers and recruits of the new kind.
        const bool sameKind = held.soldierId == w.soldierId;
        const qint32 kept = sameKind ? held.count : 0;
        const qint32 missing = w.count - kept;
        const qint32 fromPool = std::clamp(kind.free, 0, missing);
        const qint32 need = missing - fromPool;
        qint32 trained = need;
        if (kind.cost > 0 && static_cast<qint64>(r.money) < static_cast<qint64>(need) * kind.cost)
            trained = std::max(0, r.money / kind.cost);
        RecruitUpTo(p, role, recruits, trained);
        trained = std::clamp(trained, 0, std::max(0, recruits));
        const qint32 num = trained + kept + fromPool;
        if (num <= 0) {
            WriteLog(p, role, QStringLiteral("配兵错误，铜币不足，或新兵不足"));
            return false;
        }
        if (!SendSlot(p, role, officerId, g.name, s, held, w.soldierId, num, w.count))
            throw GameError(ErrTroops, QStringLiteral("配兵错误，网络连接错误"));
        r.money -= trained * kind.cost;
        recruits -= trained;
        kind.free -= fromPool;
        if (!sameKind)
            Kind(g.kinds, held.soldierId).free += held.count;
        held = {w.soldierId, num};
    }
    return true;
}

}  // namespace

int GetBingLevel(const Program& p, quint8 role, int armDigit)
{
    return UnlockedTiers(p.Roles[role].buildings[0].level, armDigit);
}

bool SetPeiBing(Program& p, quint8 role, const QString& definition)
{
    RoleRecord& r = p.role(role);
    QStringList ids = SplitIdList(DefinitionField(definition, QueueField::OfficerIds));
    if (ids.isEmpty())
        for (int i = 0; i < r.generalCount && static_cast<size_t>(i) < r.generals.size(); ++i)
            ids << r.generals[static_cast<size_t>(i)].id;
    const QString troopText = DefinitionField(definition, QueueField::TroopText);

    const Barracks barracks = ReadBarracks(p);
    qint32 recruits = barracks.recruits;
    r.money = barracks.money;
    for (const QString& id : ids) {
        GeneralTroops g = ReadGeneralTroops(p, id);
        if (g.status != IdleStatus)
            continue;
        // The first general that fails ends the run; those before it keep what they were given.
        if (!AllocateGeneral(p, role, id, std::move(g), troopText, recruits))
            return false;
    }
    return true;
}

bool TrainBing(Program& p, quint8 role, int arm, qint32 need)
{
    Barracks b = ReadBarracks(p);
    const int tiers = GetBingLevel(p, role, arm - 1);
    // Also catches an arm outside 1..5, for which UnlockedTiers gives 0, before it is used as an
    // index.
    if (tiers == 0)
        return true;
    const KindEntry kind = b.kinds[arm - 1][tiers - 1];
    if (kind.free >= need)
        return true;
    // Worked through: need 500 with 100 free makes 400; 350 recruits, 200 places left and 1500
    // copper at cost 10 cut that to 350, 200 and 150. The order for 150 still goes out, but `full`
    // is false and so is the result.
    qint32 n = need - kind.free;
    bool full = true;
    RecruitUpTo(p, role, b.recruits, n);
    if (b.recruits < n) {
        n = std::max(0, b.recruits);
        full = false;
    }
    if (b.room - b.held < n) {
        n = std::max(0, b.room - b.held);
        full = false;
    }
    if (kind.cost > 0 && static_cast<qint64>(b.money) < static_cast<qint64>(kind.cost) * n) {
        n = std::max(0, b.money / kind.cost);   // never more than the copper pays
        full = false;
    }
    if (n == 0)
        return full;
    // Id 0 is what a kind has that the answer did not list; the id is then worked out from arm and
    // tier.
    const int soldierId = kind.soldierId != 0 ? kind.soldierId : SoldierId(arm - 1, tiers);
    const QString answer = SendGameRequest(
        p, QStringLiteral("serverType=junying&eventID=4&tileID=10&soldierID=%1&clientType=1&num=%2").arg(soldierId).arg(n));
    double unused = 0;
    // CheckGameResult stands first so that it also runs for a reduced order.
    return CheckGameResult(p, role, answer, unused, QString(), true) && full;
}
