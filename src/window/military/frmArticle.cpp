/*
 * Lists a role's equipment in a multi-select dialog, where one button passes the selected rows to
 * PickEquipment and closes, and the other takes the pieces off and stays open. OpenEquipmentPicker
 * loads the equipment before it builds the dialog, because the constructor already fills the list
 * from the role's record. Rows travel as plain list positions, so the list has to be refilled when
 * the record changes.
 */
#include "window/military/frmArticle.h"

#include "ground/Host.h"
#include "military/Equipment.h"
#include "military/EquipmentPicker.h"
#include "program/Program.h"
#include "window/main/Looks.h"
#include "window/military/DialogParts.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmArticle::frmArticle(Program& p, quint8 role, QWidget* parent) : QDialog(parent), p_(p), role_(role)
{
    setObjectName(QStringLiteral("frmArticle"));
    setWindowTitle(QStringLiteral("装备选择"));
    setWindowIcon(AppIcon());
    lstArticle_ = NamedList(this, "lstArticle", true);
    QPushButton* ok = NamedButton(this, "Command1", QStringLiteral("确  定"));
    QPushButton* takeOff = NamedButton(this, "Command2", QStringLiteral("卸  装"));
    takeOff->setToolTip(QStringLiteral("卸下选中的装备"));
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(takeOff);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstArticle_, 1);
    layout->addLayout(buttons);
    resize(1100, 460);
    showLines();

    connect(ok, &QPushButton::clicked, this, [this] {
        PickEquipment(p_.role(role_), pickedLines());
        accept();
    });
    connect(takeOff, &QPushButton::clicked, this, [this] {
        WaitCursor wait;
        try {
            TakeOffPieces(p_, role_, pickedLines());
            ReadGeneralEquipment(p_, role_, 0, 0);
        } catch (const std::exception&) {
            p_.host->message(QStringLiteral("卸装失败，请重试"));
        }
        // Also reached after a failure, so the list shows what the record holds by then.
        showLines();
    });
}

// Goes through the rows from the top, so positions come out ascending: with rows 0 and 2 selected
// it returns {0, 2}, with none selected an empty vector.
std::vector<int> frmArticle::pickedLines() const
{
    std::vector<int> lines;
    for (int i = 0; i < lstArticle_->count(); ++i)
        if (lstArticle_->item(i)->isSelected())
            lines.push_back(i);
    return lines;
}

void frmArticle::showLines()
{
    lstArticle_->clear();
    lstArticle_->addItems(EquipmentPickerLines(p_.Roles[role_]));
}

bool OpenEquipmentPicker(Program& p, quint8 role, QWidget* parent)
{
    try {
        WaitCursor wait;
        LoadEquipmentPicker(p, role);
    } catch (const std::exception&) {
        p.host->message(QStringLiteral("选择失败，请重试"));
        return false;
    }
    frmArticle dialog(p, role, parent);
    dialog.exec();
    // True means only that the equipment was read; a cancelled dialog gives it too.
    return true;
}
