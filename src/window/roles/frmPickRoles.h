#pragma once
#include <QDialog>

class QListWidget;
struct Program;

// "选择用户": ticks a subset of the roles. It shows and edits the mark text PickedRoles (one
// character per role, "1" ticked), which the caller fills before and reads afterwards.
class frmPickRoles : public QDialog {
    Q_OBJECT
public:
    explicit frmPickRoles(Program& p, QWidget* parent = nullptr);

private:
    void command1Clicked();

    Program& p_;
    QListWidget* TV_ = nullptr;
};
