/*
 * Keeps each player's generals, soldiers and recruits, and the rules that price and unlock them.
 * Armies creates an army the first time it is asked for and stores it under server and player id;
 * after that, advance brings it up to a given time by ending missions and adding recruits. Nothing
 * here calls advance by itself, so a caller must do so before reading idle generals or recruit
 * counts. Soldier ids run arm by arm, four tiers each, and most of the soldier rules rest on that
 * numbering.
 */
#include "sim/Army.h"

#include "sim/City.h"
#include "sim/World.h"

#include <algorithm>
#include <stdexcept>

namespace sim {

namespace {

constexpr qint64 kRecruitCap = 2000;           // recruits stop growing here
constexpr qint64 kRecruitEveryMs = kMinuteMs;  // one recruit a minute
// One row per arm, one column per tier. Levels rise along a row, which lets UnlockedTiers simply
// count them.
constexpr int kUnlockLevels[kArms][kTiers] = {
    {1, 16, 31, 46}, {4, 19, 34, 49}, {7, 22, 37, 52}, {10, 25, 40, 55}, {13, 28, 43, 58}};

// Soldier 7 is tier (7 - 1) % 4 + 1 = 3 of arm (7 - 1) / 4 = 1. Ids start at 1, so callers must
// keep out 0, the mark of an empty slot.
int Tier(int soldierId) { return (soldierId - 1) % kTiers + 1; }
int ArmOf(int soldierId) { return (soldierId - 1) / kTiers; }

int QualityOrder(const QString& quality)
{
    static const QStringList words = {QStringLiteral("普通"), QStringLiteral("优秀"), QStringLiteral("精良"),
                                      QStringLiteral("史诗"), QStringLiteral("传说")};
    // Gives 1 to 5 in the order listed. An unknown word isn't found (-1) and so counts as 0.
    return static_cast<int>(words.indexOf(quality)) + 1;
}

struct StartGeneral {
    const char* name;
    const char* quality;
    int star, level, arm, loyalty;
    qint64 capacity;
    const char* state;
    const char* status;
    TroopSlot slot0;
};

// Every army starts with generals that need care: low loyalty, poisoned, dying abroad.
const StartGeneral kStartGenerals[] = {
    {"关平", "精良", 0, 12, 0, 88, 300, "", "空闲", {1, 200}},
    {"廖化", "优秀", 0, 8, 1, 55, 240, "", "空闲", {5, 120}},
    {"周仓", "普通", 0, 6, 0, 72, 200, "中毒", "空闲", {}},
    {"马岱", "史诗", 0, 15, 2, 90, 360, "濒死", "支援", {}},
    {"黄月英", "传说", 2, 20, 4, 96, 400, "", "空闲", {}},
};

Army LayOut(City& city, qint64 now)
{
    Army a;
    for (const StartGeneral& s : kStartGenerals) {
        General g;
        // Ids follow the table's order from 101. The armory's starting pieces name 101, 102 and
        // 105, so reordering the generals would change who wears them.
        g.id = QString::number(a.nextOfficerId++);
        g.name = QString::fromUtf8(s.name);
        g.quality = QString::fromUtf8(s.quality);
        g.star = s.star;
        g.level = s.level;
        g.arm = s.arm;
        g.loyalty = s.loyalty;
        g.capacity = s.capacity;
        g.state = QString::fromUtf8(s.state);
        g.status = QString::fromUtf8(s.status);
        g.troops[0] = s.slot0;
        a.generals.push_back(g);
    }
    a.treasures = {{QStringLiteral("bw1"), QStringLiteral("玉佩"), 5, 3},
                   {QStringLiteral("bw2"), QStringLiteral("兵书"), 10, 2},
                   {QStringLiteral("bw3"), QStringLiteral("和氏璧"), 20, 1}};
    a.free[1] = 100;
    a.free[5] = 60;
    a.recruits = 500;
    // Starts the recruit clock now; left at 0, advance would take it as not yet started.
    a.recruitsAt = now;
    city.give(QStringLiteral("初级征兵令"), 2);
    return a;
}

}  // namespace

qint64 General::soldiers() const
{
    qint64 n = 0;
    for (const TroopSlot& s : troops)
        n += s.count;
    return n;
}

// Level, quality, stars and troops added up. A level 12 general of quality 精良 with 200 tier 1
// soldiers has 1200 + 1500 + 0 + 600 = 3300.
qint64 General::fightValue() const
{
    qint64 strength = 0;
    for (const TroopSlot& s : troops)
        if (s.soldierId > 0)
            strength += s.count * Tier(s.soldierId) * 3;
    return level * 100 + QualityOrder(quality) * 500 + star * 200 + strength;
}

qint64 General::curePrice() const
{
    if (state == QStringLiteral("中毒"))
        return level * 40;
    if (state == QStringLiteral("濒死"))
        return level * 80;
    return 0;
}

void Army::advance(qint64 now)
{
    for (General& g : generals)
        if (g.busyUntil != 0 && now >= g.busyUntil) {
            g.busyUntil = 0;
            g.status = QStringLiteral("空闲");
        }
    // At the cap the clock is moved along, so time spent full isn't saved up and paid out once
    // recruits are used. A count already above the cap is left alone.
    if (recruitsAt == 0 || recruits >= kRecruitCap) {
        recruitsAt = now;
        return;
    }
    // The lower bound keeps a time before recruitsAt from taking recruits away.
    const qint64 grown = std::max<qint64>(0, (now - recruitsAt) / kRecruitEveryMs);
    recruits = std::min(kRecruitCap, recruits + grown);
    // Moves on by whole minutes only, so the remainder counts next time: after 150 seconds two
    // recruits are added and 30 seconds carry over.
    recruitsAt += grown * kRecruitEveryMs;
}

// The pointer leads into the vector, so it must not be kept across enlist, which can move all
// generals.
General* Army::general(const QString& id)
{
    const auto it = std::find_if(generals.begin(), generals.end(), [&id](const General& g) { return g.id == id; });
    return it == generals.end() ? nullptr : &*it;
}

Treasure* Army::treasure(const QString& aid)
{
    const auto it = std::find_if(treasures.begin(), treasures.end(), [&aid](const Treasure& t) { return t.aid == aid; });
    return it == treasures.end() ? nullptr : &*it;
}

qint64 Army::soldiersHeld() const
{
    qint64 n = 0;
    for (qint64 f : free)
        n += f;
    for (const General& g : generals)
        n += g.soldiers();
    return n;
}

bool Army::dispatch(const QString& id, qint64 until)
{
    General* g = general(id);
    if (!g || g->status != QStringLiteral("空闲"))
        return false;
    g->status = QStringLiteral("出征");
    // The time must not be 0, which advance reads as "no timer" and would never bring the general
    // back.
    g->busyUntil = until;
    return true;
}

General& Army::enlist(const QString& name, const QString& quality, int star, int arm)
{
    General g;
    g.id = QString::number(nextOfficerId++);
    g.name = name;
    g.quality = quality;
    g.star = star;
    g.arm = arm;
    g.status = QStringLiteral("空闲");
    generals.push_back(g);
    return generals.back();
}

BattleRecord& Army::record(BattleRecord battle)
{
    // Replaces any id the battle came with.
    battle.id = QString::number(nextBattleId++);
    battles.push_back(std::move(battle));
    if (battles.size() > kBattlesKept)
        battles.erase(battles.begin(), battles.end() - static_cast<std::ptrdiff_t>(kBattlesKept));
    return battles.back();
}

QString ArmName(int arm)
{
    static const char* const names[] = {"步兵将", "弓兵将", "骑兵将", "特种将", "器械将"};
    return arm >= 0 && arm < kArms ? QString::fromUtf8(names[arm]) : QString();
}

QString SoldierName(int soldierId)
{
    // In id order, four to an arm, matching Tier and ArmOf.
    static const char* const names[] = {"单刀兵", "剑盾兵", "长枪兵", "铁甲兵", "短弓兵", "火箭兵", "长弓兵",
                                        "穿甲兵", "轻骑兵", "弓骑兵", "枪骑兵", "重骑兵", "巨锤兵", "南蛮兵",
                                        "巨盾兵", "咒术师", "云梯",   "投石",   "冲车",   "井栏"};
    return soldierId >= 1 && soldierId <= kSoldierKinds ? QString::fromUtf8(names[soldierId - 1]) : QString();
}

// At office level 20, arm 0 has passed 1 and 16 but not 31, which gives 2 tiers.
int UnlockedTiers(int officeLevel, int arm)
{
    if (arm < 0 || arm >= kArms)
        return 0;
    return static_cast<int>(std::count_if(std::begin(kUnlockLevels[arm]), std::end(kUnlockLevels[arm]),
                                          [officeLevel](int level) { return level <= officeLevel; }));
}

bool SoldierUnlocked(int officeLevel, int soldierId)
{
    // The range is tested first, so Tier and ArmOf only see real ids.
    return soldierId >= 1 && soldierId <= kSoldierKinds && Tier(soldierId) <= UnlockedTiers(officeLevel, ArmOf(soldierId));
}

qint64 TrainingCost(int soldierId)
{
    static const qint64 costs[kTiers] = {5, 10, 20, 40};
    return soldierId >= 1 && soldierId <= kSoldierKinds ? costs[Tier(soldierId) - 1] : 0;
}

// 1000 to begin with and 500 for each level of a kind 4 building: two of them at levels 3 and 2
// make 3500.
qint64 SoldierRoom(const City& city)
{
    qint64 room = 1000;
    for (const Building& b : city.buildings)
        if (b.kind == 4)
            room += 500 * b.level;
    return room;
}

std::optional<qint64> ConscriptionRecruits(const QString& itemName)
{
    if (itemName == QStringLiteral("初级征兵令"))
        return 100;
    if (itemName == QStringLiteral("中级征兵令"))
        return 300;
    if (itemName == QStringLiteral("高级征兵令"))
        return 1000;
    return std::nullopt;
}

Army& Armies::army(World& world, const Player& player)
{
    const QString key = player.serverId + u'/' + player.id;
    auto it = armies_.find(key);
    // Looked up before laying out, because LayOut also gives the city items; running it on each
    // call would hand them out again.
    if (it == armies_.end())
        it = armies_.emplace(key, LayOut(world.economy().city(world, player), NowMs(world))).first;
    return it->second;
}

void Armies::setMarchMinuteMs(qint64 ms)
{
    if (ms < 100 || ms > kHourMs)
        throw std::invalid_argument("a march minute takes 100 ms to an hour");
    marchMinuteMs_ = ms;
}

// Never creates an army, unlike army(), so it gives nullptr for a player who has none yet. The key
// must be built the same way in both.
Army* Armies::find(const QString& serverId, const QString& playerId)
{
    const auto it = armies_.find(serverId + u'/' + playerId);
    return it == armies_.end() ? nullptr : &it->second;
}

}  // namespace sim
