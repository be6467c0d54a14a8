#pragma once
#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
struct Program;

// "小工具": operations over many roles at once (friends, scroll gifts, recruitment, padding
// recruitment, war declarations) and the backpack window. The current role is the one selected
// in the main window; the roles the padding and the war declarations use are picked here
// (the current role to begin with). A run shows its progress and can be stopped.
class frmTool : public QDialog {
    Q_OBJECT
public:
    // `openBackpack` opens the backpack window with its use and discard buttons; the button
    // stays disabled without it.
    frmTool(Program& p, std::function<void()> openBackpack = {}, QWidget* parent = nullptr);

    // A run in progress is stopped first; the window closes once it has ended.
    void reject() override;

private:
    QPushButton* button(const char* name, const QString& caption);
    std::vector<quint8> selectedRoles() const;
    void showSelection();
    void pickRoles();
    // Runs one tool with the dialog's buttons disabled and the progress bar shown.
    void run(const std::function<void()>& tool);
    void progress(int done, int total);

    Program& p_;
    std::function<void()> openBackpack_;
    QString selection_;   // one mark per role, "1" selected
    bool running_ = false;
    std::vector<QPushButton*> actions_;
    QComboBox* cobShuajiang_;
    QLineEdit* txtZhaoxianNum_;
    QComboBox* cobDianZhao_;
    QCheckBox* chkBuy_;
    QLineEdit* txtAutoXuan_;
    QLineEdit* txtSelected_;
    QProgressBar* progress_;
    QPushButton* cmdStop_;
};
