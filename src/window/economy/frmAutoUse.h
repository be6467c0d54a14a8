#pragma once
#include "economy/ItemUseForm.h"
#include "window/roles/SettingsDialog.h"

class QCheckBox;
class QLineEdit;

// "自动使用": the items the role uses or throws away by itself, and the special items'
// thresholds; "选择" picks items from the role's backpack into a list.
class frmAutoUse : public SettingsDialog {
    Q_OBJECT
public:
    explicit frmAutoUse(Program& p, QWidget* parent = nullptr);

    ItemUseForm form() const;

protected:
    bool save(const std::vector<quint8>& roles) override;

private:
    QWidget* buildLists();
    QWidget* buildItems();
    void showForm(const ItemUseForm& form);

    QLineEdit* txtUseList_ = nullptr;
    QLineEdit* txtDiuList_ = nullptr;
    QCheckBox* chkLB_ = nullptr;
    QLineEdit* txtLB_ = nullptr;
    QLineEdit* txtZB_ = nullptr;
    QLineEdit* txtHsV_ = nullptr;
    QLineEdit* txtHs_ = nullptr;
    QLineEdit* txtZc_ = nullptr;
    QLineEdit* txtGf_ = nullptr;
};
