#pragma once
#include <QDialog>

#include <vector>

class QListWidget;
struct Program;

// "装备选择": picks the worn pieces the strengthening and smelting tools work on, or takes
// picked pieces off.
class frmArticle : public QDialog {
    Q_OBJECT
public:
    // The role's equipment must have been read (LoadEquipmentPicker).
    frmArticle(Program& p, quint8 role, QWidget* parent = nullptr);

private:
    std::vector<int> pickedLines() const;
    void showLines();

    Program& p_;
    quint8 role_;
    QListWidget* lstArticle_ = nullptr;
};

// Reads the role's equipment and shows the dialog; false (after the message "选择失败，请重试")
// when the equipment could not be read.
bool OpenEquipmentPicker(Program& p, quint8 role, QWidget* parent);
