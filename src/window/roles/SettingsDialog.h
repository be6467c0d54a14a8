#pragma once
#include "roles/SettingsForms.h"

#include <QDialog>

class QAbstractButton;
class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
struct Program;

// What the settings dialogs share: the two save buttons ("保存到当前帐号", "保存到选中帐号"), their
// messages through the program's host, and small control makers that name the controls.
class SettingsDialog : public QDialog {
    Q_OBJECT
protected:
    SettingsDialog(Program& p, const char* objectName, const QString& title, QWidget* parent);

    // Checks and saves the controls' settings to the roles; false keeps the dialog open (after
    // telling the user why).
    virtual bool save(const std::vector<quint8>& roles) = 0;

    // "保存到当前帐号" (cmdSave0) and "保存到选中帐号" (cmdSave1), then the given buttons.
    QBoxLayout* saveRow(std::initializer_list<QPushButton*> more);
    QPushButton* button(const char* objectName, const QString& caption);
    QCheckBox* checkBox(const QString& objectName, const QString& caption);
    QLineEdit* lineEdit(const char* objectName, int widthInDigits = 0);
    // Option buttons with ids 0 .. n - 1, named prefix + id.
    QButtonGroup* options(const char* prefix, const QStringList& captions);
    QGroupBox* frame(const QString& caption);

    void message(const QString& text);
    bool confirm(const QString& text);

    Program& p_;

private:
    void saveClicked(SaveTo to);
};

// Chooses the option with this id (none when it is -1); the id of the chosen one, or -1.
void ChooseOption(QButtonGroup* group, int id);
int ChosenOption(const QButtonGroup* group);
