// The escort ("onlyBiaoche" 1 state, 6 start, 7 claim the award, 8 barracks, 4 pool, 5 move
// soldiers into it).
#include "sim/ChallengeCall.h"
#include "sim/CityCall.h"
#include "sim/GatewayHandlers.h"
#include "sim/World.h"

namespace sim {

namespace {

Escort& EscortOf(ArmyCall& c) { return ChallengesOf(c).escort; }

// Shared by the state and the claim, so both show the amount that CartAward pays.
QString AwardText(int cart) { return QStringLiteral("铜币*%1").arg(CartAward(cart)); }

Json EscortState(ArmyCall& c)
{
    const Escort& e = EscortOf(c);
    // Read once so that all parts of the answer agree: type 4 is a cart under way and carries the
    // time left, type 1 has an award waiting and carries its text.
    const int type = e.type(c.now);
    return Json::object({{"error", 0},
                         {"block", Json::object({{"type", type},
                                                 {"obv", Json::object({{"biaocheId", e.cart},
                                                                       {"leftTime", type == 4 ? e.endsAt - c.now : qint64(0)}})},
                                                 {"obav", Json::object({{"award", type == 1 ? Json(AwardText(e.cart)) : Json()}})}})}});
}

// All checks come before the first write, so a refused start changes neither the escort nor the
// army.
Json StartEscort(ArmyCall& c)
{
    Escort& e = EscortOf(c);
    const qint64 cart = c.number("fightBiaocheId");
    const QStringList ids = OfficerIds(c, "officerIDs");
    if (cart < 0 || cart > 5 || ids.isEmpty())
        return BadParameters();
    // Only 3 lets a cart leave. The default covers the remaining states, among them a cart still
    // under way (4) and an award not yet claimed (1).
    switch (e.type(c.now)) {
    case 0:
        return Refusal(2, QStringLiteral("不在押镖时间内"));
    case 3:
        break;
    default:
        return Refusal(3, QStringLiteral("今日已经押过镖了"));
    }
    if (cart > HighestCart(c.city.officeLevel()))
        return Refusal(4, QStringLiteral("官府等级不足，不能选择该镖车"));
    // Holds either the refusal to send back or the generals. Only the check matters here, as the
    // dispatch below goes by id.
    auto marchers = Marchers(c.army, ids);
    if (const Json* refusal = std::get_if<Json>(&marchers))
        return *refusal;
    e.cart = int(cart);
    e.day = ServerDay(c.now);
    // The generals are dispatched until this same moment, so they are due back when the cart
    // arrives.
    e.endsAt = c.now + MarchMs(c, kEscortMarchMinutes);
    e.awardClaimed = false;
    e.pool.fill(0);   // the reserve rides along
    for (const QString& id : ids)
        c.army.dispatch(id, e.endsAt);
    return Done(QStringLiteral("镖车出发"));
}

Json ClaimAward(ArmyCall& c)
{
    Escort& e = EscortOf(c);
    // Has to precede the payment: type 1 is the only state in which money is paid, and setting
    // awardClaimed afterwards records that it was.
    if (e.type(c.now) != 1)
        return Refusal(2, QStringLiteral("没有可以领取的奖励"));
    c.player.money += CartAward(e.cart);
    e.awardClaimed = true;
    return Json::object({{"error", 0},
                         {"message", QStringLiteral("领取成功")},
                         {"block", Json::object({{"obav", Json::object({{"award", AwardText(e.cart)}})}})}});
}

Json EscortPool(ArmyCall& c) { return PoolView(c, EscortOf(c).pool); }
// The pool is passed by reference to the shared helper, so the soldiers moved land in this
// escort's reserve, which the next start empties.
Json MoveIntoEscort(ArmyCall& c) { return MoveIntoPool(c, EscortOf(c).pool); }

}  // namespace

void AddEscortHandlers(Gateway& gateway)
{
    AddArmyHandler(gateway, "onlyBiaoche", 1, EscortState);
    AddArmyHandler(gateway, "onlyBiaoche", 6, StartEscort);
    AddArmyHandler(gateway, "onlyBiaoche", 7, ClaimAward);
    // Registered directly, without a wrapper, because it takes no escort pool.
    AddArmyHandler(gateway, "onlyBiaoche", 8, Barracks);
    AddArmyHandler(gateway, "onlyBiaoche", 4, EscortPool);
    AddArmyHandler(gateway, "onlyBiaoche", 5, MoveIntoEscort);
}

}  // namespace sim
