#pragma once
#include <QString>

struct Program;

// Soldiers: giving generals the troops a queue entry asks for, and keeping trained soldiers
// ready in the barracks. Both train from new recruits with copper, and use the conscription
// orders of `AutoZhengBingLin` when recruits run short.

// How many soldier tiers of the arm (0..4) the role's government office has unlocked.
int GetBingLevel(const Program& p, quint8 role, int armDigit);

// Gives every idle general of the definition's officer list (field 2; empty = the whole
// roster) the five troop slots its troop text (field 18) asks for: slots holding too many are
// shrunk first (their soldiers go back to the free pool), then the others are filled from the
// free pool and from recruits trained with copper; a slot changing its soldier kind gives its
// soldiers back and is filled anew. A slot that copper and recruits can fill
// only in part gets what they pay for. False, after "配兵错误，铜币不足，或新兵不足" is logged,
// when a slot gets nothing at all, or when a slot asks for soldiers of an arm the government
// office has not unlocked. Throws GameError 10003 when the game refuses a slot change.
bool SetPeiBing(Program& p, quint8 role, const QString& definition);

// Makes sure `need` trained, unassigned soldiers of the arm (1..5, highest unlocked tier) are
// in the barracks, training the missing ones. True when they are there or were ordered in
// full (and the game accepted the order); false when recruits, barracks room or copper limited
// the order, or the game refused it. An arm not unlocked yet needs nothing (true).
bool TrainBing(Program& p, quint8 role, int arm, qint32 need);
