#pragma once
#include "ground/BusyFlag.h"
#include "military/QueueForm.h"

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
struct Program;

// "军事设置": the role's expedition queue list (add, change, delete, move, save) and the
// equipment tools (equip, strip, the general order, strengthening and smelting).
class frmJunshi : public QDialog {
    Q_OBJECT
public:
    // The role must be logged in and its buildings read (OpenJunshi).
    frmJunshi(Program& p, quint8 role, QWidget* parent = nullptr);

private:
    QWidget* buildEquip();
    QWidget* buildTools();
    QWidget* buildQueue();
    void showRows(const std::vector<int>& selected);
    // The one selected row, or -1.
    int singleSelectedRow() const;
    // Opens "攻击设置" for a definition (-1: a new one).
    void editEntry(int row);
    void moveRow(int by);
    void deleteRows();
    void saveRows();
    // Esc and the window's close button: unsaved edits are dropped only when the user agrees.
    void reject() override;
    // An equipment tool, with the dialog's controls disabled while it talks to the game.
    void runTool(const std::function<void()>& tool);

    Program& p_;
    quint8 role_;
    QueueListEdit list_;   // the list being edited, row for row
    BusyFlag busy_;
    QListWidget* lstOfficer_ = nullptr;
    QCheckBox* chkALv_ = nullptr;
    QLineEdit* txtWjList_ = nullptr;
    QCheckBox* Check1_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    QLineEdit* Text2_ = nullptr;
    QLineEdit* txtMain_ = nullptr;
};

// "军事设置" for the selected role: logs it in and reads its buildings first; when that fails
// the user is told "游戏连接失败，请稍后再试" and no dialog shows.
void OpenMilitarySettings(Program& p, QWidget* parent);
