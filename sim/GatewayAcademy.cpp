// The academy: its technology table and starting a research.
#include "sim/SocialHandlers.h"
#include "sim/World.h"

namespace sim {

namespace {

constexpr int kAcademyKind = 7;

// Advances the academy to c.now before handing it out, so both handlers read levels and the
// running research as of this request. Go through here rather than fetching the academy directly.
Academy& AcademyOf(CityCall& c)
{
    Academy& a = c.call.world.academies().of(c.call.world, c.player);
    a.advance(c.now);
    return a;
}

// Returns the first academy in the city's building order, or null. The pointer refers into
// city.buildings, so it must not outlive a change to that list.
const Building* AcademyBuilding(const City& city)
{
    for (const Building& b : city.buildings)
        if (b.kind == kAcademyKind)
            return &b;
    return nullptr;
}

Json Technologies(CityCall& c)
{
    // The tile must hold an academy and buildingID must also name that kind; Research() instead
    // accepts an academy on any tile.
    const Building* b = c.city.buildingOnTile(static_cast<int>(c.number("tileID")));
    if (!b || b->kind != kAcademyKind || c.number("buildingID") != kAcademyKind)
        return Refusal(1, QStringLiteral("书院不存在"));
    const Academy& a = AcademyOf(c);
    Json groups = Json::array();
    for (int group = 0; group < kTechGroups; ++group) {
        Json techs = Json::array();
        for (int item = 0; item < TechItems(group); ++item) {
            // Each group starts at a multiple of kTechItems, even if TechItems(group) is smaller.
            // Research() computes the same index, and the two must stay in step. The ids sent out
            // are one-based, the index is zero-based.
            const int idx = group * kTechItems + item;
            const int level = a.levels[static_cast<size_t>(idx)];
            const bool running = a.researching == idx;
            techs.append(Json::object({{"name", TechName(group, item)},
                                       {"id", item + 1},
                                       {"classification", group + 1},
                                       {"nowLevel", level},
                                       {"limitLevel", TechLimit(group, level)},
                                       {"status", running ? 1 : 0},
                                       {"leavingsTime", running ? a.doneAt - c.now : 0}}));
        }
        groups.append(techs);
    }
    return Json::object({{"error", 0}, {"block", Json::object({{"shuyuanLevel", b->level}, {"types", groups}})}});
}

Json Research(CityCall& c)
{
    // studyID and soldierID are one-based while clientType is zero-based: studyID 2 with soldierID
    // 3 gives group 1 and item 2, and needs clientType 1. The range check has to precede the index
    // into levels.
    const int group = static_cast<int>(c.number("studyID")) - 1;
    const int item = static_cast<int>(c.number("soldierID")) - 1;
    if (group < 0 || group >= kTechGroups || item < 0 || item >= TechItems(group) || c.number("clientType") != group)
        return Refusal(1, QStringLiteral("科技不存在"));
    const Building* b = AcademyBuilding(c.city);
    if (!b)
        return Refusal(1, QStringLiteral("书院不存在"));
    Academy& a = AcademyOf(c);
    const int idx = group * kTechItems + item;
    const int level = a.levels[static_cast<size_t>(idx)];
    // One research runs at a time for the whole academy; a negative value means none is running.
    if (a.researching >= 0)
        return Refusal(2, QStringLiteral("已有科技正在研究中"));
    if (level >= kTechTopLevel)
        return Refusal(3, QStringLiteral("该科技已经研究到最高等级"));
    if (b->level < TechLimit(group, level))
        return Refusal(4, QStringLiteral("书院等级不足"));
    // The same amount is charged in money and again in wood. Both are checked before either is
    // reduced, so a refusal takes nothing.
    const qint64 cost = TechCost(level);
    if (c.player.money < cost || c.player.wood < cost)
        return Refusal(5, QStringLiteral("资源不足"));
    c.player.money -= cost;
    c.player.wood -= cost;
    a.researching = idx;
    a.doneAt = c.now + TechResearchMs(level);
    return Done(QStringLiteral("开始研究%1").arg(TechName(group, item)));
}

}  // namespace

void AddAcademyHandlers(Gateway& gateway, const EconomyOf& economyOf)
{
    AddCityHandler(gateway, economyOf, "shuyuan", 1, Technologies);
    AddCityHandler(gateway, economyOf, "shuyuan", 3, Research);
}

}  // namespace sim
