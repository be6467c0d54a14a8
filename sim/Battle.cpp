/*
 * Settles a battle at once and turns battle records into JSON and back. Fight adds up the attack
 * first, derives one loss percentage from it, and only then reduces the generals' soldiers in
 * place. It checks nobody's fitness, so callers pick the generals beforehand. The key names in
 * toJson and fromJson must change together.
 */
#include "sim/Battle.h"

#include "sim/Army.h"
#include "sim/StateReader.h"

#include <algorithm>

namespace sim {

namespace {
constexpr qint64 kDefeatLossPercent = 60;
constexpr qint64 kMinLossPercent = 5;
constexpr qint64 kMaxVictoryLossPercent = 50;
}  // namespace

BattleOutcome Fight(const std::vector<General*>& generals, qint64 foeFight)
{
    qint64 attack = 0;
    for (const General* g : generals)
        attack += g->fightValue();
    BattleOutcome outcome;
    outcome.won = attack >= foeFight;
    // An attack of 1000 against 600 loses 600 * 100 / 2000 = 30 percent; an equal foe costs 50.
    // The lower bound of 1 avoids a division by zero when both sides are 0, which counts as a
    // victory at 5 percent.
    const qint64 percent = outcome.won ? std::clamp(foeFight * 100 / std::max<qint64>(1, 2 * attack), kMinLossPercent,
                                                    kMaxVictoryLossPercent)
                                       : kDefeatLossPercent;
    for (General* g : generals) {
        for (TroopSlot& slot : g->troops) {
            // The division rounds down, so small slots can get off free: 19 soldiers at 5 percent
            // lose 95 / 100 = 0.
            const qint64 lost = slot.count * percent / 100;
            slot.count -= lost;
            outcome.soldiersLost += lost;
            if (slot.count == 0)
                slot = TroopSlot{};
        }
        if (!outcome.won)
            g->state = g->soldiers() == 0 ? QStringLiteral("濒死") : QStringLiteral("中毒");
    }
    return outcome;
}

QJsonObject BattleRecord::toJson() const
{
    return {{"id", id},
            {"at", double(at)},
            {"returnAt", double(returnAt)},
            {"event", event},
            {"targetType", targetType},
            {"targetId", targetId},
            {"targetName", targetName},
            {"officers", QJsonArray::fromStringList(officers)},
            {"won", won},
            {"soldiersLost", double(soldiersLost)},
            {"food", double(food)},
            {"actionPoints", double(actionPoints)},
            {"reward", double(reward)}};
}

BattleRecord BattleRecord::fromJson(const QJsonObject& json)
{
    const StateReader r{json, "battle"};
    BattleRecord b;
    b.id = r.text("id");
    b.at = r.number("at");
    b.returnAt = r.number("returnAt");
    b.event = int(r.number("event"));
    b.targetType = int(r.number("targetType"));
    b.targetId = r.text("targetId");
    b.targetName = r.text("targetName");
    // Officers are checked one by one because toString() would turn an entry of another kind into
    // an empty id.
    for (const QJsonValue& v : r.list("officers")) {
        if (!v.isString())
            throw std::runtime_error("battle: an officer is not a text");
        b.officers << v.toString();
    }
    b.won = r.flag("won");
    b.soldiersLost = r.number("soldiersLost");
    b.food = r.number("food");
    b.actionPoints = r.number("actionPoints");
    b.reward = r.number("reward");
    return b;
}

}  // namespace sim
