#include "sim/Challenges.h"

#include "sim/Army.h"
#include "sim/City.h"
#include "sim/StateReader.h"
#include "sim/World.h"

namespace sim {

namespace {

// One reward for each pass, in pass order; the array size ties the list to kPasses.
const char* const kPassRewards[kPasses] = {"铜币袋", "初级强化石", "2级粮食箱", "招贤书", "精铁", "中级强化石", "求贤令", "玄铁"};
const char* const kFloorRewards[] = {"初级强化石", "2级木材箱", "精铁", "铜币袋", "中级强化石"};

QJsonArray PoolJson(const SoldierPool& pool)
{
    QJsonArray out;
    for (qint64 n : pool)
        out.append(double(n));
    return out;
}

SoldierPool ReadPool(const StateReader& r)
{
    // The pool starts at zero, so a shorter saved list leaves the remaining kinds empty, and
    // entries beyond the array's size are ignored.
    SoldierPool pool{};
    const QJsonArray list = r.list("pool");
    for (qsizetype k = 0; k < list.size() && k < qsizetype(pool.size()); ++k) {
        if (!list[k].isDouble())
            r.fail("pool", "a list of soldier numbers");
        pool[size_t(k)] = static_cast<qint64>(list[k].toDouble());
    }
    return pool;
}

QJsonObject TowerJson(const Tower& t)
{
    QJsonArray rewards;
    for (const TowerReward& r : t.rewards)
        rewards.append(QJsonObject{{"floor", r.floor}, {"item", r.item}});
    return {{"day", t.day},           {"fightsToday", t.fightsToday},          {"extraToday", t.extraToday},
            {"bestFloor", t.bestFloor}, {"climbEndsAt", double(t.climbEndsAt)}, {"rewards", rewards},
            {"pool", PoolJson(t.pool)}};
}

Tower ReadTower(const QJsonObject& o, const char* what)
{
    const StateReader r{o, what};
    Tower t;
    t.day = r.text("day");
    t.fightsToday = int(r.number("fightsToday"));
    t.extraToday = int(r.number("extraToday"));
    t.bestFloor = int(r.number("bestFloor"));
    t.climbEndsAt = r.number("climbEndsAt");
    ReadEach(r.list("rewards"), what, [&t](const StateReader& e) { t.rewards.push_back({int(e.number("floor")), e.text("item")}); });
    t.pool = ReadPool(r);
    return t;
}

void NewDay(Tower& t, const QString& today)
{
    // Any difference in the day text counts as a new day. The best floor, a running climb, its
    // rewards and the pool are left alone.
    if (t.day == today)
        return;
    t.day = today;
    t.fightsToday = 0;
    t.extraToday = 0;
}

}  // namespace

int PassChallenge::type() const
{
    // The order matters: a fight under way hides everything else, and a loss comes before waiting
    // rewards. The waiting flag with an empty list counts as idle.
    if (fighting >= 0)
        return 2;
    if (lost)
        return 3;
    return rewardsWaiting && !rewards.empty() ? 1 : 0;
}

int PassChallenge::canTz(int pass) const
{
    // Waiting rewards count as a fresh start, so pass 0 is open again before they are claimed.
    const bool fresh = rewardsWaiting || (cleared == 0 && !lost && fighting < 0);
    if (fresh)
        return pass == 0 ? 1 : 0;
    // With 3 passes cleared, passes 0 to 2 give 3 and passes 4 to 7 give 0. Pass 3 gives 4 while
    // fought or lost, otherwise 1; an open pass from 4 on gives 2.
    if (pass < cleared)
        return 3;
    if (pass > cleared)
        return 0;
    if (lost || fighting >= 0)
        return 4;
    return pass < 4 ? 1 : 2;
}

QString PassRewardName(int pass) { return QString::fromUtf8(kPassRewards[pass % kPasses]); }
// Rises from 200 for pass 0 to 1250 for pass 7.
qint64 PassStrength(int pass) { return 200 + 150 * qint64(pass); }

int Tower::type(qint64 now) const
{
    // The clock is asked first because a running climb already holds its rewards. At exactly
    // climbEndsAt the climb is over.
    if (climbEndsAt > now)
        return 1;
    return rewards.empty() ? 0 : 3;
}

qint64 FloorStrength(int floor) { return 150 * qint64(floor); }
QString FloorRewardItem(int floor) { return QString::fromUtf8(kFloorRewards[floor % std::size(kFloorRewards)]); }
QString FloorRewardName(const TowerReward& reward)
{
    return QString::number(reward.floor) + QStringLiteral("层奖励：") + reward.item;
}

int Escort::type(qint64 now) const
{
    // The window matters only until a cart is started; a started escort runs on after it closes.
    if (cart < 0)
        return EscortOpen(now) ? 3 : 0;
    if (endsAt > now)
        return 4;
    return awardClaimed ? 2 : 1;
}

bool EscortOpen(qint64 nowMs)
{
    const qint64 t = ServerMsOfDay(nowMs);
    // Both ends belong to the window, so 11:30:00.000 is still open and one millisecond later is
    // not.
    return t >= 11 * kHourMs && t <= 11 * kHourMs + 30 * kMinuteMs;
}

// Every ten levels open one more cart: level 10 gives cart 0, level 25 gives 1, and from level 60
// on it stays at 5.
int HighestCart(int officeLevel) { return officeLevel < 10 ? -1 : std::min(officeLevel / 10 - 1, 5); }
qint64 CartAward(int cart) { return 2000 * qint64(cart + 1); }

void Challenges::advance(World& world, Army& army, qint64 now)
{
    PassChallenge& p = pass;
    // Runs before the day change below, so a fight that spans midnight is settled first. No later
    // fight can be pending, as StartPass refuses a start while one runs.
    if (p.fighting >= 0 && now >= p.fightEndsAt) {
        const General* g = army.general(p.fighter);
        const double own = g ? double(g->fightValue()) : 0.0;
        // The chance is the general's share of both strengths: 300 against pass 0 (200) wins 300 /
        // 500 = 60% of the time. A general no longer in the army counts as 0 and loses without a
        // random number being drawn.
        const bool won = own > 0 && world.rng().uniform() < own / (own + double(PassStrength(p.fighting)));
        if (won) {
            // The id counter is saved and never goes back, so rewards of different attempts do not
            // share the id a claim names.
            p.rewards.push_back({QString::number(p.nextRewardId++), PassRewardName(p.fighting)});
            // The eighth win closes the attempt: the count returns to 0 and the rewards become
            // claimable.
            if (++p.cleared == kPasses) {
                p.cleared = 0;
                p.rewardsWaiting = true;
            }
        } else {
            p.lost = true;
        }
        // Cleared after a win and a loss alike, so the same fight is not decided twice.
        p.fighting = -1;
        p.fighter.clear();
        p.fightEndsAt = 0;
    }
    const QString today = ServerDay(now);
    if (p.day != today) {
        // Only the number of attempts is daily; a half-finished attempt continues the next day.
        p.day = today;
        p.attemptsToday = 0;
    }
    NewDay(tower, today);
    NewDay(tomb, today);
    // A cart still under way is kept as well. The reset copies the pool, so soldiers already moved
    // into it are not lost.
    if (escort.day != today && (escort.cart < 0 || escort.awardClaimed))   // a waiting award stays
        escort = Escort{today, -1, 0, false, escort.pool};
}

Challenges Challenges::layOut(World&, const Player&) { return {}; }

QJsonObject Challenges::toJson() const
{
    QJsonArray passRewards;
    for (const PassReward& r : pass.rewards)
        passRewards.append(QJsonObject{{"aid", r.aid}, {"name", r.name}});
    return {{"pass", QJsonObject{{"day", pass.day},
                                 {"attemptsToday", pass.attemptsToday},
                                 {"cleared", pass.cleared},
                                 {"lost", pass.lost},
                                 {"fighting", pass.fighting},
                                 {"fighter", pass.fighter},
                                 {"fightEndsAt", double(pass.fightEndsAt)},
                                 {"rewards", passRewards},
                                 {"rewardsWaiting", pass.rewardsWaiting},
                                 {"nextRewardId", pass.nextRewardId}}},
            {"tower", TowerJson(tower)},
            {"tomb", TowerJson(tomb)},
            {"escort", QJsonObject{{"day", escort.day},
                                   {"cart", escort.cart},
                                   {"endsAt", double(escort.endsAt)},
                                   {"awardClaimed", escort.awardClaimed},
                                   {"pool", PoolJson(escort.pool)}}}};
}

Challenges Challenges::fromJson(const QJsonObject& json)
{
    const StateReader top{json, "challenges"};
    Challenges c;
    const QJsonObject passJson = top.object("pass");
    const StateReader p{passJson, "pass"};
    c.pass.day = p.text("day");
    c.pass.attemptsToday = int(p.number("attemptsToday"));
    c.pass.cleared = int(p.number("cleared"));
    c.pass.lost = p.flag("lost");
    // Pass 0 is a real pass, so a missing entry has to become -1 explicitly or a fight would
    // appear to be running. The escort's cart below follows the same rule.
    c.pass.fighting = passJson.contains(QLatin1String("fighting")) ? int(p.number("fighting")) : -1;
    c.pass.fighter = p.text("fighter");
    c.pass.fightEndsAt = p.number("fightEndsAt");
    ReadEach(p.list("rewards"), "pass", [&c](const StateReader& e) { c.pass.rewards.push_back({e.text("aid"), e.text("name")}); });
    c.pass.rewardsWaiting = p.flag("rewardsWaiting");
    // Keeps reward ids starting at 1 even if the saved counter is lower.
    c.pass.nextRewardId = std::max(int(p.number("nextRewardId")), 1);
    c.tower = ReadTower(top.object("tower"), "tower");
    c.tomb = ReadTower(top.object("tomb"), "tomb");
    const QJsonObject escortJson = top.object("escort");
    const StateReader e{escortJson, "escort"};
    c.escort.day = e.text("day");
    c.escort.cart = escortJson.contains(QLatin1String("cart")) ? int(e.number("cart")) : -1;
    c.escort.endsAt = e.number("endsAt");
    c.escort.awardClaimed = e.flag("awardClaimed");
    c.escort.pool = ReadPool(e);
    return c;
}

}  // namespace sim
