#include "roles/RolePicker.h"

#include "program/Program.h"
#include "program/Tasks.h"

QStringList PickerLines(const Program& p)
{
    QStringList lines;
    for (int i = 1; i <= p.RoleCount; ++i) {
        const RoleRecord& r = p.Roles[static_cast<size_t>(i)];
        lines << QStringLiteral("【") + r.GameServer + QStringLiteral("】 ") + r.GamePlayerName;
    }
    return lines;
}

std::vector<bool> PickedMarks(const QString& marks, int roleCount)
{
    // A negative count gives an empty list, and marks beyond roleCount are ignored.
    std::vector<bool> ticked(static_cast<size_t>(qMax(0, roleCount)), false);
    for (int i = 0; i < roleCount && i < marks.size(); ++i)
        ticked[static_cast<size_t>(i)] = marks.at(i) == u'1';
    return ticked;
}

// The same one digit per entry as a task list.
QString PickedText(const std::vector<bool>& ticked) { return TaskListText(ticked); }
