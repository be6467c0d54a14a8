#pragma once
// What every settings dialog shares: where a save goes and how typed numbers are read.
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct Program;

// "保存到当前帐号" saves to the selected role, "保存到选中帐号" to every role ticked in the
// role list, in role order.
enum class SaveTo { SelectedRole, TickedRoles };
std::vector<quint8> RolesToSave(const Program& p, SaveTo to);

// A whole number typed in a box (blanks around it allowed) within min .. max; nothing when the
// text is not one.
std::optional<int> WholeNumber(const QString& text, int min, int max);

// The captions of a dialog's controls, written as one comma list (UTF-8).
QStringList CaptionList(const char* commaList);
