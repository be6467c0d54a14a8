// The academy: which technology comes next, and the research on the wire.
#include "support/GameWorld.h"

#include "economy/Buildings.h"
#include "economy/Research.h"
#include "economy/ResearchRules.h"

#include "ground/Dates.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks how the program picks the next technology, and how it reads the academy, starts a
// research and sets the next due time. The choice is tested alone on a hand-made RoleRecord; the
// fixture tests run the whole task against the simulated academy. Technologies lie in one array,
// six slots to a group, and the role's Shuyuan string goes with it: characters 0 to 29 tick single
// technologies and character 30 names the preferred group.
constexpr double Tolerance = 3 * OneSecond;

// Every technology at `level`, idle and allowed by an academy of level 5.
RoleRecord RoleWithTechnologies(quint8 level)
{
    RoleRecord r;
    ResetRoleSettings(r);
    r.academyLevel = 5;
    for (ResearchEntry& tech : r.research)
        tech = ResearchEntry{{}, 1, 1, level, 1, 0, 0};
    return r;
}

// The stride between groups is fixed, while the number of items is asked for each group. Group 2
// starts at slot 12, group 3 at 18.
void SetGroup(RoleRecord& r, int group, const std::function<void(ResearchEntry&)>& change)
{
    for (int item = 0; item < ResearchItemsOf(group); ++item)
        change(r.research[static_cast<size_t>(group * ResearchItems + item)]);
}

TEST(ResearchRules, ChoosesAfterLevelOnePreferenceAndOrder)
{
    auto finished = [](ResearchEntry& t) { t.level = FinishedResearchLevel; };
    auto blocked = [](ResearchEntry& t) { t.requiredAcademy = 9; };
    const struct Case {
        const char* what;
        std::function<void(RoleRecord&)> arrange;
        int idx;
    } cases[] = {
        {"the default prefers attack", [](RoleRecord&) {}, 12},
        {"attack done: the groups in order", [&](RoleRecord& r) { SetGroup(r, 2, finished); }, 0},
        {"then past blocked and done groups",
         [&](RoleRecord& r) {
             SetGroup(r, 2, finished);
             SetGroup(r, 0, blocked);
             SetGroup(r, 1, finished);
         },
         18},
        {"a level-1 technology first, ticked or not, items before groups",
         [](RoleRecord& r) {
             // Slot 26 is item 2 of group 4 and slot 7 is item 1 of group 1. Going through the
             // items first, the search meets 7 sooner, and level 1 overrides the ticks cleared
             // below.
             r.research[26].level = 1;
             r.research[7].level = 1;
             r.Shuyuan[26] = u'0';
             r.Shuyuan[7] = u'0';
         },
         7},
        {"a level-1 technology the academy does not allow waits",
         [](RoleRecord& r) {
             r.research[26].level = 1;
             r.research[7].level = 1;
             // This one now needs level 6 while the role's academy has 5, so 26 is taken although
             // its item comes later.
             r.research[7].requiredAcademy = 6;
         },
         26},
        {"busy and unticked ones are passed over",
         [](RoleRecord& r) {
             // Slot 12 is being researched and 13 is unticked, which leaves 14 as the group's
             // first candidate.
             r.research[12].status = 1;
             r.Shuyuan[13] = u'0';
         },
         14},
        {"the preferred group", [](RoleRecord& r) { r.Shuyuan[30] = u'4'; }, 24},
        {"an unknown group falls back to attack", [](RoleRecord& r) { r.Shuyuan[30] = u'7'; }, 12},
        {"no group character falls back to attack", [](RoleRecord& r) { r.Shuyuan.truncate(30); }, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoleRecord r = RoleWithTechnologies(3);
        c.arrange(r);
        EXPECT_EQ(ChooseResearch(r, 46000.5), c.idx);
        // Finding a technology leaves the due time alone; finding none sets it, as the last check
        // of this test shows.
        EXPECT_EQ(r.ResearchDue, 0);
    }

    RoleRecord nothing = RoleWithTechnologies(FinishedResearchLevel);
    // The one unfinished technology is above level 1, so its cleared tick counts and nothing is
    // left to choose.
    nothing.research[3].level = 4;
    nothing.Shuyuan[3] = u'0';
    EXPECT_EQ(ChooseResearch(nothing, 46000.5), -1);
    EXPECT_DOUBLE_EQ(nothing.ResearchDue, 46000.5 + 30 * OneMinute);
}

// Runs f on the role's simulated academy.
template <class F>
decltype(auto) OnAcademy(GameWorld& w, F&& f)
{
    // The decltype(auto) on both levels passes on whatever f returns, so f may return a value or
    // nothing.
    return w.world([&f](sim::World& world, sim::Player& p) -> decltype(auto) { return f(world.academies().of(world, p)); });
}

// The order in the constructor matters: the buildings are read first so that the role knows where
// the academy stands, and the records are cleared last so that a test sees only its own requests.
struct ResearchTest : ::testing::Test {
    ResearchTest()
    {
        RefreshBuildings(w.p, w.R);   // the academy's tile
        w.city([](sim::City& c, sim::Player&) {
            for (sim::Building& b : c.buildings)
                if (b.kind == 7)
                    b.level = 10;
        });
        OnAcademy(w, [](sim::Academy& a) { a.levels.fill(5); });
        w.clearRecords();
    }
    // Goes through the task table's row instead of calling the research code directly, so what the
    // task does about errors is tested too.
    void runTask() { ResearchTaskRows().at(0).run(w.p, w.R); }

    GameWorld w;
};

TEST_F(ResearchTest, ReadsTheTableAndARunningResearch)
{
    OnAcademy(w, [this](sim::Academy& a) {
        a.researching = 19;
        a.doneAt = w.simNowMs() + 10 * sim::kMinuteMs;
    });
    ASSERT_TRUE(RefreshAcademy(w.p, w.R));
    const int tile = w.city([](sim::City& c, sim::Player&) {
        for (const sim::Building& b : c.buildings)
            if (b.kind == 7)
                return b.tile;
        return -1;
    });
    EXPECT_EQ(w.bodies(), QStringList{QStringLiteral("serverType=shuyuan&eventID=1&tileID=%1&buildingID=7").arg(tile)});
    EXPECT_EQ(w.role.academyLevel, 10);
    const ResearchEntry& bow = w.role.research[19];
    EXPECT_EQ(bow.name, "弓兵防御");
    EXPECT_EQ(w.role.research[0].name, "建筑时间");
    EXPECT_EQ(w.role.research[29].name, "城防生命");
    // Numbers on the wire count from 1: slot 19 is item 1 of group 3, hence id 2 and class 4.
    EXPECT_EQ(bow.id, 2);
    EXPECT_EQ(bow.researchClass, 4);
    EXPECT_EQ(bow.level, 5);
    EXPECT_EQ(bow.requiredAcademy, 6);
    EXPECT_EQ(bow.status, 1);
    EXPECT_NEAR(w.role.ResearchDue, w.p.clock->now() + (10 * 60 + 2) * OneSecond, Tolerance);

    w.clearRecords();   // a research is running: the task only looks
    runTask();
    EXPECT_EQ(w.bodies().size(), 1);
}

TEST_F(ResearchTest, StartsThePreferredGroupsFirstTechnology)
{
    w.role.Shuyuan = QString(30, u'1') + u'3';
    runTask();
    // Slot 18 goes out as soldierID 1 and studyID 4. Afterwards the table is requested again with
    // the same body as at the start.
    EXPECT_EQ(w.bodies().mid(1, 2), (QStringList{"serverType=shuyuan&eventID=3&soldierID=1&studyID=4&clientType=3",
                                                  w.bodies().first()}));
    EXPECT_EQ(w.log(), QStringList{"升级科技：开始研究步兵"});
    // Level 5 times 15 minutes gives 75 minutes, plus two seconds of margin.
    EXPECT_NEAR(w.role.ResearchDue, w.p.clock->now() + (5 * 15 * 60 + 2) * OneSecond, Tolerance);
    EXPECT_EQ(OnAcademy(w, [](sim::Academy& a) { return a.researching; }), 18);
}

TEST_F(ResearchTest, RefusalsAndNothingToDo)
{
    w.city([](sim::City&, sim::Player& p) { p.money = 0; });
    runTask();
    EXPECT_EQ(w.log(), QStringList{"升级科技：资源不足"});
    EXPECT_NEAR(w.role.ResearchDue, w.p.clock->now() + 10 * OneMinute, Tolerance);
    // The table and the refused start; after a refusal the table is not read again.
    EXPECT_EQ(w.bodies().size(), 2);

    w.clearRecords();
    w.role.ResearchDue = 0;
    OnAcademy(w, [](sim::Academy& a) { a.levels.fill(sim::kTechTopLevel); });
    runTask();
    EXPECT_EQ(w.log(), QStringList{"未找到需要升级的科技，请检查设置是否正确！"});
    EXPECT_NEAR(w.role.ResearchDue, w.p.clock->now() + 30 * OneMinute, Tolerance);
    EXPECT_EQ(w.bodies().size(), 1);

    // An academy the game does not show is logged; the role's visit goes on.
    w.clearRecords();
    w.script("shuyuan&eventID=1&", Refused("书院不存在"));
    EXPECT_NO_THROW(runTask());
    EXPECT_EQ(w.log(), QStringList{"书院：书院不存在"});
    EXPECT_NEAR(w.role.ResearchDue, w.p.clock->now() + 30 * OneMinute, Tolerance);

    // An anchor of 32 must surface as std::out_of_range. This check comes last because it spoils
    // the role for further requests.
    w.role.KindFiveAnchor = 32;
    EXPECT_THROW(RefreshAcademy(w.p, w.R), std::out_of_range);
}

}  // namespace
