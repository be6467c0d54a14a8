/*
 * Gives settings dialogs their common controls and a single path for saving. A derived dialog
 * creates its controls through the makers here and places the row from saveRow. A click on either
 * save button runs saveClicked, which works out the roles, calls the derived save() and closes the
 * dialog only if that returned true and no settings write failed. ChooseOption and ChosenOption
 * set and read a button group by id.
 */
#include "window/roles/SettingsDialog.h"

#include "ground/Host.h"
#include "program/Program.h"
#include "window/main/Looks.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

SettingsDialog::SettingsDialog(Program& p, const char* objectName, const QString& title, QWidget* parent)
    : QDialog(parent), p_(p)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(title);
    setWindowIcon(AppIcon());
}

QBoxLayout* SettingsDialog::saveRow(std::initializer_list<QPushButton*> more)
{
    // Made without a parent: the caller has to add the returned row to its own layout, which then
    // owns it.
    auto* row = new QHBoxLayout;
    QPushButton* toSelected = button("cmdSave0", QStringLiteral("保存到当前帐号"));
    QPushButton* toTicked = button("cmdSave1", QStringLiteral("保存到选中帐号"));
    toSelected->setToolTip(QStringLiteral("只保存到主窗口中选中的帐号"));
    toTicked->setToolTip(QStringLiteral("保存到主窗口帐号列表中打勾的所有帐号"));
    // Enter triggers this button. button() switches auto-default off, so a focused neighbour does
    // not take that over.
    toSelected->setDefault(true);
    connect(toSelected, &QPushButton::clicked, this, [this] { saveClicked(SaveTo::SelectedRole); });
    connect(toTicked, &QPushButton::clicked, this, [this] { saveClicked(SaveTo::TickedRoles); });
    row->addStretch(1);
    row->addWidget(toSelected);
    row->addWidget(toTicked);
    for (QPushButton* b : more)
        row->addWidget(b);
    return row;
}

void SettingsDialog::saveClicked(SaveTo to)
{
    // save() has already told the user why it returned false, so nothing is added here.
    if (!save(RolesToSave(p_, to)))
        return;
    // save() can return true although writing the file failed, so the flag is read after it; the
    // dialog stays open for another try.
    if (p_.settings.lastWriteFailed()) {
        message(QStringLiteral("无法写入设置文件：") + QDir::toNativeSeparators(p_.settingsPath()));
        return;
    }
    accept();
}

QPushButton* SettingsDialog::button(const char* objectName, const QString& caption)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setAutoDefault(false);
    return b;
}

QCheckBox* SettingsDialog::checkBox(const QString& objectName, const QString& caption)
{
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(objectName);
    return box;
}

QLineEdit* SettingsDialog::lineEdit(const char* objectName, int widthInDigits)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(objectName));
    if (widthInDigits > 0) {
        edit->setAlignment(Qt::AlignCenter);
        // Room for two digits more than asked, plus 8 pixels: a width of 3 measures five zeros. It
        // does not limit the text length, and a width of 0 leaves the box free to stretch.
        edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(widthInDigits + 2, u'0')) + 8);
    }
    return edit;
}

QButtonGroup* SettingsDialog::options(const char* prefix, const QStringList& captions)
{
    // The group makes its buttons exclusive, so several groups can share the dialog as parent. It
    // does not place them; the caller adds them to a layout.
    auto* group = new QButtonGroup(this);
    for (int id = 0; id < captions.size(); ++id) {
        auto* option = new QRadioButton(captions[id], this);
        option->setObjectName(QString::fromLatin1(prefix) + QString::number(id));
        group->addButton(option, id);
    }
    return group;
}

QGroupBox* SettingsDialog::frame(const QString& caption) { return new QGroupBox(caption, this); }

void SettingsDialog::message(const QString& text) { p_.host->message(text); }

bool SettingsDialog::confirm(const QString& text) { return p_.host->confirm(text); }

void ChooseOption(QButtonGroup* group, int id)
{
    // An exclusive group cannot show "none" while one of its buttons is checked.
    group->setExclusive(false);
    // With exclusivity off the old choice is not cleared by itself, so each button is set. Ids
    // start at 0, so -1 matches none.
    for (QAbstractButton* b : group->buttons())
        b->setChecked(group->id(b) == id);
    group->setExclusive(true);
}

// checkedId() is -1 when nothing is checked, the value ChooseOption shows as none, so an unset
// choice survives loading and saving.
int ChosenOption(const QButtonGroup* group) { return group->checkedId(); }
