#pragma once
#include "roles/GiftForm.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
struct Program;

// "赠送好友礼物设置": which friends of the role get which gift each day. It shows the friends and
// gifts read from the game, with the role's stored plan chosen.
class frmGift : public QDialog {
    Q_OBJECT
public:
    frmGift(Program& p, quint8 role, const GiftChoices& choices, QWidget* parent = nullptr);

    GiftPlan plan() const;

private:
    void command1Clicked();
    void showCount();

    Program& p_;
    quint8 role_;
    GiftChoices choices_;
    QListWidget* lstFd_ = nullptr;
    QComboBox* Combo1_ = nullptr;
    QCheckBox* Check1_ = nullptr;
    QLabel* lblCount_ = nullptr;
};

// Reads the selected role's friends and gifts from the game (the role is logged in first) and
// runs the dialog; a role that cannot be reached is reported instead.
void OpenGiftSettings(Program& p, QWidget* parent);
