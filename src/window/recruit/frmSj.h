#pragma once
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
struct Program;

// "卡点刷将设置": one time slot of the timed recruitment list. Opened with a slot text (or none
// for a new slot); after "保存" and the user's OK it closes with slotText() set.
class frmSj : public QDialog {
    Q_OBJECT
public:
    explicit frmSj(Program& p, const QString& slotText = QString(), QWidget* parent = nullptr);
    QString slotText() const { return slotText_; }

private:
    void command3Clicked();

    Program& p_;
    QString slotText_;
    QLineEdit* txtSjTime_;
    QLineEdit* txtSjTimeLast_;
    QLineEdit* txtSjTimes_;
    QComboBox* cobSjQ_;
    QCheckBox* chkBuy_;
    QCheckBox* Check1_;
    QGroupBox* paddingFrame_;
    QComboBox* cobSjStartQ_;
    QComboBox* cobSjEndQ_;
};
