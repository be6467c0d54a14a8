/*
 * Shows a role's backpack in one of two modes, set by whether a ChooserList is given. As a chooser
 * it turns the selected lines into list text that travels through Program::ChooserText; otherwise
 * its buttons act on the items in the game. The two free functions read the backpack first and
 * then run the window modally. Row k of the list box always stands for lines_[k], and both the
 * selection flags and the refresh after an action rest on that.
 */
#include "window/economy/frmBeibao.h"

#include "ground/Host.h"
#include "program/Program.h"
#include "window/main/Looks.h"
#include "window/military/DialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString LoadFailed = QStringLiteral("数据加载失败，请确定游戏可正常通过再试");
}

frmBeibao::frmBeibao(Program& p, quint8 role, std::optional<ChooserList> chooser, const Chooser& lines, QWidget* parent)
    : QDialog(parent), p_(p), role_(role), chooser_(chooser)
{
    setObjectName(QStringLiteral("frmBeibao"));
    setWindowIcon(AppIcon());
    lstBeibao_ = NamedList(this, "lstBeibao", true);
    // Both modes share the two buttons, so ChooserCaptions has to give at least two captions.
    const QStringList captions = chooser ? ChooserCaptions(*chooser) : QStringList{QStringLiteral("使用"), QStringLiteral("丢弃")};
    QPushButton* first = NamedButton(this, "Command1", captions[0]);
    QPushButton* second = NamedButton(this, "Command2", captions[1]);
    QPushButton* settle = NamedButton(this, "Command3", QStringLiteral("整理背包"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(first);
    buttons->addWidget(second);
    buttons->addStretch(1);
    buttons->addWidget(settle);
    lblUnlisted_ = new QLabel(this);
    lblUnlisted_->setObjectName(QStringLiteral("lblUnlisted"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstBeibao_, 1);
    layout->addWidget(lblUnlisted_);
    layout->addLayout(buttons);
    resize(520, 440);

    if (chooser) {
        lines_ = lines.lines;
        showLines(lines.selected);
        connect(first, &QPushButton::clicked, this, [this] { pick(true); });
        connect(second, &QPushButton::clicked, this, [this] { pick(false); });
    } else {
        lines_ = BackpackLines(p_.Roles[role_]);
        showLines({});
        connect(first, &QPushButton::clicked, this, [this] {
            // The selection is taken at the click and copied into the action, so it does not
            // depend on what the list box shows later.
            const std::vector<bool> selected = selectedLines();
            act([this, selected] { UseSelected(p_, role_, lines_, selected); });
        });
        connect(second, &QPushButton::clicked, this, [this] {
            const std::vector<bool> selected = selectedLines();
            act([this, selected] { DiscardSelected(p_, role_, lines_, selected); });
        });
    }
    connect(settle, &QPushButton::clicked, this, [this] { act([this] { SettleBackpack(p_); }); });
}

// Gives one flag per row in row order, so flag k belongs to lines_[k] as long as showLines was the
// last to fill the box.
std::vector<bool> frmBeibao::selectedLines() const
{
    std::vector<bool> selected;
    for (int i = 0; i < lstBeibao_->count(); ++i)
        selected.push_back(lstBeibao_->item(i)->isSelected());
    return selected;
}

void frmBeibao::showLines(const std::vector<bool>& selected)
{
    setWindowTitle(BackpackCaption(p_.Roles[role_]));
    const QString unlisted = UnlistedItemsNote(p_.Roles[role_]);
    lblUnlisted_->setText(unlisted);
    lblUnlisted_->setVisible(!unlisted.isEmpty());
    // Clearing also drops the selection, so a caller that wants to keep it must call
    // selectedLines() first, as act does.
    lstBeibao_->clear();
    for (size_t k = 0; k < lines_.size(); ++k) {
        lstBeibao_->addItem(lines_[k].text);
        // The flags may be fewer than the lines: {} selects nothing, and {true} with three lines
        // selects just the first.
        lstBeibao_->item(static_cast<int>(k))->setSelected(k < selected.size() && selected[k]);
    }
}

void frmBeibao::pick(bool replace)
{
    QStringList refused;
    // The first button passes replace as true, the second as false. Items that are turned away
    // come back in refused; they are reported, and the window still closes with the new
    // ChooserText.
    p_.ChooserText = AddPickedItems(p_.ChooserText, lines_, selectedLines(), replace, &refused);
    if (!refused.isEmpty())
        p_.host->message(RefusedItemsMessage(refused));
    accept();
}

void frmBeibao::act(const std::function<void()>& action)
{
    bool ran = false;
    {
        // The inner block ends the busy state before the list is rebuilt. The exception is caught
        // within the function given to busy_.run; when the action itself throws, the backpack is
        // not read again.
        DialogBusy busy(this);
        ran = busy_.run([&] {
            try {
                action();
                LoadBackpack(p_, role_);
            } catch (const std::exception&) {
                p_.host->message(LoadFailed);
            }
        });
    }
    if (!ran)
        return;
    if (!chooser_) {
        lines_ = BackpackLines(p_.Roles[role_]);
        showLines({});
        return;
    }
    // A chooser keeps what the user picked, by name, over the backpack as it is now.
    QString picked = QStringLiteral(",");
    // The flags refer to the old lines, so they must be read before lines_ is replaced. With A, B
    // and C shown and A and C selected, picked becomes ",A,C,".
    const std::vector<bool> selected = selectedLines();
    for (size_t k = 0; k < lines_.size() && k < selected.size(); ++k)
        if (selected[k])
            picked += lines_[k].name + u',';
    const Chooser now = OpenChooser(p_.Roles[role_], *chooser_, picked);
    // If the chooser cannot be built, the old lines and their selection stay as they are.
    if (!now.loaded)
        return;
    lines_ = now.lines;
    showLines(now.selected);
}

QString ChooseItems(Program& p, quint8 role, ChooserList which, const QString& list, QWidget* parent)
{
    Chooser chooser;
    // The wait cursor lasts only for this block, so it is gone before a message or the window
    // appears. An exception skips the assignment to chooser, and the loaded check below covers
    // that case too.
    try {
        WaitCursor wait;
        LoadBackpack(p, role);
        chooser = OpenChooser(p.Roles[role], which, list);
    } catch (const std::exception&) {
    }
    if (!chooser.loaded) {
        p.host->message(LoadFailed);
        return list;
    }
    // Set before the window opens, so closing it without picking returns the list as it came in.
    p.ChooserText = list;
    frmBeibao window(p, role, which, chooser, parent);
    window.exec();
    return p.ChooserText;
}

void OpenBackpack(Program& p, quint8 role, QWidget* parent)
{
    try {
        WaitCursor wait;
        LoadBackpack(p, role);
    } catch (const std::exception&) {
        p.host->message(LoadFailed);
        return;
    }
    frmBeibao window(p, role, std::nullopt, {}, parent);
    window.exec();
}
