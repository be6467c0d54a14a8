#pragma once
// Battles of the simulated world: generals march out against a listed target, fight it at
// once, and come back after the march there and back with what is left of their soldiers.
// Every battle is recorded with the player's army (and saved with it).
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <vector>

namespace sim {

struct General;

struct BattleRecord {
    QString id;
    qint64 at = 0;            // sent out then
    qint64 returnAt = 0;      // the generals are back then
    int event = 0;            // the battle request's "eventID"
    int targetType = 0;
    QString targetId;
    QString targetName;
    QStringList officers;     // ids
    bool won = false;
    qint64 soldiersLost = 0;
    qint64 food = 0;          // spent on the march
    qint64 actionPoints = 0;  // spent
    qint64 reward = 0;        // copper won

    QJsonObject toJson() const;
    static BattleRecord fromJson(const QJsonObject& json);   // throws std::runtime_error
};

constexpr int kBattleEventSurprise = 8;
constexpr qint64 kBattleActionPoints = 5;     // per battle request
constexpr size_t kBattlesKept = 500;          // the newest records of a player

struct BattleOutcome {
    bool won = false;
    qint64 soldiersLost = 0;
};

// The generals fight a target of strength `foeFight`: they win when their fighting value
// together is at least the foe's. Every troop slot loses the same share of its soldiers, the
// more the closer the fight (5 % to 50 % after a victory, 60 % after a defeat); after a defeat
// every general comes back poisoned, or dying when no soldier is left.
BattleOutcome Fight(const std::vector<General*>& generals, qint64 foeFight);

}  // namespace sim
