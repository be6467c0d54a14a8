#pragma once
#include "roles/BuildingForm.h"
#include "window/roles/SettingsDialog.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QLineEdit;

// "建设/书院": the construction and academy settings of the selected role, saved to it or to
// every ticked role.
class frmBuilding : public SettingsDialog {
    Q_OBJECT
public:
    explicit frmBuilding(Program& p, QWidget* parent = nullptr);

    BuildingForm form() const;

protected:
    bool save(const std::vector<quint8>& roles) override;

private:
    QWidget* buildConstruction();
    QWidget* buildSpeedUp();
    QWidget* buildAcademy();
    void showForm(const BuildingForm& form);

    std::array<QCheckBox*, BuildKindCount> chkBulid_{};
    QButtonGroup* OptBulid_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    QButtonGroup* OptJs_ = nullptr;
    QLineEdit* Text2_ = nullptr;
    std::array<QCheckBox*, ResearchBoxCount> chkShuyuan_{};
    QButtonGroup* optShuyuan_ = nullptr;
};
