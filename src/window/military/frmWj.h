#pragma once
#include "military/GeneralOrderForm.h"

#include <QDialog>

class QListWidget;
struct Program;

// "选择武将": the order the equipment tools visit the role's generals in. Only "确定" changes
// the program's EquipOrder.
class frmWj : public QDialog {
    Q_OBJECT
public:
    frmWj(Program& p, quint8 role, QWidget* parent = nullptr);

private:
    void showRows(int selectedRow);
    void moveSelected(int by);

    Program& p_;
    GeneralOrderForm form_;
    QListWidget* lstWj_ = nullptr;
};
