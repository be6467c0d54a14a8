/*
 * Holds a player's equipment and the arithmetic for improving it. layOut fills a new armory from a
 * fixed table, toJson and fromJson carry it through the state file, and the free functions work
 * out what strengthening or smelting would bring without changing a piece. Applying those results
 * is left to the caller, who must ask for the gain before storing the new progress, as both start
 * from the old value.
 */
#include "sim/Armory.h"

#include "sim/StateReader.h"
#include "sim/World.h"

#include <cmath>

namespace sim {

namespace {

struct StartPiece {
    const char* wornBy;   // "" = spare
    const char* name;
    int type, useLevel, weili, rlWeili, level;
};

// The first generals (101 关平 lv 12, 102 廖化 lv 8, 105 黄月英 lv 20) wear a little; the spares
// hold better pieces (one too high for anybody) and cheap ones to smelt.
const StartPiece kStartPieces[] = {
    {"101", "铁剑", 0, 1, 20, 0, 0},    {"101", "布衣", 1, 1, 10, 0, 0},   {"102", "短刀", 0, 1, 15, 0, 0},
    {"105", "青铜盔", 2, 10, 30, 20, 1}, {"", "青铜剑", 0, 10, 35, 0, 0},  {"", "精钢剑", 0, 30, 60, 0, 0},
    {"", "皮甲", 1, 5, 18, 0, 0},       {"", "破头盔", 2, 1, 25, 0, 0},    {"", "旧战靴", 4, 1, 12, 0, 0},
    {"", "残破护符", 3, 1, 40, 0, 0},
};
constexpr qint64 kStartContribution = 10;
constexpr int kStartStones = 6;

// Attribute points per smelting progress: a threshold every `step` of the progress ratio, by
// the piece's use level in bands of ten (1-10, 11-20, ... 111-120).
double ThresholdStep(int useLevel)
{
    static const double steps[] = {0.48, 0.32, 0.24, 0.191, 0.16, 0.136, 0.12, 0.106, 0.096, 0.087, 0.08, 0.0732};
    // Use level 15 gives index (15 - 1) / 10 = 1 and so a step of 0.32. Levels outside 1 to 120
    // give 0, which SmeltingGain takes as "no gain".
    return useLevel >= 1 && useLevel <= 120 ? steps[(useLevel - 1) / 10] : 0;
}

int AttributePoints(double ratio, double step)
{
    int points = 0;
    for (int attribute = 1; attribute <= 4; ++attribute)
        points += static_cast<int>(std::trunc(1 + (ratio - attribute / 100.0) / step));
    return points;
}

}  // namespace

Piece* Armory::piece(const QString& id)
{
    for (Piece& p : pieces)
        if (p.id == id)
            return &p;
    return nullptr;
}

Piece* Armory::worn(const QString& officerId, int type)
{
    for (Piece& p : pieces)
        if (!officerId.isEmpty() && p.wornBy == officerId && p.type == type)
            return &p;
    return nullptr;
}

QString StrengtheningItem() { return QStringLiteral("强化石"); }
int StrengtheningItems(int level) { return level + 1; }
// Falls by ten points a level from 100 and stays at 10 from level 9 on.
int StrengtheningRate(int level) { return std::max(100 - 10 * level, 10); }
int StrengtheningGain(int level) { return 4 + 2 * level; }

int SmeltingProgress(const Piece& main, const Piece& spare)
{
    // Whole-number division drops the rest: a spare of power 24 adds 4, and one below 5 adds
    // nothing.
    return std::min(main.rlWeili + spare.weili / 5, main.maxRlWeili);
}

int SmeltingGain(const Piece& main, const Piece& spare)
{
    const double step = ThresholdStep(main.useLevel);
    // Both values are divisors below, so a zero has to leave here.
    if (step == 0 || main.maxRlWeili <= 0)
        return 0;
    // The difference in points between the progress after and before. For a piece of use level 1
    // at 0 of 100, a spare of power 35 lifts progress to 7, and the gain is 4 - 0 = 4.
    return AttributePoints(double(SmeltingProgress(main, spare)) / main.maxRlWeili, step)
           - AttributePoints(double(main.rlWeili) / main.maxRlWeili, step);
}

// Also puts stones into the player's city, so a second call for the same player would hand them
// out again. Asking for the army first makes sure the generals exist before pieces are matched to
// them.
Armory Armory::layOut(World& world, const Player& player)
{
    Army& army = world.armies().army(world, player);
    Armory a;
    for (const StartPiece& s : kStartPieces) {
        const QString wearer = QString::fromUtf8(s.wornBy);
        // A piece whose general isn't in the army is left out altogether, not turned into a spare.
        // It uses up no id either, as the counter moves only below.
        if (!wearer.isEmpty() && !army.general(wearer))
            continue;
        Piece p;
        p.id = QString::number(a.nextPieceId++);
        p.name = QString::fromUtf8(s.name);
        p.type = s.type;
        p.useLevel = s.useLevel;
        p.weili = s.weili;
        p.rlWeili = s.rlWeili;
        p.level = s.level;
        p.wornBy = wearer;
        a.pieces.push_back(p);
    }
    a.contribution = kStartContribution;
    world.economy().city(world, player).give(StrengtheningItem(), kStartStones);
    return a;
}

QJsonObject Armory::toJson() const
{
    return {{"pieces", WriteEach(pieces,
                           [](const Piece& p) {
                               return QJsonObject{{"id", p.id},         {"name", p.name},   {"type", p.type},
                                                  {"useLevel", p.useLevel}, {"weili", p.weili}, {"rlWeili", p.rlWeili},
                                                  {"maxRlWeili", p.maxRlWeili}, {"level", p.level}, {"maxLevel", p.maxLevel},
                                                  {"wornBy", p.wornBy}};
                           })},
            {"nextPieceId", nextPieceId},
            {"contribution", double(contribution)}};
}

Armory Armory::fromJson(const QJsonObject& json)
{
    const StateReader r{json, "armory"};
    Armory a;
    ReadEach(r.list("pieces"), "piece", [&a](const StateReader& p) {
        // Filled by position, so the values must keep the order of Piece's fields; six of them in
        // a row are plain ints that could be swapped unnoticed.
        a.pieces.push_back({p.text("id"), p.text("name"), int(p.number("type")), int(p.number("useLevel")),
                            int(p.number("weili")), int(p.number("rlWeili")), int(p.number("maxRlWeili")),
                            int(p.number("level")), int(p.number("maxLevel")), p.text("wornBy")});
    });
    a.nextPieceId = int(r.number("nextPieceId"));
    a.contribution = r.number("contribution");
    return a;
}

}  // namespace sim
