#pragma once
#include <QString>

struct Program;

// The target search: what a queue entry's generals can attack, and which target it takes.
//
// The expedition engine asks SelectTarget before an entry dispatches; the expedition dialogs
// read a mode's targets with GetTargetKind (TargetRules.h) and GetTargetList. The chosen
// target is a 1-based index into the role's target list (RoleRecord::targets), which stays
// valid until that role's list is read again.

// Whether the entry may dispatch now, and at what. `definition` is the entry's definition text,
// `entry` its index in the role's queue list (ChuZhengList). On success the chosen target's
// 1-based index is written to `targetIndex` (1 for the modes that need no target: escort, pass
// challenge, towers). False when the generals are not back yet, the list holds no suitable
// target, or the mode never finds one (6, 10). The search may move the entry's next run itself
// (prestige bandits: to the next quest time; small-account tribute: a day on), and may change
// the entry's counters through the quest checks.
//
// The prestige bandit mode (1) runs the notification pass and the prestige and alliance quest
// checks first. The surprise-attack mode (4) borrows the list of another role on the same
// server when its own has no target, logging that role in; the role being served is logged in
// again before this returns. Network failures raise GameError 10001 as every request does.
bool SelectTarget(Program& p, quint8 role, const QString& definition, qint16& targetIndex, int entry);

// Reads target list `kind` for the generals `officerIds` ("%2C"-separated; empty: the game's
// choice) from the live session of role `live` into role `owner`'s target list (count and
// records, plus one spare empty record). When the owner is the live role its surprise-attack
// counters are stored too, and a surprise-attack item the game offers is used once, followed
// by one more read of the list and a wake-up of the owner's surprise-attack entry. The list
// stays as it was when no role is logged in or the game refuses the read.
void GetTargetList(Program& p, quint8 owner, const QString& officerIds, quint8 kind, quint8 live);

// The generals' total fighting value as the game computes it.
qint64 GetTotalFight(Program& p, quint8 role, const QString& officerIds);

// Asks the game to renew the role's military targets (answer not read).
void RefreshJunshi(Program& p, quint8 role);

// Looks on the map around the role's city for the first bandit stronghold that suits a bandit
// of `banditLevel` and writes it into target record `index`; the record's id stays empty when
// none is found. Never fails: a refusal or a network error ends the search quietly.
void FindTufeiJudian(Program& p, quint8 role, int banditLevel, int index);
