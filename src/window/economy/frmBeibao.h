#pragma once
#include "economy/BackpackView.h"
#include "ground/BusyFlag.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QPushButton;
struct Program;

// "背包": the role's backpack. Opened as a chooser it picks items into the use or discard list
// (Program::ChooserText carries the list in and out); otherwise it uses or throws away the
// selected items at once. "整理背包" settles the backpack in both.
class frmBeibao : public QDialog {
    Q_OBJECT
public:
    // The role's backpack must have been read (LoadBackpack). A chooser starts with `lines`
    // and their selection (OpenChooser).
    frmBeibao(Program& p, quint8 role, std::optional<ChooserList> chooser, const Chooser& lines = {},
              QWidget* parent = nullptr);

private:
    std::vector<bool> selectedLines() const;
    void showLines(const std::vector<bool>& selected);
    void pick(bool replace);
    // Runs an action on the game, then reads the backpack again.
    void act(const std::function<void()>& action);

    Program& p_;
    quint8 role_;
    std::optional<ChooserList> chooser_;
    std::vector<BackpackLine> lines_;
    QListWidget* lstBeibao_ = nullptr;
    QLabel* lblUnlisted_ = nullptr;   // the items past the first 121, when there are any
    BusyFlag busy_;                   // "使用", "丢弃" or "整理背包" is talking to the game
};

// "选择" of a list in "自动使用": reads the backpack and lets the user pick items into `list`;
// the list as picked, or unchanged when the backpack could not be read (after telling the user).
QString ChooseItems(Program& p, quint8 role, ChooserList which, const QString& list, QWidget* parent);
// The backpack window on its own, to use or throw away items now.
void OpenBackpack(Program& p, quint8 role, QWidget* parent);
