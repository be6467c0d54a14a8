#pragma once
// The "选择武将" dialog's logic: the order the equipment tools visit the generals in
// (Program::EquipOrder, ",3,1," = general 3 first, then general 1).
#include <QString>
#include <QStringList>

#include <vector>

struct Program;
struct RoleRecord;

struct GeneralOrderForm {
    quint8 role = 0;
    std::vector<int> generals;   // roster positions (0-based), in visiting order, each once
};

// Logs the role in and reads its roster when none was read yet (a failure leaves what is
// known), then puts EquipOrder's generals first and the rest of the roster after them.
GeneralOrderForm OpenGeneralOrder(Program& p, quint8 role);
// The order of an EquipOrder text over the role's roster.
GeneralOrderForm GeneralOrderOf(const RoleRecord& r, quint8 role, const QString& order);
// One general line per row, without the general's state.
QStringList GeneralOrderRows(const RoleRecord& r, const GeneralOrderForm& form);
// Moves a row one place up (by -1) or down (by +1); false when it cannot.
bool MoveGeneral(GeneralOrderForm& form, int row, int by);
// The order as EquipOrder keeps it: "," then each 1-based general number followed by ",".
QString GeneralOrderText(const GeneralOrderForm& form);
// The names of the generals of an order, each followed by "," (the "txtWjList" box).
QString OrderedGeneralNames(const RoleRecord& r, const QString& order);
