#pragma once
// What a player's generals can attack, as the game lists it: the five target lists of
// "junshi" 2 and the strongholds on the map. The lists answer and the battles look their
// targets up here, so a battle is fought only against what the game lists.
#include "sim/AffairsCall.h"

#include <QString>

#include <optional>
#include <vector>

namespace sim {

// The game's battle flags ("chuzhengFlg"); the client turns them into the battle's event
// number through its table "236475000005839".
constexpr int kBanditFlag = 0;      // event 2
constexpr int kTributeFlag = 1;     // event 3
constexpr int kPlayerFlag = 3;      // event 4
constexpr int kSurpriseFlag = 12;   // event 8
constexpr int kStrongholdFlag = 4;  // event 7
constexpr int kNoBattleFlag = 6;    // no battle
// The "eventID" of the "battle" request against a target of this flag; 0 for none.
int BattleEventOf(int flag);

enum ListKind { kBanditList = 0, kSurpriseList = 1, kTributeList = 2, kEnemyList = 3, kDispatchList = 4 };
constexpr int kListKinds = 5;
// A stronghold is looked up as a map city ("junshi" 1 with targetType 6) and fought as target
// type 5 in battle 7, as the attack settings write it.
constexpr int kMapCityLookupType = 6;
constexpr int kStrongholdType = 5;
constexpr int kSurpriseType = 7;

struct TargetRow {
    QString name;
    QString id;
    int marchMinutes = 15;   // one way
    qint64 food = 0;         // the expedition's food
    qint64 fight = 0;
    int type = 0;            // "targetType"
    int flag = 0;            // "chuzhengFlg"
    int tufeiType = 0;       // bandits: 1 roaming, 2 of a quest
    int questKind = -1;      // a quest bandit: the quest it belongs to
    QString questId;
};

// List `kind` as "junshi" 2 shows it to the player.
std::vector<TargetRow> TargetList(const AffairsCall& c, int kind);
// The stronghold with this city id, as "junshi" 1 with junshiID 3 shows it.
std::optional<TargetRow> StrongholdRow(const AffairsCall& c, const QString& cityId);
// Every listed target (and stronghold) with this id and target type. A surprise target another
// player of the server has revealed is open to everyone there (sister accounts lend their
// lists to each other).
std::vector<TargetRow> TargetsNamed(const AffairsCall& c, const QString& id, int type);

}  // namespace sim
