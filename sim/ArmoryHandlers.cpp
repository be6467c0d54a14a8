// The equipment's gateway requests: one general's equipment ("junshi" 1 with junshiID=1),
// changing a piece (7) and taking one off (8); the smelting hall ("zhudi" 1, smelt 2); the
// blacksmith ("tiejiangpu" 2, strengthen).
#include "sim/Armory.h"
#include "sim/ArmyCall.h"
#include "sim/CityCall.h"
#include "sim/GatewayHandlers.h"
#include "sim/World.h"

namespace sim {

namespace {

// Returns a reference, so what the handlers change through it is the player's stored armory.
Armory& ArmoryOf(ArmyCall& c) { return c.world().armories().of(c.world(), c.player); }

Json NoPiece() { return Refusal(1, QStringLiteral("装备不存在")); }

// The strengthening fields describe the next try from the piece's present level. At level 3 they
// say 4 stones, a 70 percent chance and 10 more power.
Json PieceJson(const Piece& p, const City& city)
{
    return Json::object({{"name", p.name},
                         {"id", p.id},
                         {"rlWeili", p.rlWeili},
                         {"maxRlWeili", p.maxRlWeili},
                         {"useLevel", p.useLevel},
                         {"weili", p.weili},
                         {"nowQianghuaLevel", p.level},
                         {"maxQianghuaLevel", p.maxLevel},
                         {"hasQianghuaDaojuCount", city.countOf(StrengtheningItem())},
                         {"needQianghuaDaojuCount", StrengtheningItems(p.level)},
                         {"nextWeili", StrengtheningGain(p.level)},
                         {"successGailv", StrengtheningRate(p.level)},
                         {"qianghuaShowName", StrengtheningItem()},
                         {"isUsed", p.spare() ? 0 : 1}});
}

// The general's own piece of each type first, then every spare piece of that type.
Json PiecesByType(Armory& armory, const General& g, const City& city)
{
    // One list per type from 0 to 4, empty ones included. The entries don't carry their type, so a
    // list's position is what tells it.
    Json types = Json::array();
    for (int type = 0; type < kEquipTypes; ++type) {
        Json list = Json::array();
        if (const Piece* worn = armory.worn(g.id, type))
            list.append(PieceJson(*worn, city));
        for (const Piece& p : armory.pieces)
            if (p.type == type && p.spare())
                list.append(PieceJson(p, city));
        types.append(list);
    }
    return types;
}

// Changes and take-offs name the general's tab "junshiID=0".
bool OnEquipmentTab(const ArmyCall& c) { return c.param("junshiID") == QStringLiteral("0"); }

// Puts a spare piece on a general and frees the one worn there before. All checks come before the
// first write, so a refused request changes nothing.
Json Change(ArmyCall& c)
{
    if (!OnEquipmentTab(c))
        return BadParameters();
    const General* g = c.general();
    if (!g)
        return Refusal(1, QStringLiteral("武将不存在"));
    Armory& armory = ArmoryOf(c);
    const qint64 type = c.number("equipmentType");
    Piece* next = armory.piece(c.param("articleID"));
    // The piece must be spare, so it can't be taken off another general by putting it on this one.
    // It must also be of the type asked for, since worn() finds a general's piece by type.
    if (type < 0 || type >= kEquipTypes || !next || !next->spare() || next->type != type)
        return NoPiece();
    if (next->useLevel > g->level)
        return Refusal(2, QStringLiteral("武将等级不足"));
    Piece* old = armory.worn(g->id, int(type));
    // The request has to name the piece now being worn, or "0" for an empty place. A request based
    // on an outdated view is turned down here instead of replacing a piece the player didn't see.
    if (c.param("oldArticleID") != (old ? old->id : QStringLiteral("0")))
        return BadParameters();
    // Freed before the new piece is put on, so the general never has two pieces of one type, of
    // which worn() would find only the first.
    if (old)
        old->wornBy.clear();
    next->wornBy = g->id;
    return Done(QStringLiteral("更换装备成功"));
}

Json TakeOff(ArmyCall& c)
{
    if (!OnEquipmentTab(c))
        return BadParameters();
    const General* g = c.general();
    Piece* piece = ArmoryOf(c).piece(c.param("articleID"));
    // Comparing with the general's id covers two cases at once: a spare piece and one worn by
    // somebody else both get the same answer as a missing piece.
    if (!g || !piece || piece->wornBy != g->id)
        return NoPiece();
    piece->wornBy.clear();
    return Done(QStringLiteral("卸下装备成功"));
}

// Lists all spares, also those Smelt would refuse to take in; level and progress are sent along,
// which is what that refusal depends on.
Json Hall(ArmyCall& c)
{
    Armory& armory = ArmoryOf(c);
    Json spares = Json::array();
    for (const Piece& p : armory.pieces)
        if (p.spare())
            spares.append(Json::object({{"name", p.name},
                                        {"id", p.id},
                                        {"weili", p.weili},
                                        {"rlWeili", p.rlWeili},
                                        {"maxRlWeili", p.maxRlWeili},
                                        {"useLevel", p.useLevel},
                                        {"nowQianghuaLevel", p.level}}));
    return Json::object({{"error", 0}, {"contribution", armory.contribution}, {"block", spares}});
}

// Takes a spare into a worn piece, which raises its progress and perhaps its power, and uses up
// the spare and the contribution. One piece can't play both parts, as the first must be worn and
// the second spare.
Json Smelt(ArmyCall& c)
{
    const General* g = c.general();
    Armory& armory = ArmoryOf(c);
    Piece* main = armory.piece(c.param("activeID"));
    const Piece* spare = armory.piece(c.param("passiveID"));
    if (!g || !main || main->wornBy != g->id || !spare || !spare->spare())
        return NoPiece();
    // Only untouched pieces may be used up: any strengthening level or smelting progress rules a
    // spare out.
    if (spare->level > 0 || spare->rlWeili > 0)
        return Refusal(2, QStringLiteral("强化或熔炼过的装备不能作为附装"));
    if (main->rlWeili >= main->maxRlWeili)
        return Refusal(3, QStringLiteral("熔炼度已满"));
    if (armory.contribution < kSmeltCost)
        return Refusal(4, QStringLiteral("盟供不足"));
    // Must come before the next line: the gain is measured from the old progress, and once rlWeili
    // is updated it would be counted from the wrong start.
    const int gain = SmeltingGain(*main, *spare);
    main->rlWeili = SmeltingProgress(*main, *spare);
    main->weili += gain;
    armory.contribution -= kSmeltCost;
    // Copied because spare points into the vector that is about to be changed. Erasing moves later
    // pieces forward, so neither main nor spare may be used after it.
    const QString spareId = spare->id;
    std::erase_if(armory.pieces, [&spareId](const Piece& p) { return p.id == spareId; });
    return Done(QStringLiteral("熔炼成功，威力增加%1").arg(gain));
}

// Each try takes the level's items; it succeeds at the level's rate, drawn from the world.
Json Strengthen(ArmyCall& c)
{
    const General* g = c.general();
    Piece* piece = ArmoryOf(c).piece(c.param("articleID"));
    if (c.param("selectType") != QStringLiteral("0") || c.number("num") < 0)
        return BadParameters();
    if (!g || !piece || piece->wornBy != g->id)
        return NoPiece();
    if (piece->level >= piece->maxLevel)
        return Refusal(2, QStringLiteral("装备已强化到最高等级"));
    // Comes after the other checks because it takes the stones. They are gone even if the try
    // fails.
    if (!c.city.removeUnits(StrengtheningItem(), StrengtheningItems(piece->level)))
        return Refusal(3, QStringLiteral("强化道具不足"));
    // The rate is read before the level goes up. At level 3 a draw below 0.70 succeeds, and a
    // failed try leaves level and power as they were.
    const bool success = c.world().rng().uniform() * 100 < StrengtheningRate(piece->level);
    if (success) {
        // Power first, then level: the gain belongs to the level being left. From level 3 the
        // piece gets 10; with the two lines swapped it would get 12.
        piece->weili += StrengtheningGain(piece->level);
        ++piece->level;
    }
    // A failed try is still an answer with error 0, and only the message tells the two apart. The
    // piece is described after the change, so a success already shows the next level's cost and
    // rate.
    return Json::object({{"error", 0},
                         {"message", success ? QStringLiteral("强化成功") : QStringLiteral("强化失败")},
                         {"block", Json::object({{"tiejiangpu", Json::object({{"wjEquipment", PieceJson(*piece, c.city)}})}})}});
}

}  // namespace

// Shows a general together with the pieces worn and the spares that could replace them. It stands
// outside the unnamed namespace and isn't registered below, so other sources can call it.
Json EquipmentView(ArmyCall& c)
{
    const General* g = c.general();
    if (!g)
        return Refusal(1, QStringLiteral("武将不存在"));
    return Json::object({{"error", 0},
                         {"block", Json::object({{"wj", Json::object({{"id", g->id}, {"name", g->name}, {"level", g->level}})},
                                                 {"qianghua", Json::object({{"qianghua", PiecesByType(ArmoryOf(c), *g, c.city)}})}})}});
}

void AddArmoryHandlers(Gateway& gateway)
{
    AddArmyHandler(gateway, "junshi", 7, Change);
    AddArmyHandler(gateway, "junshi", 8, TakeOff);
    AddArmyHandler(gateway, "zhudi", 1, Hall);
    AddArmyHandler(gateway, "zhudi", 2, Smelt);
    AddArmyHandler(gateway, "tiejiangpu", 2, Strengthen);
}

}  // namespace sim
