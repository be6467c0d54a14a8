#pragma once
#include <QString>

struct Program;

// The small operations on a role's queue entries (ChuZhengList) and on the generals they name,
// shared by the expedition engine, the target search, the mode features and the dialogs.
// Officer id lists are "%2C"-separated; an empty list means every general of the roster.

// When the entry with this definition may start (from the role's ServerDayStart).
double GetQueueStart(const Program& p, quint8 role, const QString& definition);

// Every listed id is a general of the roster (true for an empty list).
bool CheckWjExist(const Program& p, quint8 role, const QString& ids);
// Every listed general (every general for an empty list) is idle ("空闲").
bool IsWjIdle(const Program& p, quint8 role, const QString& ids);

enum ReturnWanted : int { LatestReturn = 1, EarliestReturn = 2 };
// When the listed generals are back: the latest or the earliest return time. An idle general
// without a return time counts as back now. The latest return is now + 100 days when nothing
// is known; the earliest passes over busy generals without a timer and is never further than
// the latest known return, or an hour when none is known.
double GetWjReturnTime(const Program& p, quint8 role, const QString& ids, int which);

// Makes the first entry of the mode whose next run is more than 3.5 hours away due now, and
// the role's ExpeditionDue the earliest return of its generals. Entries due sooner are left
// alone.
void WakeQueue(Program& p, quint8 role, int mode);
// Small accounts (roles 2..RoleCount) on role 1's server whose tribute entry (mode 14) targets a
// city of role 1's dispatch list, and whose ExpeditionDue is more than 3.5 hours away, become
// due now. Role 1's roster refresh calls it.
void WakeTributeQueues(Program& p);

// The engine's check before an entry runs: when a listed general is no longer in the roster
// (dismissed), the entry pauses for a day with a log line naming its generals. True when it
// was paused.
bool PauseEntryIfGeneralGone(Program& p, quint8 role, int entry);
