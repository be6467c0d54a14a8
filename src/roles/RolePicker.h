#pragma once
// The "选择用户" picker's mark text (PickedRoles): one character per role position, "1" for a
// ticked role.
#include <QString>
#include <QStringList>

#include <vector>

struct Program;

// One line per configured role: "【" + server + "】 " + name.
QStringList PickerLines(const Program& p);
// Which roles the marks tick; roles beyond the text's end are not ticked.
std::vector<bool> PickedMarks(const QString& marks, int roleCount);
// Exactly one character per role.
QString PickedText(const std::vector<bool>& ticked);
