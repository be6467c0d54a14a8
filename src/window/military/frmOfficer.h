#pragma once
#include "military/OfficerForm.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
struct Program;

// "攻击设置": builds one expedition queue entry for the role, or saves a small-account tribute
// entry straight into the ticked small accounts.
class frmOfficer : public QDialog {
    Q_OBJECT
public:
    // `edited` is the definition of the entry being changed, empty for a new one. Reads the
    // role's roster when none was read yet.
    frmOfficer(Program& p, quint8 role, const QString& edited, QWidget* parent = nullptr);

    // The new definition after "保存到当前帐号", BatchSavedMarker after a batch save, and the
    // definition it was opened with otherwise.
    QString result() const { return result_; }

private:
    void buildControls();
    void showForm();
    void readBoxes();
    // Runs a step that may talk to the game; a failure leaves the form as far as it got.
    template <typename Step>
    void withGame(Step&& step);
    void generalsChanged();
    void modeClicked(int option);
    void startClicked(int option);
    void saveClicked();
    void batchSaveClicked();

    Program& p_;
    OfficerForm form_;
    QString result_;
    QListWidget* lstWj_ = nullptr;
    QListWidget* lstTarget_ = nullptr;
    QButtonGroup* optType_ = nullptr;
    QButtonGroup* optStart_ = nullptr;
    QGroupBox* Frame3_ = nullptr;
    QWidget* strengthLine_ = nullptr;   // Label5, Text5
    QWidget* floorLine_ = nullptr;      // Label1, txtGF
    QWidget* reserveLine_ = nullptr;    // Label2, txtBing
    QWidget* intervalLine_ = nullptr;   // Label6, txtIntervar
    QLineEdit* Text5_ = nullptr;
    QLineEdit* txtStart_ = nullptr;
    QLineEdit* txtTimes_ = nullptr;
    QLineEdit* txtGF_ = nullptr;
    std::array<QLineEdit*, 5> txtBing_{};
    QLineEdit* txtPb_ = nullptr;
    QLineEdit* txtIntervar_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QPushButton* Command2_ = nullptr;
};
