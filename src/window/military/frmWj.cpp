/*
 * Lets the user reorder a role's generals on a private copy, form_, and writes the result to the
 * program's EquipOrder only on confirmation; closing the dialog otherwise leaves the old order.
 * Each successful move changes form_ first and then redraws the list from it.
 */
#include "window/military/frmWj.h"

#include "program/Program.h"
#include "window/main/Looks.h"
#include "window/military/DialogParts.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

frmWj::frmWj(Program& p, quint8 role, QWidget* parent) : QDialog(parent), p_(p)
{
    setObjectName(QStringLiteral("frmWj"));
    setWindowTitle(QStringLiteral("选择武将"));
    setWindowIcon(AppIcon());
    lstWj_ = NamedList(this, "lstWj", false);
    QPushButton* up = NamedButton(this, "Command5", QStringLiteral("↑"));
    QPushButton* down = NamedButton(this, "Command6", QStringLiteral("↓"));
    QPushButton* ok = NamedButton(this, "cmdOk", QStringLiteral("确定"));
    ok->setDefault(true);
    auto* side = new QVBoxLayout;
    side->addWidget(up);
    side->addWidget(down);
    side->addStretch(1);
    side->addWidget(ok);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lstWj_, 1);
    layout->addLayout(side);
    resize(760, 420);
    connect(up, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(down, &QPushButton::clicked, this, [this] { moveSelected(+1); });
    connect(ok, &QPushButton::clicked, this, [this] {
        p_.EquipOrder = GeneralOrderText(form_);
        accept();
    });
    {
        WaitCursor wait;
        form_ = OpenGeneralOrder(p, role);
    }
    // Needs form_ to be open already, for its role and its order; -1 starts without a selected
    // row.
    showRows(-1);
}

void frmWj::showRows(int selectedRow)
{
    lstWj_->clear();
    lstWj_->addItems(GeneralOrderRows(p_.Roles[form_.role], form_));
    if (selectedRow >= 0)
        lstWj_->setCurrentRow(selectedRow);
}

void frmWj::moveSelected(int by)
{
    const int row = lstWj_->currentRow();
    // A current row need not be selected, so both are checked. row + by is used only after
    // MoveGeneral has accepted the move: row 3 moved by -1 is selected again as row 2.
    if (lstWj_->currentItem() && lstWj_->currentItem()->isSelected() && MoveGeneral(form_, row, by))
        showRows(row + by);
}
