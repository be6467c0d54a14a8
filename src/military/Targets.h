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
// checks first. The surprise-attack mode (4) uses a surprise-attack item when its own list has
// no target, then borrows the list of a ticked role on the same server, logging that role in
// only when what its list showed last is out of date (see SightingExpires); a role that
// cannot be logged in is skipped for as long (logged once), without pausing play. The role
// being served is logged in again on every way out. Network failures raise GameError 10001 as
// every request does.
bool SelectTarget(Program& p, quint8 role, const QString& definition, qint16& targetIndex, int entry);

// Reads target list `kind` for the generals `officerIds` ("%2C"-separated; empty: the game's
// choice) from the live session of role `live` into role `owner`'s target list (count and
// records, plus one spare empty record). When the owner is the live role its surprise-attack
// counters are stored too. A surprise-attack list read is remembered by the live role for the
// roles it lends it to (RoleRecord::surpriseSeen). The list stays as it was when no role is
// logged in; a refused read leaves it empty.
//
// With `UseWhenNoTarget` (the surprise-attack search), a surprise-attack item the game offers
// is used once when the owner's own list has no surprise target and attacks are left today,
// followed by one more read of the list and a wake-up of the owner's surprise-attack entry:
// an item reveals targets, which a read for anything else would throw away.
enum class SurpriseItem { Keep, UseWhenNoTarget };
void GetTargetList(Program& p, quint8 owner, const QString& officerIds, quint8 kind, quint8 live,
                   SurpriseItem item = SurpriseItem::Keep);

// The generals' total fighting value as the game computes it.
qint64 GetTotalFight(Program& p, quint8 role, const QString& officerIds);

// Asks the game to renew the role's military targets (answer not read).
void RefreshJunshi(Program& p, quint8 role);

// Looks on the map around the role's city for the first bandit stronghold that suits a bandit
// of `banditLevel` and writes it into target record `index`; the record's id stays empty when
// none is found. Never fails: a refusal or a network error ends the search quietly.
void FindTufeiJudian(Program& p, quint8 role, int banditLevel, int index);
