#pragma once
#include <QString>

#include <array>
#include <optional>
#include <span>
#include <vector>

// The decisions of the pass challenge (mode 7), the tower and the tomb (modes 8, 9) and the
// escort (mode 5) that need no request.

// Rewards the user does not want: an item named x is unwanted when the discard list
// (AutoDiuList) holds ",x,". A tower reward "p：x" is also unwanted when the list holds
// ",修罗塔[p],", so a floor's reward can be left whatever it is.
bool ItemUnwanted(const QString& discardList, const QString& itemName);
struct RewardName {
    QString part;   // the text before the full-width colon ("10" of "10：精铁")
    QString item;   // the item's name (the whole name without a colon)
};
RewardName SplitRewardName(const QString& articleName);
bool TowerRewardUnwanted(const QString& discardList, const RewardName& reward);

// Rewards split into the ones to claim and the ones left to be discarded.
struct Reward {
    QString name;   // as it goes into the log lines
    QString id;     // award id (pass) or floor id (tower)
    bool unwanted = false;
};
struct RewardSplit {
    QString claimIds;    // "%2C"-separated
    QString claimNames;  // ","-separated
    QString discarded;   // ","-separated
};
RewardSplit SplitRewards(std::span<const Reward> rewards);

// The pass to start from the passes' "canTz" values in order: the first that is 1 or 2; the
// search stops at the first 0 (not open yet). Nothing when no pass can be started.
std::optional<int> PassToStart(std::span<const int> canTz);
inline constexpr int PassCount = 8;
// The pass challenge is fought by one general: the first id of a "%2C"-separated list.
QString FirstOfficer(const QString& officerIds);
// The lost pass is retried this often; the loss after that gives the attempt up.
inline constexpr int PassRetries = 3;

// Where a climb starts: the whole number of field 11, floor 1 when that is 0.
int TowerStartFloor(const QString& definition);

// The reserve soldiers an entry wants for arm 1..5 (步兵, 弓兵, 骑兵, 特种, 器械): fields 13..17.
qint32 ReserveNeed(const QString& definition, int arm);
// Soldier kinds are numbered by arm and tier: (arm - 1) x 4 + tier, 1..20.
inline constexpr int SoldierKinds = 20;
inline int SoldierKind(int arm, int tier) { return (arm - 1) * 4 + tier; }
// One move of soldiers into a challenge's pool: kind `soldier`, `count` of them.
struct SoldierMove {
    int soldier = 0;
    qint32 count = 0;
};
// The move for an arm's reserve: from the highest tier (4 down to 1) that has soldiers in the
// barracks pool `available` (index = kind - 1), at most `need` of them; nothing when no tier
// has any or nothing is needed.
std::optional<SoldierMove> ReserveMove(int arm, qint32 need, std::span<const qint32, SoldierKinds> available);

// The escort's cart by the government office's level: level 10-19 cart 0, 20-29 cart 1, ...,
// 60 and more cart 5, the best there is. Nothing below level 10 (no escort yet).
inline constexpr int EscortMinOfficeLevel = 10;
std::optional<int> EscortCart(int officeLevel);

// The escort opens from 11:00 to 11:30 of the game day (offsets from the server day start).
enum class EscortTime { Before, Open, After };
EscortTime EscortTimeOf(double now, double serverDayStart);
double EscortOpens(double serverDayStart);            // today 11:00
double EscortOpensTomorrow(double serverDayStart);    // tomorrow 11:00
