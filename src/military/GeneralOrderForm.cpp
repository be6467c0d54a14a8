/*
 * Holds the visiting order of the generals as 0-based roster positions and converts it from and to
 * the 1-based EquipOrder text. OpenGeneralOrder builds the form, MoveGeneral swaps its rows, and
 * GeneralOrderText gives the text back for the caller to store.
 */
#include "military/GeneralOrderForm.h"

#include "ground/GameError.h"
#include "military/EquipmentRules.h"
#include "military/OfficerForm.h"
#include "military/Roster.h"
#include "program/Program.h"
#include "session/SessionKeeper.h"

GeneralOrderForm OpenGeneralOrder(Program& p, quint8 role)
{
    try {
        EnsureLogin(p, role);
        // A capacity of 0 marks a roster that was not read yet.
        if (p.role(role).generalCapacity == 0)
            GetWjList(p, role);
    } catch (const GameError&) {
    } catch (const ScriptError&) {
    }
    return GeneralOrderOf(p.Roles[role], role, p.EquipOrder);
}

GeneralOrderForm GeneralOrderOf(const RoleRecord& r, quint8 role, const QString& order)
{
    const int count = RosterSize(r);
    // Numbers that name no general of the roster are left out: every row is a general.
    return {role, EquipOrderGenerals(CompleteEquipOrder(order, count), count)};
}

QStringList GeneralOrderRows(const RoleRecord& r, const GeneralOrderForm& form)
{
    QStringList rows;
    for (const int g : form.generals)
        rows << GeneralRow(r.generals[static_cast<size_t>(g)], false);
    return rows;
}

bool MoveGeneral(GeneralOrderForm& form, int row, int by)
{
    const int to = row + by;
    const int count = static_cast<int>(form.generals.size());
    // Row 0 moved by -1 gives -1 and is refused with the order unchanged.
    if (row < 0 || row >= count || to < 0 || to >= count)
        return false;
    std::swap(form.generals[static_cast<size_t>(row)], form.generals[static_cast<size_t>(to)]);
    return true;
}

QString GeneralOrderText(const GeneralOrderForm& form)
{
    QString text = QStringLiteral(",");
    // Positions {2, 0} become ",3,1,"; an empty form leaves just ",".
    for (const int g : form.generals)
        text += QString::number(g + 1) + u',';
    return text;
}

QString OrderedGeneralNames(const RoleRecord& r, const QString& order)
{
    QString names;
    // The order is not completed here, so generals it does not name are absent from the result.
    for (const int g : EquipOrderGenerals(order, RosterSize(r)))
        names += r.generals[static_cast<size_t>(g)].name + u',';
    return names;
}
