#pragma once
#include "military/EquipmentRules.h"

#include <QString>

struct Program;

// The generals' equipment: putting the best pieces on, taking everything off, and reading what
// they wear into the roster's equipment slots. Generals are visited in `Program::EquipOrder`,
// completed with the rest of the roster.

// Reads the roster, then for every general and type puts on the best piece it may wear (by
// power, or with `levelFirst` by use level) when it beats the worn one. Always true.
bool EquipBest(Program& p, quint8 role, bool levelFirst);
// Takes every worn piece off, stopping at the first refusal; logs "脱下装备完毕！".
void StripEquipment(Program& p, quint8 role);
// Copies the worn pieces into the roster's slots: `general` is 1-based (0 = every general,
// after reading the roster), `type` 1-based (0 = every type). A type with nothing worn
// empties its slot.
void ReadGeneralEquipment(Program& p, quint8 role, int general, int type);

// The smelting hall: the role's alliance contribution, and the spare pieces it can smelt.
void RefreshContribution(Program& p, quint8 role);
SmeltStore ReadSmeltStore(Program& p, quint8 role);

// Reads the contribution at every login.
void InstallEquipment(Program& p);
