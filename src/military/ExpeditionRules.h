#pragma once
#include "store/RoleRecord.h"

#include <QString>
#include <span>

// The decisions of the expedition engine that need no request: how a queue mode dispatches,
// the day's quota, the battle request and its log label, the refusals that hold an entry back,
// and the role's military due times.

// How an entry of a mode leaves: one joint battle of all listed generals, surprise attacks
// general by general, paced single tribute runs, a small account's tribute of every idle
// general, or a hand-off to the pass challenge, the towers or the escort. Modes 6 and 10 are
// joint modes whose target search never finds anything.
enum class DispatchKind { Joint, Surprise, PacedTribute, SmallTribute, HandOff };
DispatchKind DispatchKindOf(int mode);
// The hospital pass runs before every mode but the hand-offs.
inline bool CuresBeforeDispatch(int mode) { return DispatchKindOf(mode) != DispatchKind::HandOff; }

// The game day after the one that began at `serverDayStart`, with ten minutes' margin.
double NextGameDay(double serverDayStart);
// The entry has dispatched as often today as its field 10 allows.
bool DayQuotaUsed(const QString& definition, qint16 runsToday);

// Mode 13: the single runs of a paced tribute entry are at least its interval (field 19, in
// minutes) apart; the pace stamp is one interval after the last run, and the next run waits
// one more interval from there.
double PacedUntil(const QString& definition, double paceStamp);

// An interval text ending in "A" (the definition's last character) asks for the best
// equipment and the automatic item use before each joint dispatch, and retires the queue list
// once the entry's lead general has grown up (RetiresQueue).
bool WantsGearFirst(const QString& definition);
inline constexpr int QueueRetireLevel = 12;
// The general the "A" rule looks at: the entry's first listed general, or the roster's first
// when the entry lists none; null when the roster does not have it.
const GeneralRecord* LeadGeneral(const RoleRecord& role, const QString& officerIds);
inline bool RetiresQueue(const GeneralRecord* lead) { return lead && lead->level >= QueueRetireLevel; }

// The battle request against the target for the officers ("%2C"-separated ids as they stand,
// or one id): event and target type come from the definition (fields 5 and 4).
QString BattleQuery(const QString& definition, const QString& targetId, const QString& officerIds);
// "普通土匪【目标：游荡的土匪Lv9，武将：关平,廖化】": the mode's name, the target and the generals.
QString BattleLabel(const QString& definition, const QString& targetName, const QString& generalNames);

// The game refuses an expedition for lack of resources or of action points ("资源不足无法出征",
// "行动力不足无法出征"): the entry then waits an hour. `message` is the answer's decoded message.
bool RefusedForLack(const QString& answer, const QString& message);

// The role's military due time is the earliest next run of its entries (the first on equal
// times; a next run of 0 is due now); the second-earliest is the smallest set next run of the
// other entries, never before the earliest. Both 0 when there is no entry.
struct MilitaryDueTimes {
    double earliest = 0;
    double second = 0;
};
MilitaryDueTimes DueTimesOf(std::span<const double> nextRuns);
