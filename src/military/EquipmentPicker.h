#pragma once
// The "装备选择" dialog's logic: every general's worn pieces, five lines per general (one per
// equipment type), from which the user picks the pieces the strengthening and smelting tools
// work on (the role's equipmentWorkList and equipmentWearers), or takes pieces off.
#include <QString>
#include <QStringList>

#include <vector>

struct Program;
struct RoleRecord;

// Logs the role in and reads the roster and every general's worn pieces.
void LoadEquipmentPicker(Program& p, quint8 role);
// Line 5 g + t: general g's name and level, then piece t when one is worn.
QStringList EquipmentPickerLines(const RoleRecord& r);

// "确  定": the picked lines' pieces become the tools' work list, their generals its companion
// list. Lines without a piece are passed over.
void PickEquipment(RoleRecord& r, const std::vector<int>& lines);
// The picked pieces as the "txtMain" box shows them: "general-piece", comma-separated.
QString PickedPiecesText(const RoleRecord& r);

// "卸  装": takes the picked lines' pieces off (answers not read).
void TakeOffPieces(Program& p, quint8 role, const std::vector<int>& lines);
