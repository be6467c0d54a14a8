#pragma once
#include <QtGlobal>

struct Program;

// The expedition engine (task 4, "出征"): runs every due entry of the role's queue list
// (ChuZhengList) and sets the role's military due time (ExpeditionDue) to the earliest next run
// of its entries, and secondExpeditionTime to the second-earliest.
//
// For each entry, in list order: a new server day clears its runs today; an entry naming a
// general the roster no longer has pauses for a day; an entry waits for its start time, its
// next run and its day's quota (then for the next game day); the target search picks a target;
// the hospital cures the generals; troops are allocated; then the entry's mode dispatches:
// one joint battle of all listed generals (modes 1, 2, 3, 11, 12), surprise attacks general by
// general within the day's allowance (4), one paced tribute run per interval (13), or every
// idle general of a small account (14); the escort (5), the pass challenge (7), the tower (8)
// and the tomb (9) are handed to their features (see Challenges.h), without the hospital, and
// set their entries' next runs themselves. Every handled entry leaves with a new next run: the
// generals' earliest return after a dispatch, an hour after the game refused it for lack of
// resources or action points, 30 minutes after a hospital or troop failure, and never less
// than 10 minutes for an entry that got nothing out, so a failing entry does not run at every
// visit.
//
// An entry whose interval ends in "A" puts on the best equipment and uses the automatic
// items before it dispatches; once its lead general has reached level 12 the whole queue list
// is deleted (and saved) and the run ends there.
//
// Returns the judgement of the last battle request of the run (false when none was sent).
// Errors of the requests (GameError 10001, 10003, 10004) leave at once: the entry being
// handled waits 10 minutes, the entries already handled keep their next runs, and the
// military due time stays 0 for the scheduler to set.
bool DoChuZheng(Program& p, quint8 role);
