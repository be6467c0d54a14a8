#pragma once
// A player's life beside the city: gifts to friends, the day's rewards (lottery draws, gift
// bags, liveness chests, national-war awards, the VIP gift, holiday quests) and the mailbox.
// The counters belong to one server day; the next day renews them from the world's seed, and
// brings a friend's gift by mail.
#include <QJsonObject>
#include <QString>

#include <map>
#include <set>
#include <vector>

#include "sim/City.h"

namespace sim {

class World;
struct Player;

struct Mail {
    int id = 0;
    QString title;
    QString content;
    QString attachment;   // item name; empty: none
    int num = 0;
    int status = 1;       // 1 unread, 2 read, 3 unread with attachment, 4 read with attachment
    qint64 sentAt = 0;
};

// A mail is kept seven days: after that it no longer opens, and the next server day removes it.
inline constexpr qint64 kMailKeptMs = 7 * 24 * kHourMs;
bool MailExpired(const Mail& mail, qint64 now);

struct HolidayQuest {
    QString taskId;
    qint64 yuanbao = 0;
    qint64 doneAt = 0;    // finished (reward waiting) from then on
};

struct SocialLife {
    QString day;                   // the server day the counters belong to
    int sendsToday = 0;
    bool extraSends = false;       // the send-count item was used today
    bool giftEventRewarded = false;
    int drawsLeft = 0;
    qint64 drawToken = 0;          // the draw the lottery offers; changes with every draw
    int bagsLeft = 0;
    int livenessYesterday = 0;
    std::set<int> chestsOpened;    // award indices 0..2
    bool warHeld = false;          // a national war was fought yesterday
    int warAwards = 0;
    bool vipClaimed = false;
    std::vector<HolidayQuest> holidayQuests;
    std::vector<Mail> mails;       // newest first
    int nextMailId = 1;

    void deliver(const QString& title, const QString& content, const QString& attachment, int num, qint64 now);
    Mail* mail(int id);
};

// Every player's life, made at first use.
class Society {
public:
    // The life moved to `now`: a new server day renews the counters. The city gives the
    // friends who send gifts.
    SocialLife& life(World& world, const Player& player, const City& city, qint64 now);
    SocialLife* find(const QString& serverId, const QString& playerId);

    QJsonObject toJson() const;
    static Society fromJson(const QJsonObject& json);   // throws std::runtime_error

private:
    std::map<QString, SocialLife> lives_;
};

// A new friend as the city lists it: no farm seen yet, a tree waiting for water.
Neighbour NewFriend(const QString& fid, const QString& name, qint64 now);
// Makes two players friends of each other, unless one already lists the other.
void Befriend(World& world, const Player& a, const Player& b, qint64 now);

// Tables the handlers share.
struct GiftKind {
    const char* aid;
    const char* name;
};
const std::vector<GiftKind>& GiftKinds();
inline constexpr int kBaseSends = 5;
inline constexpr int kExtraSends = 5;
inline constexpr const char* kSendCountItem = "赠送令";
inline constexpr const char* kGiftEventTitle = "赠送好友礼品活动";
inline constexpr int kDrawsPerDay = 3;
inline constexpr int kMostBags = 3;
// Start of the server day (UTC+8) that `now` falls in, in milliseconds since 1970.
qint64 ServerDayStartMs(qint64 now);

}  // namespace sim
