/*
 * Runs the role's own farm and money tree through requests whose answers land in the shared reader
 * JsSlots[0]. HarvestAndPlantFarm gathers ripe crops, reads the lots, lets ReplantFarm bring them
 * in line with FarmCord and sets FarmDue by the first crop to ripen; it finishes with the action
 * points. TendOwnMoneyTree works separately, by the tree's state, and sets TreeDue. Because the
 * reader is shared, the lots are copied out before ReplantFarm sends requests, and the farm is
 * loaded again after planting.
 */
#include "economy/Farm.h"

#include "economy/AnswerText.h"
#include "economy/Backpack.h"
#include "economy/FarmRules.h"
#include "ground/Clock.h"
#include "ground/Dates.h"
#include "net/Js.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "session/GameRequests.h"
#include "session/PlayerStatus.h"

#include <algorithm>
#include <limits>

namespace {

const QString OwnFarmQuery = QStringLiteral("serverType=farm&eventID=1&haoyouID=-1&relation=0");
constexpr double RemoveWhenMoreToGo = 0.8;
constexpr int NothingPlanted = 5;

bool HasRipeCrops(const QString& farm)
{
    return farm.contains(QStringLiteral("\"seedState\":2")) || farm.contains(QStringLiteral("\"seedState\":1"));
}

struct PlantedLot {
    int tile = 0;
    int crop = 0;
    double leftMs = 0;
};

std::vector<PlantedLot> PlantedLots(Js& js)
{
    std::vector<PlantedLot> lots;
    for (int k = 0, n = js.GetJsLength(QStringLiteral("block")); k < n; ++k) {
        const QString e = QStringLiteral("block[%1]").arg(k);
        lots.push_back({static_cast<int>(JsNumber(js.GetJs(e + QStringLiteral(".tileID")))),
                        static_cast<int>(JsNumber(js.GetJs(e + QStringLiteral(".cropID")))),
                        JsNumber(js.GetJs(e + QStringLiteral(".time")))});
    }
    return lots;
}

void DropLot(std::vector<int>& lots, int lot) { lots.erase(std::remove(lots.begin(), lots.end(), lot), lots.end()); }

// Removes the crops that do not fit the plan and have most of their time still to go, and
// plants the free lots after the plan's shares while the seed money lasts.
void ReplantFarm(Program& p, quint8 role, const PlantingPlan& plan, std::vector<int>& freeLots,
                 const std::vector<PlantedLot>& planted)
{
    RoleRecord& r = p.role(role);
    const int duration = plan.mode - 1;   // no crop has duration 4: plan 5 wants nothing
    std::array<int, 3> counts{0, 0, 0};
    for (const PlantedLot& lot : planted) {
        const bool known = lot.crop >= 1 && lot.crop <= 12;
        // A crop of the planned duration stays: it counts towards the shares and its lot isn't
        // free.
        if (known && CropDurationIndex(lot.crop) == duration) {
            ++counts[static_cast<size_t>(CropKind(lot.crop))];
            DropLot(freeLots, lot.tile);
            continue;
        }
        // The share of the growing time still to go. A crop of 120 minutes with 100 left gives
        // 0.83 and is up for removal; with 90 left it gives 0.75 and stays. An unknown crop gives
        // 0, so it stays too.
        const double toGo = known ? lot.leftMs / 1000 / 60 / CropMinutes(CropDurationIndex(lot.crop)) : 0;
        bool removed = false;
        if (toGo > RemoveWhenMoreToGo) {
            const QString answer = SendGameRequest(
                p, QStringLiteral("serverType=farm&eventID=6&tileID=%1&haoyouID=-1&clientType=farmBG").arg(lot.tile));
            double unused = 0;
            removed = CheckGameResult(p, role, answer, unused, QStringLiteral("移除植物"), true);
            if (removed)
                r.farmMoney += SeedCost(CropDurationIndex(lot.crop));
        }
        // Only an emptied lot may be planted again.
        if (!removed)
            DropLot(freeLots, lot.tile);
    }
    if (plan.mode == NothingPlanted)
        return;
    const int cost = SeedCost(duration);
    bool plantedAny = false;
    // The money must exceed the cost: with 200 and seeds at 100, one lot is planted and the
    // remaining 100 isn't spent. The lot is dropped and the cost taken whatever the answer, so
    // each pass shortens the list and the loop ends.
    while (r.farmMoney > cost && !freeLots.empty()) {
        const int lot = freeLots.front();
        const int kind = ChooseCropKind(counts, plan.targets);
        ++counts[static_cast<size_t>(kind)];
        const QString answer = SendGameRequest(
            p, QStringLiteral("serverType=farm&eventID=3&tileID=%1&cropID=%2").arg(lot).arg(CropId(kind, duration)));
        if (answer.contains(QStringLiteral("\"error\":0")))
            WriteLog(p, role, QStringLiteral("自动种植[%1，%2]成功").arg(DurationLogName(duration), ResourceLogName(kind)));
        r.farmMoney -= cost;
        freeLots.erase(freeLots.begin());
        plantedAny = true;
    }
    // HarvestAndPlantFarm uses the same reader to set FarmDue, so the new crops must be in it.
    if (plantedAny)
        p.JsSlots[0].SetJs(SendGameRequest(p, OwnFarmQuery));
}

// Tops the action points up with an item of `AutoExecution` when they run low.
void TopUpActionPoints(Program& p, quint8 role)
{
    RoleRecord& r = p.role(role);
    // Points equal to the threshold are enough. The setting is split at its first semicolon:
    // threshold before, item names after.
    if (ExecutionThreshold(r.AutoExecution) <= r.execution)
        return;
    if (!UseFirstItemOf(p, role, r.AutoExecution.section(u';', 1)))
        return;
    Js& js = p.JsSlots[0];
    js.SetJs(SendGameRequest(p, QStringLiteral("serverType=player&eventID=1")));
    r.execution = ClampedInteger<qint16>(JsNumber(js.GetJs(QStringLiteral("block.curExecution"))));
}

}  // namespace

void HarvestAndPlantFarm(Program& p, quint8 role)
{
    RoleRecord& r = p.role(role);
    Js& js = p.JsSlots[0];
    QString farm = SendGameRequest(p, OwnFarmQuery);
    if (HasRipeCrops(farm)) {
        const QString harvest = SendGameRequest(p, QStringLiteral("serverType=farm&eventID=8&haoyouID=-1&relation=0"));
        if (harvest.contains(QStringLiteral("\"value\":")))
            WriteLog(p, role, QStringLiteral("采集资源：木粮铁—") + HarvestValueText(harvest));
        // Harvesting changes the farm, so the first answer is out of date.
        farm = SendGameRequest(p, OwnFarmQuery);
    }
    js.SetJs(farm);
    r.execution = ClampedInteger<qint16>(JsNumber(js.GetJs(QStringLiteral("execution"))));
    r.farmMoney = ClampedInteger<qint32>(JsNumber(js.GetJs(QStringLiteral("value"))));
    std::vector<int> freeLots = UsableFarmLots(static_cast<int>(JsNumber(js.GetJs(QStringLiteral("expendLV")))));

    if (r.FarmCord.isEmpty())
        r.FarmCord = DefaultFarmCord;
    PlantingPlan plan = ParseFarmCord(r.FarmCord);
    if (plan.mode < 0 || plan.mode > NothingPlanted)
        plan.mode = 0;   // not a plan the settings dialog writes: harvest only
    if (plan.mode != 0)
        ReplantFarm(p, role, plan, freeLots, PlantedLots(js));

    // Come back when the first crop is ripe.
    const double now = p.clock->now();
    // Read again, because ReplantFarm may have loaded a newer answer. The earliest lot decides:
    // 600000 ms left sets FarmDue 602 s ahead, the two extra seconds putting the visit after the
    // ripening.
    const std::vector<PlantedLot> growing = PlantedLots(js);
    if (!growing.empty()) {
        double soonest = std::numeric_limits<double>::max();
        for (const PlantedLot& lot : growing)
            soonest = std::min(soonest, lot.leftMs);
        r.FarmDue = now + (soonest / 1000 + 2) * OneSecond;
    } else {
        // Nothing grows: come back in half an hour, or, for the plan that plants nothing, after
        // 0.5 in the clock's own unit, not in minutes.
        r.FarmDue = now + (plan.mode == NothingPlanted ? 0.5 : 30 * OneMinute);
    }
    TopUpActionPoints(p, role);
}

void TendOwnMoneyTree(Program& p, quint8 role)
{
    RoleRecord& r = p.role(role);
    Js& js = p.JsSlots[0];
    js.SetJs(SendGameRequest(p, OwnFarmQuery));
    const double now = p.clock->now();
    if (!(r.TreeDue < now))
        return;
    const QString waterQuery = QStringLiteral("serverType=farm&eventID=17&haoyouID=-1&relation=0");
    // State 2 is shaken and, if that works, watered again; 1 is waited for; 0 is watered. Another
    // state leaves TreeDue as it is, so the tree is looked at again next time.
    switch (static_cast<int>(JsNumber(js.GetJs(QStringLiteral("yqs.state"))))) {
    case 2: {
        const QString shake = SendGameRequest(p, QStringLiteral("serverType=farm&eventID=18&haoyouID=-1&relation=0"));
        if (CheckGameResult(p, role, shake, r.TreeDue, QStringLiteral("收摇钱树"), true)) {
            CheckGameResult(p, role, SendGameRequest(p, waterQuery), r.TreeDue, QString(), true);
            // Set after the call, because CheckGameResult is handed TreeDue and may have changed
            // it. The 1 is in the clock's own unit; a failed shake is tried again after a
            // twenty-fourth of that.
            r.TreeDue = now + 1;
        } else {
            r.TreeDue = now + 1.0 / 24;
        }
        AutoUseItems(p, role);
        AutoDiscardItems(p, role);
        break;
    }
    case 1:
        r.TreeDue = now + (JsNumber(js.GetJs(QStringLiteral("yqs.time"))) / 1000 + 2) * OneSecond;
        break;
    case 0:
        CheckGameResult(p, role, SendGameRequest(p, waterQuery), r.TreeDue, QString(), false);
        r.TreeDue = now + 1;
        break;
    default:
        break;
    }
}
