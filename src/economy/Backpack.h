#pragma once
#include <QString>

struct Program;
struct RoleRecord;

// The role's backpack: reading it into the role record, using and discarding items, and the
// automatic use and discard lists.

// Cells, gift money and whether a construction-queue item is at hand (every login).
void RefreshBackpackSummary(Program& p, quint8 role);
// The full table; uses new blueprints and, unless the role's "自动扩充背包" is off, buys ten
// cells with yuanbao when the backpack is nearly full.
void RefreshBackpack(Program& p, quint8 role);
// The number of table entries the last read filled.
int BackpackEntries(const RoleRecord& r);

// One unit; type is the item's category 0..4. True when the game accepted it.
bool UseItem(Program& p, quint8 role, const QString& name, const QString& id, qint16 cell, int type);
bool DiscardItem(Program& p, quint8 role, const QString& name, const QString& id, qint16 cell, int type,
                 qint16 count);

// Opens the boxes and packs of `AutoUseList`; a resource box makes construction try again.
void AutoUseItems(Program& p, quint8 role);
// Throws away what `AutoDiuList` names, except equipment of good quality.
void AutoDiscardItems(Program& p, quint8 role);
// Uses one unit of the first item of the comma list that the backpack holds; true when the
// game accepted it. A refusal ends the search: the items further down may be worth more.
bool UseFirstItemOf(Program& p, quint8 role, const QString& list);
// The same, but a refused item makes it try the next name of the list: construction-queue
// fragments the game will not take yet must not hide the whole item (which would otherwise
// be bought again and again).
bool UseFirstAcceptedItemOf(Program& p, quint8 role, const QString& list);
