#pragma once
// The gift plan of a role (ZengSong): which friends get which gift, and whether the small gift
// bag may be used. The "赠送好友礼物设置" dialog reads the role's friends and gifts from the
// game and stores the plan.
#include <QString>
#include <QStringList>

struct Program;

// At most this many friends are chosen.
inline constexpr int MaxGiftFriends = 5;

struct GiftChoices {
    QStringList friendNames, friendIds;   // parallel lists, in the game's order
    QStringList giftNames, giftIds;       // parallel lists, in the game's order
};

// Logs the role in and reads its friends and the gifts on offer. Throws GameError when the
// role cannot be logged in or the game does not answer.
GiftChoices ReadGiftChoices(Program& p, quint8 role);

struct GiftPlan {
    QStringList friendIds;
    QString giftId;
    bool useSmallBag = false;
};
// Reads a stored ZengSong: ids joined by "%2C", "," gift id, "," flag.
GiftPlan ParseZengSong(const QString& text);
// The ZengSong text of a plan, or an empty text when it is not one that can be stored: a gift
// and 1 to MaxGiftFriends friends must be chosen.
QString ZengSongText(const GiftPlan& plan);

inline const QString GiftPlanRefused = QStringLiteral("未选择好友，或好友多于5个，或未选择礼物");

// Stores the plan in the role and its section. False (nothing stored) when the plan cannot be
// stored.
bool SaveGiftPlan(Program& p, quint8 role, const GiftPlan& plan);
