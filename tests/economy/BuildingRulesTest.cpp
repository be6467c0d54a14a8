// Which building comes next, where a new one goes, and how many constructions may run.
#include "economy/BuildingRules.h"

#include "support/TestProgram.h"

#include "ground/Dates.h"
#include "program/Settings.h"

#include <gtest/gtest.h>

namespace {

// A city: the office and the wall, then buildings of the given kinds and levels on lots 1, 2, ...
void LayOut(RoleRecord& r, int officeLevel, const std::vector<std::pair<int, int>>& kindLevels)
{
    r.buildings = {};
    r.buildings[0] = {1, 50, 0, static_cast<quint8>(officeLevel), 0};
    r.buildings[1] = {2, 51, 0, 3, 0};
    int slot = 2;
    for (const auto& [kind, level] : kindLevels) {
        r.buildings[static_cast<size_t>(slot)] = {static_cast<quint8>(kind), static_cast<quint8>(slot - 1), 0,
                                                  static_cast<quint8>(level), 0};
        ++slot;
    }
}

// 24 buildings on lots: the city below office level 10 is full.
std::vector<std::pair<int, int>> FullCity(int level)
{
    std::vector<std::pair<int, int>> b;
    for (int i = 0; i < 9; ++i)
        b.push_back({3, level});
    for (int i = 0; i < 7; ++i)
        b.push_back({4, level});
    for (int kind = 5; kind <= 10; ++kind)
        b.push_back({kind, level});
    b.push_back({5, level});
    b.push_back({6, level});
    std::sort(b.begin(), b.end());
    return b;
}

struct RulesTest : ::testing::Test {
    RulesTest() { ResetRoleSettings(r); }
    TestProgram tp;
    RoleRecord& r = tp.p.role(1);
    int choose() { return ChooseBuildTarget(tp.p, 1); }
};

TEST_F(RulesTest, LowestLevelFirstAmongTheAllowedIdleBuildings)
{
    auto city = FullCity(4);
    city[3].second = 2;    // a 民居
    city[12].second = 2;   // a 军营, later in the list
    LayOut(r, 5, city);
    EXPECT_EQ(choose(), 5);
    r.buildings[5].state = 3;   // that one is being built: the next lowest
    EXPECT_EQ(choose(), 14);
    r.Building = QStringLiteral("0111111111");   // 民居 not allowed
    r.buildings[5].state = 0;
    EXPECT_EQ(choose(), 14);
}

TEST_F(RulesTest, ABuildingAtTheOfficeLevelIsNeverChosen)
{
    LayOut(r, 4, FullCity(4));
    const double now = tp.p.clock->now();
    EXPECT_EQ(choose(), 0);
    EXPECT_DOUBLE_EQ(r.ResourceWaitUntil, now + 30 * OneMinute);
    EXPECT_DOUBLE_EQ(r.BuildDue, now + 30 * OneMinute);
}

TEST_F(RulesTest, OneOfEachKindFallsBackToTheLowestIdleHousing)
{
    auto city = FullCity(4);
    city[0].second = 1;
    city[1].second = 2;
    LayOut(r, 5, city);
    r.Building = QStringLiteral("1000000000");
    r.buildings[2].state = 3;   // the first 民居, the only one this strategy looks at, is busy
    EXPECT_EQ(choose(), 3);
    r.buildings[2].state = 0;
    EXPECT_EQ(choose(), 2);
}

TEST_F(RulesTest, EmptyLotsGetHousingUpToTheWantedNumberThenBarracks)
{
    std::vector<std::pair<int, int>> city(8, {3, 1});
    city.push_back({4, 1});
    LayOut(r, 5, city);
    EXPECT_EQ(choose(), NewHousing);
    EXPECT_EQ(FindFreeTile(r), "10");
    r.MinJuN = 8;
    EXPECT_EQ(choose(), NewBarracks);

    // From office level 10 on, the lots up to 34 are filled too.
    LayOut(r, 10, FullCity(4));
    EXPECT_EQ(choose(), NewBarracks);
    EXPECT_EQ(FindFreeTile(r), "25");
    LayOut(r, 9, FullCity(4));
    EXPECT_EQ(choose(), 2);
}

TEST_F(RulesTest, FreeTileIsZeroWhenEveryLotIsTaken)
{
    LayOut(r, 5, FullCity(1));
    EXPECT_EQ(FindFreeTile(r), "25");
    r.buildings[0].tile = 25;
    EXPECT_EQ(FindFreeTile(r), "0");
}

TEST_F(RulesTest, ConstructionSlotsAndSpeedUpSettings)
{
    struct Vip {
        int level;
        int slots;
    } vips[] = {{0, 2}, {4, 3}, {5, 4}, {6, 4}, {7, 2}};
    for (const Vip& v : vips) {
        r.vipLevel = static_cast<qint16>(v.level);
        EXPECT_EQ(ConstructionSlots(r, false), v.slots) << v.level;
        EXPECT_EQ(ConstructionSlots(r, true), v.slots + 2) << v.level;
    }

    struct Setting {
        const char* building;
        int mode;
        int maxItems;
    } settings[] = {{"1111111111", 1, 6}, {"1111111113,0", 3, 0}, {"1111111112,3", 2, 3}, {"11111111", 0, 6}};
    for (const Setting& s : settings) {
        r.Building = QString::fromLatin1(s.building);
        EXPECT_EQ(SpeedUpMode(r), s.mode) << s.building;
        EXPECT_EQ(MaxItemsPerSpeedUp(r), s.maxItems) << s.building;
    }

    EXPECT_FALSE(SpeedUpWanted(0, 599));
    EXPECT_FALSE(SpeedUpWanted(1, 1800));   // P = 0
    EXPECT_TRUE(SpeedUpWanted(1, 1790));
    EXPECT_TRUE(SpeedUpWanted(2, 1));
    EXPECT_FALSE(SpeedUpWanted(3, 605));
    EXPECT_TRUE(SpeedUpWanted(3, 606));
    EXPECT_EQ(BuildingKindName(3, false), "民居  ");
    EXPECT_EQ(BuildingKindName(10), "铁匠铺");
}

}  // namespace
