/*
 * Keeps each player's quests, bandits, hotspots and war reports, and works out what lies on the
 * map. Affairs::of() lays out a new player's affairs once; after that, the changes that come with
 * time happen in PlayerAffairs::advance(), which has to be called with the current time before the
 * state is read. Quests, hotspots and reports draw their ids from one counter per player. The map
 * is not stored: cities and strongholds are computed from hashes, so the same spot gives the same
 * answer as long as the players stay the same.
 */
#include "sim/Affairs.h"

#include "sim/City.h"
#include "sim/World.h"

#include <algorithm>

namespace sim {

namespace {

constexpr qint64 kLordRenewMs = 2 * kHourMs;
constexpr qint64 kQuestRenewMs = 3 * kHourMs;   // prestige and alliance
constexpr qint64 kBanditRoundMs = kHourMs;
constexpr qint64 kQuestMinutesPerStar = 10;
constexpr int kRoamingBandits = 6;

const char* const kEventNames[] = {"每日签到", "登录有礼", "节日活动"};

qint64 RenewPeriod(int kind) { return kind == kLordQuest ? kLordRenewMs : kQuestRenewMs; }

// A quest of `stars` stars (0: as luck has it, mostly few).
Quest NewQuest(World& world, PlayerAffairs& a, int kind, int stars = 0)
{
    Rng& rng = world.rng();
    Quest q;
    q.id = a.newId();
    // The first draw gives up to 3 stars, and a 0 in the second adds two, so 3 + 2 = 5 is the
    // most. The awards and the duration follow from the stars: a lord quest of 3 runs 30 minutes
    // and pays 1200 and 900.
    q.stars = stars > 0 ? stars : std::min(rng.draw(1, 3) + (rng.draw(0, 3) == 0 ? 2 : 0), 5);
    q.durationMs = q.stars * kQuestMinutesPerStar * kMinuteMs;
    if (kind == kLordQuest)
        q.awards = {{QStringLiteral("铜币"), 400LL * q.stars}, {QStringLiteral("粮食"), 300LL * q.stars}};
    else
        q.awards = {{QStringLiteral("声望"), 20LL * q.stars}, {QStringLiteral("木材"), 200LL * q.stars}};
    return q;
}

// A friend request from a player of the server who is not a friend yet, else from a stranger.
Hotspot FriendRequestFor(World& world, PlayerAffairs& a, const Player& player)
{
    // Starts out as a stranger's request and is overwritten below if a player fits. Two ids are
    // taken, left to right: with 4200 next, the request is 4200 and the stranger "84201".
    Hotspot request{a.newId(), kFriendRequest, QStringLiteral("好友请求"), QStringLiteral("孙仲谋"), QStringLiteral("8") + a.newId()};
    City& city = world.economy().city(world, player);
    for (const Player& other : world.players())
        if (other.serverId == player.serverId && other.id != player.id && !city.neighbour(other.id, 1) && !city.neighbour(other.id, 2)) {
            request.from = other.name;
            request.fromId = other.id;
            break;
        }
    return request;
}

// Every new player finds a lord quest finished and waiting for its reward, three on offer, a
// friend request, an event prompt, a message and four war reports.
void LayOut(World& world, PlayerAffairs& a, const Player& player, qint64 now)
{
    for (int kind = 0; kind < kQuestKinds; ++kind) {
        a.renewOffer(world, kind, now);
        a.quests[size_t(kind)].refreshDay = ServerDay(now);
    }
    // front() below relies on the loop above having filled this list. The finished quest goes in
    // last and at the head, so the order is finished, one star, then two by luck.
    std::vector<Quest>& lord = a.quests[kLordQuest].quests;
    lord.front() = NewQuest(world, a, kLordQuest, 1);   // the first one on offer suits a young office
    Quest done = NewQuest(world, a, kLordQuest, 2);
    done.state = kQuestFinished;
    lord.insert(lord.begin(), done);

    a.hotspots.push_back(FriendRequestFor(world, a, player));
    a.hotspots.push_back({a.newId(), kEventPrompt, QStringLiteral("活动提醒"),
                          QString::fromUtf8(kEventNames[world.rng().draw(0, 2)]), QString()});
    a.hotspots.push_back({a.newId(), kPlainMessage, QStringLiteral("系统：欢迎来到三国时代"), QString(), QString()});

    auto report = [&a](int kind, const char* title, const char* side, const char* enemy, const char* officer) {
        WarReport w;
        w.id = a.newId();
        w.kind = kind;
        w.title = QString::fromUtf8(title);
        w.side = QString::fromLatin1(side);
        w.enemy = QString::fromUtf8(enemy);
        w.enemyOfficer = QString::fromUtf8(officer);
        return w;
    };
    WarReport plunder = report(5, "掠夺战报", "defend", "董仲颖", "华雄");
    plunder.rewards = {{0, 100}, {3, 50}};
    WarReport battle = report(8, "战斗战报", "attack", "", "张角");
    battle.result = QStringLiteral("W");
    battle.lottery = true;
    WarReport march = report(3, "敌军来袭", "", "npc", "黄巾军");
    // A kind only the game's own window describes, whose bonus only it claims: it stays listed
    // with its bonus.
    WarReport relief = report(kReliefReport, "援军战报", "defend", "孟优", "孟获");
    relief.lottery = true;
    a.reports = {plunder, battle, march, relief};
}

// The element of a list of affairs with that id; null when there is none.
template <typename List>
auto WithId(List& list, const QString& id) -> decltype(&list.front())
{
    // The pointer leads into the list itself, so a quest found here must not be held across
    // renewOffer(), which erases and adds elements.
    const auto it = std::find_if(list.begin(), list.end(), [&id](const auto& e) { return e.id == id; });
    return it == list.end() ? nullptr : &*it;
}

}  // namespace

QString QuestKindName(int kind)
{
    static const char* const names[] = {"junzhu", "shengwang", "lianmeng"};
    return kind >= 0 && kind < kQuestKinds ? QString::fromLatin1(names[kind]) : QString();
}

int MaxQuestRefreshes(int kind) { return kind == kLordQuest ? 10 : 5; }
int QuestOfficeLevel(int stars) { return 2 * stars; }
int QuestActionPoints(int stars) { return 2 * stars; }

void PlayerAffairs::advance(World& world, const City& city, qint64 now)
{
    const QString today = ServerDay(now);
    for (int kind = 0; kind < kQuestKinds; ++kind) {
        QuestOffer& offer = quests[size_t(kind)];
        for (Quest& q : offer.quests)
            if (q.state == kQuestRunning && now >= q.endsAt)
                q.state = kQuestFinished;
        // However long the player was away, the offer is renewed once, because renewOffer() sets
        // the next time after now.
        if (now >= offer.renewAt)
            renewOffer(world, kind, now);
        // Any other day resets the count, not just a later one, so it also starts afresh when the
        // world clock is set back.
        if (offer.refreshDay != today) {
            offer.refreshDay = today;
            offer.refreshesToday = 0;
        }
    }
    if (surpriseDay != today) {
        surpriseDay = today;
        surpriseDone = 0;
    }
    if (now >= surpriseUntil)
        surprise.clear();
    // LayOut() makes no bandits, so a new player's list is filled from here.
    if (now >= banditsUntil)
        renewBandits(world, city, now);
}

void PlayerAffairs::renewOffer(World& world, int kind, qint64 now)
{
    QuestOffer& offer = quests[size_t(kind)];
    // Only quests still on offer are replaced. Running and finished ones stay, so the list can
    // hold more than the number wanted.
    std::erase_if(offer.quests, [](const Quest& q) { return q.state == kQuestOffered; });
    const int wanted = kind == kLordQuest ? 3 : 1;
    for (int n = 0; n < wanted; ++n)
        offer.quests.push_back(NewQuest(world, *this, kind));
    const qint64 period = RenewPeriod(kind);
    // Renewals fall on whole multiples of the period, not one period after the last: with 2 hours,
    // a call at 5:10 or at 4:00 sets 6:00. The result is always later than now.
    offer.renewAt = (now / period + 1) * period;
}

void PlayerAffairs::renewBandits(World& world, const City& city, qint64 now)
{
    bandits.clear();
    // Each bandit has its own pair of levels, so no two are alike. Office level 6 gives a lowest
    // of 3, and then 3 or 4, 5 or 6, up to 13 or 14.
    const int lowest = std::max(1, city.officeLevel() - 3);
    for (int i = 0; i < kRoamingBandits; ++i) {
        const int level = lowest + 2 * i + world.rng().draw(0, 1);
        // Level 5 gets id 7. Level 1 would get -1 and is lifted to 1, which is also the id of
        // level 2; the two never meet, as only the first bandit can have either level.
        bandits.push_back({QString::number(2 * level - 3 + (level == 1 ? 2 : 0)), level, 300LL * level + 50LL * world.rng().draw(0, 5)});
    }
    banditsUntil = (now / kBanditRoundMs + 1) * kBanditRoundMs;
}

Quest* PlayerAffairs::quest(int kind, const QString& id)
{
    if (kind < 0 || kind >= kQuestKinds)
        return nullptr;
    return WithId(quests[size_t(kind)].quests, id);
}

Hotspot* PlayerAffairs::hotspot(const QString& id)
{
    return WithId(hotspots, id);
}

WarReport* PlayerAffairs::report(const QString& id)
{
    return WithId(reports, id);
}

bool PlayerAffairs::warReportsPending() const
{
    // Reading a report is not enough: one with a lottery stays pending until that is cleared.
    return std::any_of(reports.begin(), reports.end(), [](const WarReport& r) { return !r.read || r.lottery; });
}

QString PlayerAffairs::newId()
{
    return QString::number(nextId++);
}

PlayerAffairs& Affairs::of(World& world, const Player& player)
{
    const QString key = player.serverId + u'/' + player.id;
    auto it = players_.find(key);
    if (it == players_.end()) {
        PlayerAffairs a;
        // The start depends on the key, between 1000 and 100900 in steps of 100, and must be set
        // before LayOut(), which already takes ids.
        a.nextId = 1000 + static_cast<int>(Fnv1a(key) % 1000) * 100;
        LayOut(world, a, player, NowMs(world));
        it = players_.emplace(key, std::move(a)).first;
    }
    return it->second;
}

PlayerAffairs* Affairs::find(const QString& serverId, const QString& playerId)
{
    const auto it = players_.find(serverId + u'/' + playerId);
    return it == players_.end() ? nullptr : &it->second;
}

// ---- map --------------------------------------------------------------------------------------

std::pair<int, int> CityPosition(const Player& player)
{
    // Both coordinates lie between 100 and 499 and come from separate parts of the hash: 1000
    // gives x = 100 + 200 and y = 100 + 2.
    const quint64 h = Fnv1a(player.serverId + u'/' + player.id);
    return {100 + int(h % 400), 100 + int((h / 400) % 400)};
}

MapTile TileAt(const World& world, const Player& viewer, int x, int y)
{
    MapTile tile;
    tile.x = x;
    tile.y = y;
    // Cities are looked for first, so a city hides a stronghold on the same spot. If two cities
    // share a spot, the first in the player list is shown.
    for (const Player& other : world.players())
        if (other.serverId == viewer.serverId && CityPosition(other) == std::pair(x, y)) {
            tile.type = kCityTile;
            tile.text = other.name;
            tile.cityId = other.id;
            return tile;
        }
    // The viewer counts only through the server, so all its players see the same strongholds. A
    // hash divisible by 6 makes one: 30 gives level 1 + 5 = 6.
    const quint64 h = Fnv1a(QStringLiteral("%1/%2/%3/%4").arg(world.seed()).arg(viewer.serverId).arg(x).arg(y));
    if (h % 6 == 0) {
        tile.type = kStrongholdTile;
        tile.level = 1 + int((h / 6) % 12);
        tile.text = QStringLiteral("土匪据点Lv%1").arg(tile.level);
        // Three digits for each coordinate let StrongholdById() take the id apart again: (42, 305)
        // is "9042305".
        tile.cityId = QStringLiteral("9%1%2").arg(x, 3, 10, QLatin1Char('0')).arg(y, 3, 10, QLatin1Char('0'));
    }
    return tile;
}

bool StrongholdById(const World& world, const Player& viewer, const QString& cityId, MapTile& out)
{
    if (cityId.size() != 7 || !cityId.startsWith(u'9'))
        return false;
    bool okX = false, okY = false;
    const int x = cityId.mid(1, 3).toInt(&okX);
    const int y = cityId.mid(4, 3).toInt(&okY);
    if (!okX || !okY)
        return false;
    // The id is only a claim, so the tile is worked out afresh and must be a stronghold with
    // exactly this id. The tile is written to out even when the answer is false.
    out = TileAt(world, viewer, x, y);
    return out.type == kStrongholdTile && out.cityId == cityId;
}

}  // namespace sim
