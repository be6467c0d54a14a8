/*
 * Asks the game for the city's building list, copies it into the role's record and keeps
 * constructions running from there. RefreshBuildings has to come first: it recounts
 * ConstructionCount, fills the slot table and sets BuildDue, and CanBuildNow and BuildNext decide
 * from those values. BuildDue says when to look again, and ResourceWaitUntil holds new
 * constructions back after a refusal for lack of resources. BuildNext starts a construction, then
 * calls itself while CanBuildNow finds room. The reader JsSlots[0] is shared, so values are copied
 * out before the next request.
 */
#include "economy/Buildings.h"

#include "economy/Backpack.h"
#include "economy/BuildingRules.h"
#include "economy/Judged.h"
#include "economy/Shop.h"
#include "ground/Clock.h"
#include "ground/Dates.h"
#include "ground/Wait.h"
#include "net/Js.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "session/GameRequests.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int OfficeKind = 1;
constexpr int StorehouseKind = 5;
constexpr int TavernKind = 6;
constexpr int SmithyKind = 10;
constexpr int NoAwardId = 5;
constexpr int QueueItemPrestige = 110;
constexpr qint64 ItemSeconds = 600;   // one 南海玄晶 takes ten minutes off
const QString QueueItem = QStringLiteral("鲁班手札");

double Seconds(double n) { return n * OneSecond; }

// The names of the `Luban` list, without its leading purchase flag.
QString QueueItemNames(const RoleRecord& r) { return r.Luban.mid(1); }

// The city list answer as the program uses it.
struct ListedBuilding {
    quint8 kind = 0, tile = 0, state = 0, level = 0;
    double leftMs = 0;
};
struct CityList {
    qint32 prosperity = 0, money = 0, ore = 0, food = 0, wood = 0, yuanbao = 0;
    qint16 vipLevel = 0;
    int receiveId = NoAwardId;
    std::vector<ListedBuilding> buildings;   // up to the smithy, at most BuildingSlotCount
    bool endsWithSmithy = false;
};

// The list is sorted by kind and normally ends with the smithy; a city without one ends where
// the list ends.
CityList ReadCityList(Js& js, const QString& answer)
{
    js.SetJs(answer);
    auto number = [&js](const QString& path) { return JsNumber(js.GetJs(path)); };
    CityList city;
    city.prosperity = ClampedInteger<qint32>(number(QStringLiteral("nowPalmy")));
    city.money = ClampedInteger<qint32>(number(QStringLiteral("money")));
    city.ore = ClampedInteger<qint32>(number(QStringLiteral("ore")));
    city.food = ClampedInteger<qint32>(number(QStringLiteral("food")));
    city.wood = ClampedInteger<qint32>(number(QStringLiteral("wood")));
    city.yuanbao = ClampedInteger<qint32>(number(QStringLiteral("yuanbao")));
    city.vipLevel = ClampedInteger<qint16>(number(QStringLiteral("vipLevel")));
    city.receiveId = ClampedInteger<quint8>(number(QStringLiteral("receiveId")));
    const int listed = std::min(js.GetJsLength(QStringLiteral("block")), BuildingSlotCount);
    for (int i = 0; i < listed && !city.endsWithSmithy; ++i) {
        const QString e = QStringLiteral("block[%1]").arg(i);
        ListedBuilding b;
        b.kind = ClampedInteger<quint8>(number(e + QStringLiteral(".buildID")));
        b.tile = ClampedInteger<quint8>(number(e + QStringLiteral(".tileID")));
        b.state = ClampedInteger<quint8>(number(e + QStringLiteral(".buildState")));
        b.level = ClampedInteger<quint8>(number(e + QStringLiteral(".buildLv")));
        b.leftMs = number(e + QStringLiteral(".leftTime"));
        city.buildings.push_back(b);
        city.endsWithSmithy = b.kind == SmithyKind;
    }
    return city;
}

// One busy slot of the list: decides when to look at it again, and speeds it up when the
// settings and the items owned allow. Returns true after a successful speed-up.
bool TendBusySlot(Program& p, quint8 role, int i, double leftMs, int maxItems)
{
    RoleRecord& r = p.role(role);
    BuildingSlot& slot = r.buildings[static_cast<size_t>(i)];
    const double now = p.clock->now();
    const qint64 remaining = std::llround(leftMs / 1000);
    ++r.ConstructionCount;
    const int mode = SpeedUpMode(r);
    bool spedUp = false;
    if (mode == 0) {
        slot.doneAt = now + Seconds(remaining + 2);
    } else {
        const qint64 partial = remaining % ItemSeconds;
        Js& offer = p.JsSlots[1];
        offer.SetJs(SendGameRequest(
            p, QStringLiteral("serverType=build&eventID=13&tileID=%1&buildingID=%2").arg(slot.tile).arg(slot.kind)));
        const qint64 owned = static_cast<qint64>(JsNumber(offer.GetJs(QStringLiteral("block.daojuNum"))));
        const qint64 usable = std::min<qint64>(maxItems, owned);
        // A started block of ten minutes costs a whole item: 1500 s left is two full blocks and
        // 300 s, so 3 items are needed.
        const qint64 needed = remaining / ItemSeconds + (partial > 0 ? 1 : 0);
        if (usable < needed) {
            // Too few items: come back when the time left has shrunk to what they cover. With 1500
            // s left and 2 usable items that is 302 s from now, when 1198 s remain and 2 items are
            // enough. With no items it is simply the end of the work.
            slot.doneAt = now + Seconds(remaining - ItemSeconds * usable + 2);
        } else if (SpeedUpWanted(mode, remaining)) {
            const QString answer = SendGameRequest(
                p, QStringLiteral("serverType=build&eventID=9&tileID=%1&buildingID=%2&jiasuID=0").arg(slot.tile).arg(slot.kind));
            const QString label = QStringLiteral("使用%1个南海玄晶加速建筑[%2]").arg(needed).arg(BuildingKindName(slot.kind));
            if (JudgeWithOwnLine(p, role, answer, label, label + QStringLiteral("成功"))) {
                slot.doneAt = now + Seconds(2);
                // The list was read before the speed-up, so the record is brought up to date by
                // hand: the slot is idle, one level higher and no longer counted as a
                // construction.
                slot.state = 0;
                --r.ConstructionCount;
                ++slot.level;
                spedUp = true;
            } else {
                // Refused: look again when it is done, or in ten minutes at the latest.
                slot.doneAt = now + Seconds(std::min(remaining, ItemSeconds) + 2);
            }
        } else {
            // Enough items, but not wanted yet: wait until the partial block has run out, since
            // from then on one item less is needed. 1500 s left gives a wait of 302 s, and then 2
            // items do instead of 3.
            slot.doneAt = now + Seconds(partial + 2);
        }
    }
    // BuildDue ends up as the earliest look a busy slot asks for; 0 counts as not set, not as the
    // earliest time.
    if (r.BuildDue == 0 || r.BuildDue > slot.doneAt)
        r.BuildDue = slot.doneAt;
    return spedUp;
}

// The due time that CheckGameResult may change goes into a throwaway variable, so a refused award
// can't move BuildDue.
void ClaimOnlineAward(Program& p, quint8 role, int receiveId)
{
    const QString answer = SendGameRequest(p, QStringLiteral("serverType=player&eventID=6&awardId=%1").arg(receiveId));
    double unused = 0;
    CheckGameResult(p, role, answer, unused, QStringLiteral("在线奖励"), true);
}

}  // namespace

void RefreshBuildEffects(Program& p, quint8 role)
{
    Js& js = p.JsSlots[0];
    js.SetJs(SendGameRequest(p, QStringLiteral("serverType=build&eventID=14")));
    QString effects;
    for (int k = 0, n = js.GetJsLength(QStringLiteral("block")); k < n; ++k)
        effects += u',' + JsText(js.GetJs(QStringLiteral("block[%1].name").arg(k)));
    p.role(role).BuildEffects = effects;
}

void RefreshBuildings(Program& p, quint8 role)
{
    RoleRecord& r = p.role(role);
    // Read whole before anything else runs: CanBuildNow may read the backpack into the same
    // reader.
    const CityList city = ReadCityList(p.JsSlots[0], SendGameRequest(p, QStringLiteral("serverType=build&eventID=1")));
    r.prosperity = city.prosperity;
    r.money = city.money;
    r.ore = city.ore;
    r.food = city.food;
    r.wood = city.wood;
    r.yuanbao = city.yuanbao;
    r.vipLevel = city.vipLevel;
    const int maxItems = MaxItemsPerSpeedUp(r);

    // The count restarts at zero and TendBusySlot adds one for each slot with time left. At this
    // first check no slot looks taken, so an old BuildDue is dropped, unless it is still ahead and
    // the role is waiting for resources. The loop can then find the earliest time afresh.
    r.ConstructionCount = 0;
    if (CanBuildNow(p, role))
        r.BuildDue = 0;

    bool spedUp = false;
    for (size_t i = 0; i < city.buildings.size(); ++i) {
        const ListedBuilding& listed = city.buildings[i];
        BuildingSlot& slot = r.buildings[i];
        slot.kind = listed.kind;
        slot.tile = listed.tile;
        slot.state = listed.state;
        slot.level = listed.level;
        // The call must stand left of the ||: on the right it would be skipped once an earlier
        // slot had been sped up.
        if (listed.leftMs != 0)
            spedUp = TendBusySlot(p, role, static_cast<int>(i), listed.leftMs, maxItems) || spedUp;
        if (slot.kind == StorehouseKind)
            r.KindFiveAnchor = static_cast<quint8>(i - 1);
        if (slot.kind == TavernKind)
            r.tavernLevel = slot.level;
    }
    // A list that ended before a smithy leaves nothing behind it; after a smithy the game
    // lists nothing the program uses, and those slots keep what they held.
    if (!city.endsWithSmithy) {
        for (size_t i = city.buildings.size(); i < r.buildings.size(); ++i)
            r.buildings[i] = BuildingSlot{};
    }
    if (spedUp)
        WaitMs(p, 1000);
    // Now the count is real. With room left, BuildDue goes to 0, which is in the past, so the
    // caller's own CanBuildNow answers true as well.
    if (CanBuildNow(p, role))
        r.BuildDue = 0;
    if (city.receiveId != NoAwardId)
        ClaimOnlineAward(p, role, city.receiveId);

    Js& office = p.JsSlots[0];
    office.SetJs(SendGameRequest(
        p, QStringLiteral("serverType=build&eventID=6&type=8&tileID=%1&buildingID=%2").arg(r.buildings[0].tile).arg(OfficeKind)));
    r.prosperityNeeded = ClampedInteger<qint32>(JsNumber(office.GetJs(QStringLiteral("block.needPalmy"))));
    r.prosperityCap = ClampedInteger<qint32>(JsNumber(office.GetJs(QStringLiteral("block.maxPalmy"))));
}

// Asking has effects: without a running extension it tries the role's own queue items, then buys
// one if Luban starts with 1 and the prestige reaches 110. A success is noted in BuildEffects, so
// the next call doesn't spend a second item, and it ends the wait for resources.
bool CanBuildNow(Program& p, quint8 role)
{
    RoleRecord& r = p.role(role);
    bool extended = r.BuildEffects.contains(QStringLiteral("鲁班"));
    if (!extended) {
        bool used = false;
        if (r.LubanItemFlag != 0)
            used = UseFirstAcceptedItemOf(p, role, QueueItemNames(r));
        if (!used && r.Luban.startsWith(u'1') && r.prestige >= QueueItemPrestige) {
            BuyShopItem(p, role, ConstructionShop, QueueItem, 1, 1);
            used = UseFirstAcceptedItemOf(p, role, QueueItemNames(r));
        }
        if (used) {
            r.BuildEffects += u',' + QueueItem;
            r.ResourceWaitUntil = 0;
            extended = true;
        }
    }
    const int slots = ConstructionSlots(r, extended);
    // With a slot free, the next look must not wait for a busy slot to finish, so it is moved
    // forward to the end of the resource wait. After a successful start ResourceWaitUntil is 0, so
    // BuildDue becomes 0 and the last line answers true.
    if (r.ConstructionCount < slots && r.BuildDue > r.ResourceWaitUntil)
        r.BuildDue = r.ResourceWaitUntil;
    const double now = p.clock->now();
    return (r.ResourceWaitUntil < now && r.ConstructionCount < slots) || r.BuildDue < now;
}

// Subtracting 40 turns the target into the building kind: 43 gives kind 3, 44 gives kind 4. The
// record isn't changed here; BuildNext counts the construction.
bool ConstructNewBuilding(Program& p, quint8 role, int choice)
{
    const QString tile = FindFreeTile(p.role(role));
    const QString answer = SendGameRequest(
        p, QStringLiteral("serverType=build&eventID=7&tileID=%1&buildingID=%2").arg(tile).arg(choice - 40));
    if (!answer.contains(QStringLiteral("\"error\":0")))
        return false;
    WriteLog(p, role, QStringLiteral("新建筑：%1已经开始升级").arg(choice == NewHousing ? QStringLiteral("民居") : QStringLiteral("军营")));
    return true;
}

bool BuildNext(Program& p, quint8 role, int attempt)
{
    RoleRecord& r = p.role(role);
    const int choice = ChooseBuildTarget(p, role);
    if (choice == 0) {
        if (attempt == 1)
            WriteLog(p, role, QStringLiteral("未找到需要建设的建筑，请检查设置是否正确！"));
        return false;
    }
    const bool upgrade = choice < 41;
    QString answer;
    bool ok = false;
    if (upgrade) {
        const BuildingSlot& slot = r.buildings[static_cast<size_t>(choice)];
        answer = SendGameRequest(p, QStringLiteral("serverType=build&eventID=8&tileID=%1&buildingID=%2").arg(slot.tile).arg(slot.kind));
        const QString label = QStringLiteral("建设建筑(%1级%2)").arg(slot.level).arg(BuildingKindName(slot.kind, false));
        ok = CheckGameResult(p, role, answer, r.BuildDue, label, true);
    } else {
        ok = ConstructNewBuilding(p, role, choice);
    }
    const bool mayChain = attempt < MaxBuildAttempts;
    const double now = p.clock->now();
    if (ok) {
        // While a slot is free the chain goes on without reading the list again, so the record
        // must show the new construction: state and count are changed here. The ten minutes are
        // provisional: CanBuildNow replaces them when there is room, otherwise RefreshBuildings
        // works out the time from a fresh list.
        r.ResourceWaitUntil = 0;
        if (upgrade)
            r.buildings[static_cast<size_t>(choice)].state = 3;
        ++r.ConstructionCount;
        r.BuildDue = now + 10 * OneMinute;
        bool more = CanBuildNow(p, role);
        if (!more) {
            RefreshBuildings(p, role);
            more = CanBuildNow(p, role);
        }
        if (more && mayChain)
            BuildNext(p, role, attempt + 1);
        return true;
    }
    if (upgrade && answer.contains(QStringLiteral("资源不足"))) {
        // The wait is set before AutoUseItems and tested after it: if it has been cleared to 0 in
        // the meantime, a new attempt is made at once.
        r.ResourceWaitUntil = now + 30 * OneMinute;
        AutoUseItems(p, role);
        if (r.ResourceWaitUntil == 0 && mayChain)
            BuildNext(p, role, attempt + 1);
        // The refusal's ten minutes would bring the same refusal back before the resources
        // had time to grow: the task waits for them.
        if (r.ResourceWaitUntil != 0)
            r.BuildDue = std::max(r.BuildDue, r.ResourceWaitUntil);
        return false;
    }
    if (upgrade && answer.contains(QStringLiteral("该建筑还处于升级状态")))
        r.BuildDue = now + 2 * OneSecond;
    return false;
}
