#pragma once
#include "ground/LeadingNumber.h"

#include <QString>
#include <QStringList>

// Queue entry definition texts: twenty fields separated by ","; lists inside a field are
// separated by "%2C". Only the definition is stored (ChuZhengList<j> in the role's section).

namespace QueueField {
enum : int {
    GeneralNames = 0,    // "%2C"-separated, for log lines
    TargetNames = 1,
    OfficerIds = 2,      // "%2C"-separated; empty = every general
    Mode = 3,            // 1..14, see QueueMode
    TargetType = 4,      // "targetType" of the battle request
    BattleEvent = 5,     // "eventID" of the battle request
    TargetIds = 6,
    StrengthLimit = 7,   // percent of the generals' total fighting value
    StartNow = 8,        // "True" = start now, else at StartTime
    StartTime = 9,       // "HH:MM:SS" of the server day
    RunsPerDay = 10,
    TowerFloor = 11,
    Unused = 12,         // always "0"
    FirstReserve = 13,   // 13..17: reserve soldiers per arm 步兵, 弓兵, 骑兵, 特种, 器械
    TroopText = 18,      // default DefaultTroopText
    Interval = 19,       // minutes between single dispatches (mode 13)
    Count = 20,
};
}

enum QueueMode : int {
    PrestigeBandits = 1,   // 声望土匪
    Bandits = 2,           // 普通土匪
    BanditStronghold = 3,  // 土匪据点
    SurpriseAttack = 4,    // 偷袭任务
    Escort = 5,            // 镖行天下
    Undecided = 6,         // （待定）
    PassChallenge = 7,     // 过关斩将
    Tower = 8,             // 修罗塔
    Tomb = 9,              // 洛神古墓
    SupportAlly = 10,      // 支援盟友
    DestroyEnemy = 11,     // 摧毁仇人
    PlunderPlayer = 12,    // 掠夺玩家
    MainTribute = 13,      // 大号刷贡
    SmallTribute = 14,     // 小号刷贡
};
inline constexpr int QueueModeCount = 14;

inline const QString DefaultTroopText = QStringLiteral("DND1D1D1D1");

// Field k of a definition (empty when it has fewer fields).
QString DefinitionField(const QString& definition, int k);
// The mode number of field 3; 0 when it is not a number.
int DefinitionMode(const QString& definition);
// The mode's name as it starts every dispatch log line ("修罗塔  " keeps its two blanks);
// empty outside 1..14.
QString QueueModeName(int mode);
// The general names of field 0 for a log line: "%2C" becomes `separator`.
QString GeneralNamesText(const QString& definition, const QString& separator = QStringLiteral(","));

// A definition made only to allocate troops: every field empty but the troop text (officer ids
// empty = every general).
QString TroopOnlyDefinition(const QString& troopText);

// When an entry may start, from the server day start: now for "True" in field 8, else the
// server day start plus the time of field 9 (an unreadable time counts as 00:00:00). An escort
// entry whose time passed more than an hour ago starts on the next day.
double QueueStartTime(const QString& definition, double serverDayStart, double now);
