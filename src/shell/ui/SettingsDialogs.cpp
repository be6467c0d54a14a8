/*
 * Connects the main window's dialog buttons to the dialogs of the feature areas by storing one
 * opener per button with setDialog. The openers keep a reference to the Program and a pointer to
 * the window, so both must outlive them.
 */
#include "shell/ui/SettingsDialogs.h"

#include "economy/ui/frmAutoUse.h"
#include "military/ui/frmJunshi.h"
#include "roles/ui/frmBuilding.h"
#include "roles/ui/frmOther.h"
#include "session/ui/frmAdd.h"
#include "shell/Program.h"
#include "shell/ui/frmMain.h"

#include <QApplication>

namespace {
// The dialog lives on the stack: exec() blocks until it is closed, and it is destroyed on return.
template <typename Dialog, typename... Args>
void Run(Args&&... args)
{
    Dialog dialog(std::forward<Args>(args)...);
    dialog.exec();
}
}  // namespace

void InstallSettingsDialogs(frmMain& window, Program& p)
{
    QWidget* parent = &window;
    window.setDialog(frmMain::Dialog::Add, [&p, parent] { Run<frmAdd>(p, parent); });
    window.setDialog(frmMain::Dialog::Change, [&p, parent] {
        // Roles count from 1, so 0 or a number past RoleCount has nothing to change.
        if (p.SelectedRole < 1 || p.SelectedRole > p.RoleCount)
            return;
        // The role's servers are fetched from its portal before the dialog shows.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        frmAdd dialog(p, static_cast<int>(p.SelectedRole), parent);
        // Restored before exec(), or the wait cursor would stay over the open dialog.
        QApplication::restoreOverrideCursor();
        dialog.exec();
    });
    window.setDialog(frmMain::Dialog::Building, [&p, parent] { Run<frmBuilding>(p, parent); });
    window.setDialog(frmMain::Dialog::Other, [&p, parent] { Run<frmOther>(p, parent); });
    window.setDialog(frmMain::Dialog::Military, [&p, parent] { OpenMilitarySettings(p, parent); });
    window.setDialog(frmMain::Dialog::ItemUse, [&p, parent] { Run<frmAutoUse>(p, parent); });
}
