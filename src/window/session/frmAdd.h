#pragma once
#include "session/AccountForm.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
struct Program;

// The account dialog "增加帐号": adds a role (confirm button "新增") or changes the login data of
// a role (confirm button "修改"). What its controls do lives in AccountForm.
class frmAdd : public QDialog {
    Q_OBJECT
public:
    // Add mode.
    explicit frmAdd(Program& p, QWidget* parent = nullptr);
    // Change mode for `role`; its servers are fetched before the dialog shows.
    frmAdd(Program& p, int role, QWidget* parent = nullptr);

    // Shows what change mode's fetch had to say, then runs the dialog.
    int exec() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void showForm();
    void channelChosen(int index);
    void portalAddressClicked();
    void command1Clicked();
    void setBusy(bool busy);

    Program& p_;
    AccountForm form_;
    bool filling_ = false;

    QComboBox* cobCop_ = nullptr;
    QLabel* lblUrl_ = nullptr;
    QLabel* Label1_ = nullptr;
    QLineEdit* txtUser_ = nullptr;
    QLabel* Label3_ = nullptr;
    QLineEdit* txtPwd_ = nullptr;
    QLabel* Label4_ = nullptr;
    QStackedWidget* serverBoxes_ = nullptr;
    QComboBox* cobServer_ = nullptr;
    QLineEdit* txtServer_ = nullptr;
    QLabel* lblBusy_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QPushButton* Command3_ = nullptr;
};
