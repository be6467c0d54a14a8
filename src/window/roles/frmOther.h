#pragma once
#include "roles/OtherForm.h"
#include "window/roles/SettingsDialog.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;

// "其它设置": the selected role's farm plan, quest stars, hospital, arena and black market, and
// the program-wide quiz time, time-out, browser and web page address. "赠送设置（当前账号）" opens the gift settings.
class frmOther : public SettingsDialog {
    Q_OBJECT
public:
    explicit frmOther(Program& p, QWidget* parent = nullptr);

    OtherForm form() const;

protected:
    bool save(const std::vector<quint8>& roles) override;

private:
    QWidget* buildFarm();
    QWidget* buildQuests();
    QWidget* buildHospital();
    QWidget* buildArena();
    QWidget* buildBlackMarket();
    QWidget* buildProgramWide();
    void showForm(const OtherForm& form);

    QComboBox* cobFarm_ = nullptr;
    QLineEdit* txtFarm_ = nullptr;
    std::array<QComboBox*, 3> stars_{};   // cmbSw, cmbLm, cmbJz
    std::array<QCheckBox*, 4> chkWjState_{};
    QLineEdit* Text1_ = nullptr;
    QLineEdit* Text2_ = nullptr;
    QLineEdit* Text7_ = nullptr;
    QLineEdit* txtWctx_ = nullptr;
    QLineEdit* txtHttpTimeOut_ = nullptr;
    QLineEdit* txtIE_ = nullptr;
    QLineEdit* txtWeb_ = nullptr;
    QCheckBox* Check1_ = nullptr;   // 自动扩充背包
};
