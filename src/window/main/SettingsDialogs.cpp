/*
 * Connects the main window's dialog buttons to the code that opens each dialog. Every entry is a
 * function kept by the window and run at a click, so it reads the selected role at that moment.
 * The dialogs are made afresh each time and run modally.
 */
#include "window/main/SettingsDialogs.h"

#include "program/Program.h"
#include "window/economy/frmAutoUse.h"
#include "window/economy/frmBeibao.h"
#include "window/main/frmMain.h"
#include "window/military/frmJunshi.h"
#include "window/recruit/frmSjList.h"
#include "window/roles/frmBuilding.h"
#include "window/roles/frmOther.h"
#include "window/session/frmAdd.h"
#include "window/tools/frmTool.h"

#include <QApplication>

namespace {
template <typename Dialog, typename... Args>
void Run(Args&&... args)
{
    Dialog dialog(std::forward<Args>(args)...);
    dialog.exec();
}
}  // namespace

void InstallSettingsDialogs(frmMain& window, Program& p)
{
    // The stored functions hold p by reference and the window by pointer, so both must outlive
    // them.
    QWidget* parent = &window;
    window.setDialog(frmMain::Dialog::Add, [&p, parent] { Run<frmAdd>(p, parent); });
    window.setDialog(frmMain::Dialog::Change, [&p, parent] {
        if (p.SelectedRole < 1 || p.SelectedRole > p.RoleCount)
            return;
        // The role's servers are fetched from its portal before the dialog shows.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Built by hand instead of through Run, so that the wait cursor covers just the
        // constructor and is restored before the user can work in the dialog.
        frmAdd dialog(p, static_cast<int>(p.SelectedRole), parent);
        QApplication::restoreOverrideCursor();
        dialog.exec();
    });
    window.setDialog(frmMain::Dialog::Building, [&p, parent] { Run<frmBuilding>(p, parent); });
    window.setDialog(frmMain::Dialog::Other, [&p, parent] { Run<frmOther>(p, parent); });
    window.setDialog(frmMain::Dialog::Military, [&p, parent] { OpenMilitarySettings(p, parent); });
    window.setDialog(frmMain::Dialog::ItemUse, [&p, parent] { Run<frmAutoUse>(p, parent); });
    window.setDialog(frmMain::Dialog::Tools, [&p, parent] {
        // Called from within the tool dialog, so the range check is made at that time; the active
        // modal widget becomes the backpack's parent.
        auto backpack = [&p] {
            if (p.SelectedRole >= 1 && p.SelectedRole <= p.RoleCount)
                OpenBackpack(p, static_cast<quint8>(p.SelectedRole), QApplication::activeModalWidget());
        };
        QApplication::setOverrideCursor(Qt::WaitCursor);   // the current role's tavern is read first
        frmTool dialog(p, backpack, parent);
        QApplication::restoreOverrideCursor();
        dialog.exec();
    });
    window.setDialog(frmMain::Dialog::Recruit, [&p, parent] {
        if (p.SelectedRole >= 1 && p.SelectedRole <= p.RoleCount)
            Run<frmSjList>(p, static_cast<quint8>(p.SelectedRole), parent);
    });
}
