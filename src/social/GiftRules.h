#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// Choosing who gets the day's gifts, from the gift page as the game sends it. The page is read
// as raw text where the game's own client did (names next to ids), and as JSON for its friend
// list.

struct GiftFriend {
    QString fid;
    QString name;
    bool online = false;
};

struct GiftReceivers {
    QStringList ids;     // joined with "%2C" for the send request
    QStringList names;   // joined with "," for the log
};

// The name of the gift `aid`: the last "name" value before `,"aid":"<aid>"` in the page.
QString GiftNameOf(const QString& page, const QString& aid);

// Up to n receivers, each player once, in four passes: the chosen ids ("%2C" list) that are
// friends on the page; the players to thank ("%2C," list of names) found on the page; online
// friends; any friends. Empty ids and "0" are never taken.
GiftReceivers PickGiftFriends(const QString& page, const QString& chosen, const QString& thanked,
                              const std::vector<GiftFriend>& friends, int n);

// The sender of a friend's gift mail: "您的好友" + name + "向您赠送了" + the gift. Empty for
// any other text.
QString GiftSenderName(const QString& content);

// The thank-you list after a gift from `name` arrived: the name first, an older entry of the
// same name dropped, at most GiftSendersKept names.
inline constexpr int GiftSendersKept = 50;
QString RememberGiftSender(const QString& thanked, const QString& name);
