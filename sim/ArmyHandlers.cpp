// The army's gateway requests: the roster, one general and its equipment ("junshi" 1), troop slots (5),
// recalls (9) and loyalty gifts (13); the barracks ("junying" 1, training 4); the hospital
// ("yiguan" 1, cures 3).
#include "sim/Army.h"
#include "sim/ArmyCall.h"
#include "sim/City.h"
#include "sim/CityCall.h"
#include "sim/Gateway.h"
#include "sim/GatewayHandlers.h"

namespace sim {

namespace {

// The status strings are compared letter for letter: SetSlot and Cure accept only a general at 空闲,
// and Recall turns 支援 back into 空闲.
const QString kIdle = QStringLiteral("空闲");
const QString kSupport = QStringLiteral("支援");

Json NoGeneral() { return Refusal(1, QStringLiteral("武将不存在")); }

// "bing": for each arm its four soldier kinds, with the free soldiers and the training price.
Json KindTable(const Army& army)
{
    // Soldier ids run through the arms in blocks of four, starting at 1: arm 2, tier 3 is 2 * 4 +
    // 3 = 11, and the last one, arm 4, tier 4, is 20. The same id indexes `free`, whose entry 0
    // therefore stands for no kind. Locked kinds are listed too; the unlock check comes when
    // soldiers are ordered.
    Json arms = Json::array();
    for (int a = 0; a < kArms; ++a) {
        Json tiers = Json::array();
        for (int t = 1; t <= kTiers; ++t) {
            const int id = a * kTiers + t;
            tiers.append(Json::object({{"soldierID", id},
                                       {"name", SoldierName(id)},
                                       {"freeCount", army.free[size_t(id)]},
                                       {"xunlianNeedMoney", TrainingCost(id)}}));
        }
        arms.append(tiers);
    }
    return arms;
}

// `now` decides whether a mission timer is shown: leftTime is the milliseconds until busyUntil,
// and a general with no timer, or one that has run out, gets an empty fightState. The star goes
// out as a string, unlike the other numbers.
Json GeneralJson(const General& g, qint64 now)
{
    return Json::object({{"id", g.id},
                         {"name", g.name},
                         {"state", g.state},
                         {"status", g.status},
                         {"level", g.level},
                         {"nowPeibing", g.soldiers()},
                         {"maxPeibing", g.capacity},
                         {"fightValue", g.fightValue()},
                         {"loyalty", g.loyalty},
                         {"arm", ArmName(g.arm)},
                         {"qualification", g.quality},
                         {"offStar", QString::number(g.star)},
                         {"fightState", g.busyUntil > now ? Json::object({{"leftTime", g.busyUntil - now}}) : Json()}});
}

Json Roster(ArmyCall& c)
{
    Json generals = Json::array();
    for (const General& g : c.army.generals) {
        Json entry = GeneralJson(g, c.now);
        Json offers = Json::array();
        // Gifts are offered only where Gift would take them: loyalty below 100 and at least one of
        // the treasure left. A fully loyal general gets an empty list, not a missing one.
        if (g.loyalty < kFullLoyalty)
            for (const Treasure& t : c.army.treasures)
                if (t.num > 0)
                    offers.append(Json::object({{"articleID", t.aid}, {"name", t.name}, {"add", t.gain}, {"num", t.num}}));
        entry.set(QStringLiteral("zengsong"), offers);
        generals.append(entry);
    }
    Json cities = Json::array();
    for (const QString& city : c.army.dispatchCities)
        cities.append(Json::object({{"cityID", city}}));
    return Json::object({{"error", 0},
                         {"block", Json::object({{"nowCount", qint64(c.army.generals.size())},
                                                 {"maxCount", c.army.maxGenerals},
                                                 {"wj", generals},
                                                 {"paiqian", cities}})}});
}

Json OneGeneral(ArmyCall& c)
{
    const General* g = c.general();
    if (!g)
        return NoGeneral();
    // An empty slot still adds an entry, so a position in this array is the slot index that
    // SetSlot expects as armID.
    Json troops = Json::array();
    for (const TroopSlot& s : g->troops)
        troops.append(s.soldierId == 0 ? Json()
                                      : Json::object({{"soldierID", s.soldierId}, {"name", SoldierName(s.soldierId)},
                                                      {"count", s.count}}));
    return Json::object({{"error", 0},
                         {"block", Json::object({{"wj", GeneralJson(*g, c.now)}, {"peibing", troops}, {"bing", KindTable(c.army)}})}});
}

// A missing or unknown junshiID falls through to the roster, so that view never refuses a request.
Json Junshi(ArmyCall& c)
{
    const QString view = c.param("junshiID");
    return view == QStringLiteral("2") ? OneGeneral(c) : view == QStringLiteral("1") ? EquipmentView(c) : Roster(c);
}

// Recruits to train, what they cost, and whether the barracks have room: the game's refusal,
// or nothing when the order can go ahead.
std::optional<Json> CannotTrain(ArmyCall& c, int soldierId, qint64 recruits)
{
    // The recruit count is checked first, so the price is worked out only for a number the
    // barracks really have. Room is measured against all trained soldiers, those with generals
    // included, because moving soldiers between barracks and slots leaves that total unchanged and
    // only training raises it.
    if (recruits > c.army.recruits)
        return Refusal(3, QStringLiteral("新兵不足"));
    if (recruits * TrainingCost(soldierId) > c.player.money)
        return Refusal(4, QStringLiteral("铜币不足"));
    if (c.army.soldiersHeld() + recruits > SoldierRoom(c.city))
        return Refusal(5, QStringLiteral("兵营已满"));
    return std::nullopt;
}

// Checks nothing itself: callers must have passed CannotTrain with the same kind and number, or
// recruits and copper could go below zero. The new soldiers land among the free ones, even when a
// slot is about to take them.
void Train(ArmyCall& c, int soldierId, qint64 recruits)
{
    c.army.recruits -= recruits;
    c.player.money -= recruits * TrainingCost(soldierId);
    c.army.free[size_t(soldierId)] += recruits;
}

// One troop slot takes `num` soldiers of a kind: its own soldiers first when they are of that
// kind, then free soldiers of the kind, then recruits trained for copper. What the slot held
// beyond that goes back to the free soldiers of their kind; a slot changing kind gives back
// all it held and is filled anew.
Json SetSlot(ArmyCall& c)
{
    General* g = c.general();
    if (!g)
        return NoGeneral();
    const qint64 slotIndex = c.number("armID");
    const int soldierId = int(c.number("soldierID"));
    const qint64 num = c.number("num");
    // A missing or unreadable number arrives as -1 and is refused here, before the slot index and
    // soldier id are used as array indexes. Emptying a slot (num 0) still needs a valid soldierID.
    if (slotIndex < 0 || slotIndex >= kTroopSlots || num < 0 || soldierId < 1 || soldierId > kSoldierKinds)
        return Refusal(1, QStringLiteral("参数错误"));
    if (g->status != kIdle)
        return Refusal(2, QStringLiteral("武将不在空闲状态，不能配兵"));
    TroopSlot& slot = g->troops[size_t(slotIndex)];
    // The request must name the kind the slot holds now, so an order based on an outdated view of
    // the slot is refused. An empty slot skips this.
    if (slot.soldierId != 0 && slot.count > 0 && c.number("oldSoldierID") != slot.soldierId)
        return Refusal(2, QStringLiteral("兵种不符"));
    // Only filling needs the kind unlocked; a slot can be emptied regardless.
    if (num > 0 && !SoldierUnlocked(c.city.officeLevel(), soldierId))
        return Refusal(2, QStringLiteral("兵种尚未开放"));
    // The slot's present soldiers are taken out of the sum because `num` replaces them: a general
    // leading 80, with 30 in this slot, may set it to 50 when the capacity is 100.
    if (g->soldiers() - slot.count + num > g->capacity)
        return Refusal(2, QStringLiteral("超过武将带兵上限"));

    // For example, a slot with 100 of a kind is set to 250 while 60 are free: 100 are kept, 60
    // come from the free ones and 90 recruits are trained. When the kind changes, nothing is kept.
    const qint64 kept = slot.soldierId == soldierId ? std::min(num, slot.count) : 0;
    const qint64 fromFree = std::min(num - kept, c.army.free[size_t(soldierId)]);
    const qint64 recruits = num - kept - fromFree;
    if (const auto refusal = CannotTrain(c, soldierId, recruits))
        return *refusal;
    // Nothing has been changed up to here, so every refusal leaves the army as it was. Training
    // puts the recruits among the free soldiers, which is why the withdrawal below takes fromFree
    // + recruits.
    Train(c, soldierId, recruits);
    // Must run before the slot is overwritten, as it needs the old kind and count. Cutting a slot
    // from 100 to 60 of the same kind frees 40; a change of kind frees all 100.
    if (slot.soldierId != 0)
        c.army.free[size_t(slot.soldierId)] += slot.count - kept;
    c.army.free[size_t(soldierId)] -= fromFree + recruits;
    slot = num > 0 ? TroopSlot{soldierId, num} : TroopSlot{};
    return Done(QStringLiteral("配兵成功"));
}

Json Recall(ArmyCall& c)
{
    const QStringList ids = c.param("officerIDs").split(u',', Qt::SkipEmptyParts);
    if (ids.isEmpty())
        return NoGeneral();
    // All names are checked before any status changes, so one wrong id recalls nobody. The second
    // loop can then use the lookup without a null check, and an id named twice does no harm.
    for (const QString& id : ids) {
        const General* g = c.army.general(id);
        if (!g)
            return NoGeneral();
        if (g->status != kSupport)
            return Refusal(2, QStringLiteral("武将不在支援中"));
    }
    for (const QString& id : ids)
        c.army.general(id)->status = kIdle;
    return Done(QStringLiteral("召回成功"));
}

Json Gift(ArmyCall& c)
{
    General* g = c.general();
    if (!g)
        return NoGeneral();
    Treasure* t = c.army.treasure(c.param("articleID"));
    if (!t || t->num < 1)
        return Refusal(2, QStringLiteral("宝物不足"));
    // Refused before the treasure is spent. Below the limit the gain is capped: loyalty 95 with a
    // gain of 10 ends at 100, and one treasure is still used up.
    if (g->loyalty >= kFullLoyalty)
        return Refusal(3, QStringLiteral("武将忠诚度已满"));
    g->loyalty = std::min(kFullLoyalty, g->loyalty + t->gain);
    --t->num;
    return Done(QStringLiteral("赠送成功，忠诚度：%1").arg(g->loyalty));
}

// newSoldierTotal is the room for trained soldiers, the limit nowSoldierCount is held to in
// CannotTrain; it does not limit newSoldierCount, the untrained recruits.
Json BarracksState(ArmyCall& c)
{
    return Json::object({{"error", 0},
                         {"money", c.player.money},
                         {"block", Json::object({{"newSoldierCount", c.army.recruits},
                                                 {"nowSoldierCount", c.army.soldiersHeld()},
                                                 {"newSoldierTotal", SoldierRoom(c.city)},
                                                 {"bing", KindTable(c.army)}})}});
}

Json TrainSoldiers(ArmyCall& c)
{
    const int soldierId = int(c.number("soldierID"));
    const qint64 num = c.number("num");
    if (soldierId < 1 || soldierId > kSoldierKinds || num < 1)
        return Refusal(1, QStringLiteral("参数错误"));
    if (!SoldierUnlocked(c.city.officeLevel(), soldierId))
        return Refusal(2, QStringLiteral("兵种尚未开放"));
    if (const auto refusal = CannotTrain(c, soldierId, num))
        return *refusal;
    Train(c, soldierId, num);
    return Done(QStringLiteral("训练%1%2成功").arg(SoldierName(soldierId)).arg(num));
}

bool HasHospital(const City& city)
{
    // A building of kind 8 is the hospital; its presence alone counts, whatever its other fields
    // say.
    return std::any_of(city.buildings.begin(), city.buildings.end(), [](const Building& b) { return b.kind == 8; });
}

Json Hospital(ArmyCall& c)
{
    if (!HasHospital(c.city))
        return Refusal(1, QStringLiteral("尚未建造医馆"));
    Json patients = Json::array();
    // Healthy generals are listed as well, with a price of 0, which Cure answers with a refusal.
    for (const General& g : c.army.generals)
        patients.append(Json::object({{"id", g.id},
                                      {"name", g.name},
                                      {"state", g.state},
                                      {"yiguanOfficerClient", Json::object({{"cureNeedMoney", g.curePrice()}})}}));
    return Json::object({{"error", 0}, {"money", c.player.money}, {"block", Json::object({{"wj", patients}})}});
}

Json Cure(ArmyCall& c)
{
    General* g = c.general();
    if (!g)
        return NoGeneral();
    if (!HasHospital(c.city))
        return Refusal(1, QStringLiteral("尚未建造医馆"));
    if (g->curePrice() == 0)
        return Refusal(2, QStringLiteral("该武将无需医疗"));
    if (g->status != kIdle)
        return Refusal(3, QStringLiteral("武将不在城中"));
    if (c.player.money < g->curePrice())
        return Refusal(4, QStringLiteral("铜币不足"));
    // The price depends on the general's state and is 0 once healthy, so the copper must be taken
    // before the state is cleared.
    c.player.money -= g->curePrice();
    g->state.clear();
    return Done(QStringLiteral("医疗成功"));
}

}  // namespace

void AddArmyHandlers(Gateway& gateway)
{
    AddArmyHandler(gateway, "junshi", 1, Junshi);
    AddArmyHandler(gateway, "junshi", 5, SetSlot);
    AddArmyHandler(gateway, "junshi", 9, Recall);
    AddArmyHandler(gateway, "junshi", 13, Gift);
    AddArmyHandler(gateway, "junying", 1, BarracksState);
    AddArmyHandler(gateway, "junying", 4, TrainSoldiers);
    AddArmyHandler(gateway, "yiguan", 1, Hospital);
    AddArmyHandler(gateway, "yiguan", 3, Cure);
}

}  // namespace sim
