// The battle request ("battle", any eventID): generals march out against a listed target.
// The game checks the target, the battle kind, the generals (idle, healthy, with soldiers),
// the day's surprise attacks, the action points and the food, and refuses in its own words;
// otherwise the battle is fought at once, paid for, recorded, and the generals come back
// after the march there and back.
#include "sim/AffairsCall.h"
#include "sim/ArmyCall.h"
#include "sim/Battle.h"
#include "sim/GatewayHandlers.h"
#include "sim/TargetLists.h"
#include "sim/World.h"

#include <algorithm>
#include <variant>

namespace sim {

namespace {

constexpr qint64 kMinReward = 10;
constexpr qint64 kPlunderEvent = 6;
constexpr int kPlayerBattleEvent = 4;

// What a victory changes besides the copper: a roaming bandit is gone, a quest bandit's quest
// is done.
void Conquer(AffairsCall& c, const TargetRow& foe)
{
    if (foe.questKind >= 0) {
        if (Quest* q = c.affairs.quest(foe.questKind, foe.questId))
            q->state = kQuestFinished;
        return;
    }
    if (foe.type == 1)
        std::erase_if(c.affairs.bandits, [&foe](const Bandit& b) { return b.id == foe.id; });
}

QString Outcome(const BattleRecord& b)
{
    return b.won ? QStringLiteral("出征成功，战斗胜利，获得铜币%1，损失士兵%2").arg(b.reward).arg(b.soldiersLost)
                 : QStringLiteral("出征成功，战斗失败，损失士兵%1").arg(b.soldiersLost);
}

Json Battle(AffairsCall& c)
{
    const QString targetId = c.param("targetID");
    const qint64 event = c.number("eventID");
    const qint64 type = c.number("targetType");
    const QStringList ids = c.param("officerIDs").split(u',', Qt::SkipEmptyParts);
    if (targetId.isEmpty() || event < 0 || type < 0 || ids.isEmpty() || c.param("isValid") != QStringLiteral("1"))
        return BadParameters();
    const std::vector<TargetRow> named = TargetsNamed(c, targetId, int(type));
    if (named.empty())
        return NotFound(QStringLiteral("目标"));
    // A plunder (event 6: the plunder and small-tribute entries send it) goes wherever a player
    // may be attacked (event 4).
    const auto fits = [event](const TargetRow& t) {
        const int own = BattleEventOf(t.flag);
        return own == event || (event == kPlunderEvent && own == kPlayerBattleEvent);
    };
    const auto foe = std::find_if(named.begin(), named.end(), fits);
    if (foe == named.end())
        return Refusal(2, QStringLiteral("该目标无法以此方式出征"));
    auto marchers = Marchers(c.army, ids);
    if (const Json* refusal = std::get_if<Json>(&marchers))
        return *refusal;
    if (event == kBattleEventSurprise && c.affairs.surpriseDone >= kSurpriseAttacksPerDay)
        return Refusal(4, QStringLiteral("今日偷袭次数已用完"));
    if (c.player.execution < kBattleActionPoints)
        return Refusal(6, QStringLiteral("行动力不足无法出征"));
    if (c.player.food < foe->food)
        return Refusal(5, QStringLiteral("资源不足无法出征"));

    const std::vector<General*>& generals = std::get<std::vector<General*>>(marchers);
    const BattleOutcome outcome = Fight(generals, foe->fight);
    BattleRecord b;
    b.at = c.now;
    b.returnAt = c.now + 2 * foe->marchMinutes * c.call.world.armies().marchMinuteMs();
    b.event = int(event);
    b.targetType = foe->type;
    b.targetId = foe->id;
    b.targetName = foe->name;
    b.officers = ids;
    b.won = outcome.won;
    b.soldiersLost = outcome.soldiersLost;
    b.food = foe->food;
    b.actionPoints = kBattleActionPoints;
    b.reward = outcome.won ? std::max(kMinReward, foe->fight / 10) : 0;
    for (General* g : generals)
        c.army.dispatch(g->id, b.returnAt);
    c.player.execution -= b.actionPoints;
    c.player.food -= b.food;
    c.player.money += b.reward;
    if (event == kBattleEventSurprise)
        ++c.affairs.surpriseDone;
    if (outcome.won)
        Conquer(c, *foe);
    return Done(Outcome(c.army.record(b)));
}

}  // namespace

void AddBattleHandlers(Gateway& gateway) { AddAffairsHandler(gateway, "battle", Gateway::kAnyEvent, Battle); }

}  // namespace sim
