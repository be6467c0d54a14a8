/*
 * Keeps each player's daily counters, rewards and mailbox in one map, keyed by server id and
 * player id. Society::life creates a record at first use and, when the server day differs from the
 * stored one, lets StartDay renew it with random numbers that depend on the world's seed, the
 * player and the day. The map is written to JSON and read back with the day included, so a
 * reloaded record is not renewed again on the same day. Befriend changes the cities' neighbour
 * lists, from which StartDay picks the friend who sends a gift.
 */
#include "sim/Society.h"

#include "sim/City.h"
#include "sim/Rng.h"
#include "sim/StateReader.h"
#include "sim/World.h"

#include <QHash>

#include <algorithm>

namespace sim {

namespace {

constexpr qint64 kDayMs = 24 * kHourMs;
const char* const kFriendGiftTitle = "好友赠礼";

Rng DayRng(const World& world, const QString& key, const QString& day)
{
    // The fixed hash seed keeps Qt's per-process random seed out of the result; with that seed the
    // same player and day could draw differently after a restart.
    return Rng(world.seed() ^ qHash(key + u'@' + day, size_t(0x5eed)));
}

// Yesterday's counters give way to today's; unclaimed bags and war awards wait.
void StartDay(SocialLife& life, Rng& rng, const QString& day, const City& city, qint64 now)
{
    // Must be read before the day is overwritten: an empty day marks a record that was never
    // started, which earns the welcome mail below.
    const bool first = life.day.isEmpty();
    life.day = day;
    life.sendsToday = 0;
    life.extraSends = false;
    life.giftEventRewarded = false;
    life.drawsLeft = kDrawsPerDay;
    // All draws of the day come from one generator in this order, so adding or moving one changes
    // the values after it for the same seed.
    life.drawToken = rng.draw(1000, 9999);
    // Unclaimed bags add up to the cap of 3: a record goes from 0 to 1 on its first day, and one
    // with 3 stays at 3. Days without a call add nothing, as only the renewal counts.
    life.bagsLeft = std::min(life.bagsLeft + 1, kMostBags);
    life.livenessYesterday = rng.draw(120, 620);
    life.chestsOpened.clear();
    life.warHeld = rng.draw(0, 2) != 0;
    if (life.warHeld)
        life.warAwards += rng.draw(1, 2);
    life.vipClaimed = false;

    const qint64 dayStart = ServerDayStartMs(now);
    const QString serial = QString(day).remove(u'-').right(4);
    // The first quest is finished from the start of the day, the second from noon server time. The
    // suffixes 01 and 02 keep the two ids of a day apart.
    life.holidayQuests = {{serial + QStringLiteral("01"), 10, dayStart}, {serial + QStringLiteral("02"), 20, dayStart + 12 * kHourMs}};

    std::erase_if(life.mails, [now](const Mail& m) { return MailExpired(m, now); });
    if (first)
        life.deliver(QStringLiteral("系统奖励"), QStringLiteral("欢迎来到三国时代，请收下新手奖励。"), QStringLiteral("2级铜币箱"), 1, now);
    std::vector<const Neighbour*> friends;
    for (const Neighbour& n : city.neighbours)
        if (n.relation == 1)
            friends.push_back(&n);
    // Without friends the draw below would have the range 0 to -1 and no giver to index.
    if (!friends.empty()) {
        const Neighbour& giver = *friends[static_cast<size_t>(rng.draw(0, int(friends.size()) - 1))];
        const QString gift = QString::fromUtf8(GiftKinds()[static_cast<size_t>(rng.draw(0, int(GiftKinds().size()) - 1))].name);
        // The two-argument form of arg fills both places in one pass, so a "%2" inside a player's
        // name stays as it is.
        life.deliver(QString::fromUtf8(kFriendGiftTitle), QStringLiteral("您的好友%1向您赠送了%2").arg(giver.name, gift), gift, 1, now);
    }
}

QJsonArray Numbers(const std::set<int>& numbers)
{
    QJsonArray out;
    for (int n : numbers)
        out.append(n);
    return out;
}

// The keys must stay the same as in ReadLife. The 64-bit values are written as doubles, which hold
// whole numbers exactly up to 2^53, far above any present time in milliseconds.
QJsonObject LifeJson(const SocialLife& l)
{
    return {
        {"day", l.day},
        {"sendsToday", l.sendsToday},
        {"extraSends", l.extraSends},
        {"giftEventRewarded", l.giftEventRewarded},
        {"drawsLeft", l.drawsLeft},
        {"drawToken", double(l.drawToken)},
        {"bagsLeft", l.bagsLeft},
        {"livenessYesterday", l.livenessYesterday},
        {"chestsOpened", Numbers(l.chestsOpened)},
        {"warHeld", l.warHeld},
        {"warAwards", l.warAwards},
        {"vipClaimed", l.vipClaimed},
        {"holidayQuests", WriteEach(l.holidayQuests, [](const HolidayQuest& q) {
             return QJsonObject{{"taskId", q.taskId}, {"yuanbao", double(q.yuanbao)}, {"doneAt", double(q.doneAt)}};
         })},
        {"mails", WriteEach(l.mails, [](const Mail& m) {
             return QJsonObject{{"id", m.id}, {"title", m.title}, {"content", m.content}, {"attachment", m.attachment},
                                {"num", m.num}, {"status", m.status}, {"sentAt", double(m.sentAt)}};
         })},
        {"nextMailId", l.nextMailId},
    };
}

// An absent member reads as zero, false or empty. A record without "day" therefore counts as new
// at the next call of life and gets the welcome mail again.
SocialLife ReadLife(const QJsonObject& o)
{
    const StateReader r{o, "social life"};
    SocialLife l;
    l.day = r.text("day");
    l.sendsToday = int(r.number("sendsToday"));
    l.extraSends = r.flag("extraSends");
    l.giftEventRewarded = r.flag("giftEventRewarded");
    l.drawsLeft = int(r.number("drawsLeft"));
    l.drawToken = r.number("drawToken");
    l.bagsLeft = int(r.number("bagsLeft"));
    l.livenessYesterday = int(r.number("livenessYesterday"));
    for (const QJsonValue& n : r.list("chestsOpened"))
        l.chestsOpened.insert(n.toInt());
    l.warHeld = r.flag("warHeld");
    l.warAwards = int(r.number("warAwards"));
    l.vipClaimed = r.flag("vipClaimed");
    ReadEach(r.list("holidayQuests"), "holiday quest", [&](const StateReader& q) {
        l.holidayQuests.push_back({q.text("taskId"), q.number("yuanbao"), q.number("doneAt")});
    });
    ReadEach(r.list("mails"), "mail", [&](const StateReader& m) {
        // The values follow the order of Mail's members, so a member added to the struct in the
        // middle must be added here at the same place.
        l.mails.push_back({int(m.number("id")), m.text("title"), m.text("content"), m.text("attachment"), int(m.number("num")),
                           int(m.number("status")), m.number("sentAt")});
    });
    // Mail ids start at 1, while an absent counter reads as 0.
    l.nextMailId = std::max(1, int(r.number("nextMailId")));
    return l;
}

}  // namespace

void SocialLife::deliver(const QString& title, const QString& content, const QString& attachment, int num, qint64 now)
{
    // Inserting at the front keeps the newest mail first, and moves the others: a pointer obtained
    // from mail() is no longer valid afterwards. The status is 3 with an attachment and 1 without.
    mails.insert(mails.begin(), Mail{nextMailId++, title, content, attachment, num, attachment.isEmpty() ? 1 : 3, now});
}

bool MailExpired(const Mail& mail, qint64 now) { return mail.sentAt + kMailKeptMs <= now; }

Mail* SocialLife::mail(int id)
{
    const auto it = std::find_if(mails.begin(), mails.end(), [id](const Mail& m) { return m.id == id; });
    return it == mails.end() ? nullptr : &*it;
}

SocialLife& Society::life(World& world, const Player& player, const City& city, qint64 now)
{
    const QString key = player.serverId + u'/' + player.id;
    SocialLife& life = lives_[key];
    const QString day = ServerDay(now);
    // Any difference renews the record, so a clock set back to an earlier day does so too.
    if (life.day != day) {
        Rng rng = DayRng(world, key, day);
        StartDay(life, rng, day, city, now);
    }
    return life;
}

// Neither creates a record nor renews it: the counters may still be those of an earlier day.
SocialLife* Society::find(const QString& serverId, const QString& playerId)
{
    const auto it = lives_.find(serverId + u'/' + playerId);
    return it == lives_.end() ? nullptr : &it->second;
}

QJsonObject Society::toJson() const
{
    return {{"lives", WriteEachMember(lives_, LifeJson)}};
}

Society Society::fromJson(const QJsonObject& json)
{
    Society society;
    ReadEachMember(StateReader{json, "society"}.object("lives"), "life",
                   [&](const QString& key, const QJsonObject& life) { society.lives_.emplace(key, ReadLife(life)); });
    return society;
}

Neighbour NewFriend(const QString& fid, const QString& name, qint64 now)
{
    return Neighbour{fid, name, 1, {}, MoneyTree{0, now, 0, false}, {}};
}

void Befriend(World& world, const Player& a, const Player& b, qint64 now)
{
    City& ofA = world.economy().city(world, a);
    City& ofB = world.economy().city(world, b);
    // Each side is checked alone: if a lists b but b does not list a, only b's list grows. An
    // entry with relation 2 also prevents a new friend entry.
    if (!ofA.neighbour(b.id, 1) && !ofA.neighbour(b.id, 2))
        ofA.neighbours.push_back(NewFriend(b.id, b.name, now));
    if (!ofB.neighbour(a.id, 1) && !ofB.neighbour(a.id, 2))
        ofB.neighbours.push_back(NewFriend(a.id, a.name, now));
}

const std::vector<GiftKind>& GiftKinds()
{
    static const std::vector<GiftKind> kinds = {{"1", "鲜花"}, {"2", "美酒"}, {"3", "玉佩"}, {"102", "招贤书"}};
    return kinds;
}

qint64 ServerDayStartMs(qint64 now)
{
    const qint64 offset = WorldClock::kServerUtcOffsetSeconds * kSecondMs;
    // The offset moves the time to server time, the integer division drops the hours, and the
    // offset is taken off again. With UTC+8, 20:00 UTC becomes 28 h, then 24 h, and gives 16:00
    // UTC, which is midnight on the server.
    return (now + offset) / kDayMs * kDayMs - offset;
}

}  // namespace sim
