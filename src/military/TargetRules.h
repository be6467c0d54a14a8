#pragma once
#include "store/RoleRecord.h"

#include <QString>
#include <optional>
#include <span>

// The decisions of the target search that need no request: which of the game's target lists a
// queue mode reads, how a target's fields are read, and each mode's choice from a list.

// The game's five target lists ("block.targetList[k]").
enum TargetKind : quint8 {
    BanditList = 0,        // roaming and quest bandits
    SurpriseList = 1,      // surprise-attack targets
    TributeList = 2,       // cities paying tribute to a main account
    EnemyList = 3,         // enemies and players
    DispatchList = 4,      // cities a small account sends tribute to
};
// The list a queue mode (1..14) reads; 0 for modes that read none.
quint8 GetTargetKind(int mode);
// Modes 6 (（待定）) and 10 (支援盟友) have no rule to choose a target by: they never find one.
bool ModeHasTargetRule(int mode);

// The game's target types ("targetType") the rules look at.
enum TargetTypeCode : quint8 {
    BanditTarget = 1,
    TributeTarget = 3,
    EnemyTarget = 4,
    PlayerTarget = 5,
    StrongholdTarget = 6,
    SurpriseTarget = 7,
};
// The battle fought against a target, read from its "chuzhengFlg" through the game's table
// "236475000005839"; 0 for a flag outside it.
enum BattleDigitCode : quint8 { BanditBattle = 2, TributeBattle = 3, PlayerBattle = 4, SurpriseBattle = 8 };
quint8 BattleDigit(int chuzhengFlg);

// A target list fight text as a whole number: "万" stands for four zeros ("35万" = 350000).
qint32 FightFromText(const QString& text);
// A march time "HH:MM:SS" as a time-of-day value; 0 when unreadable.
double MarchTimeFromText(const QString& text);
// The game's bandit type (1 roaming, 2 quest) as the record keeps it: 0 roaming, 1 quest.
quint8 BanditKindOf(int tufeiType);

// The strongest target the generals may attack: `percent` (the entry's strength field) of
// their total fight, rounded to a whole number. A fight within it is at most the limit.
qint64 FightLimit(const QString& percent, qint64 totalFight);

// The targets the last list read holds (the role's count, at most the records kept).
std::span<const TargetRecord> ListedTargets(const RoleRecord& role);

// Mode 2 (and 3): the roaming bandit (type 1, bandit battle) with the greatest fight within the
// limit; on equal fights the earlier one. -1 when none qualifies.
int StrongestBandit(std::span<const TargetRecord> targets, qint64 limit);
// Mode 1: the list's first target is a bandit the generals may attack, and either a quest
// bandit or one the game still rewards at this government office level.
bool FirstBanditWithinReach(const TargetRecord& first, qint64 limit, int officeLevel);
// Mode 4: the first surprise target (type 7, surprise battle, fight 0). -1 when none.
int FirstSurpriseTarget(std::span<const TargetRecord> targets);
// Until when a surprise list read now stands for the game's: the end of the game day (with
// its margin), or an hour when the role's server day is not known.
double SightingExpires(double serverDayStart, double now);
// The targets a mode of 10..14 fights (the attack settings offer them): 10 tribute towns with a
// battle, 11 enemies, 12 enemies and players, 13 tribute towns, 14 any player battle.
bool ModeFightsTarget(int mode, const TargetRecord& t);
// Modes 11, 12, 13: the last target of the mode's types and battle whose id is an entry of
// `targetIds`. -1 when none (also for other modes).
int LastListedTarget(std::span<const TargetRecord> targets, int mode, const QString& targetIds);

// Mode 14: the first player-battle target listed in `targetIds` and in the main role's dispatch
// cities; whether a target examined before it was missing from the dispatch cities.
struct DispatchChoice {
    int position = -1;
    bool passedUndispatched = false;
};
DispatchChoice FirstDispatchedTarget(std::span<const TargetRecord> targets, const QString& targetIds,
                                     const QString& dispatchCities);

// Modes 7, 8, 9: another run is allowed under the quota (0 = no quota).
inline bool QuotaLeft(qint16 runsToday, quint8 limit) { return limit == 0 || runsToday < limit; }

// The level in a roaming bandit's name ("游荡的土匪Lv30" = 30); 0 when there is none.
int BanditLevel(const QString& name);
// The level of a bandit stronghold's map text ("土匪据点Lv12" = 12); nothing when the text is
// not a stronghold level.
std::optional<int> StrongholdLevel(const QString& tileText);
// A stronghold of level s suits a bandit level from 2 s to 3 s.
inline bool StrongholdFits(int strongholdLevel, int banditLevel)
{
    return 2 * strongholdLevel <= banditLevel && banditLevel <= 3 * strongholdLevel;
}
