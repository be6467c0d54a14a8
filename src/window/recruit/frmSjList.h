#pragma once
#include <QDialog>

#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
struct Program;

// "卡点刷将": the timed recruitment list of one role, the small accounts that pad for it and the
// quality it recruits at every free refresh of its tavern. "保存" stores them and picks the
// role's next recruitment.
class frmSjList : public QDialog {
    Q_OBJECT
public:
    frmSjList(Program& p, quint8 role, QWidget* parent = nullptr);

private:
    void showSlots();
    void showSmallAccounts();
    void editSlot(int row);
    void command4Clicked();
    void command6Clicked();
    void command5Clicked();

    Program& p_;
    quint8 role_;
    std::vector<QString> slots_;   // the slot texts behind the lines (lstSjD)
    QString smallMarks_;
    QListWidget* lstSj_;
    QComboBox* cobSjQ_;
    QLineEdit* Text4_;
};
