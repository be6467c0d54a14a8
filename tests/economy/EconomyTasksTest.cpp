// The economy's part of a login and its rows of the scheduler's table, on a fresh simulated
// city: what one visit of a role does.
#include "support/GameWorld.h"

#include "economy/EconomyTasks.h"

#include "ground/Dates.h"
#include "program/Tasks.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The three lists are paired by index: entry 2, for example, says that task 2 has order 7 and
// keeps its due time in BuildDue. A new row needs an entry at the same place in each list.
TEST(EconomyTasks, RowsNameTheirTaskTheirStepAndTheirDueField)
{
    const std::vector<TaskRow> rows = EconomyTaskRows();
    const int tasks[] = {0, 1, 2, 5, 7, 8, 9, 15, 17, 19};
    const int orders[] = {5, 6, 7, 10, 11, 12, 13, 17, 19, 21};
    // This has to stop the test on a mismatch, because the loops below index the fixed arrays by
    // row number.
    ASSERT_EQ(rows.size(), std::size(tasks));
    RoleRecord r;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].task, tasks[i]);
        EXPECT_EQ(rows[i].order, orders[i]);
    }
    double* fields[] = {&r.FarmDue, &r.TreeDue, &r.BuildDue, &r.VisitDue, &r.enemies.NextStealAt, &r.friends.NextTreeAt,
                        &r.enemies.NextTreeAt, &r.WallDue, &r.BlackMarketDue, &r.OfferingDue};
    // Each field gets its own value, so a task wired to another row's field shows up: BuildDue
    // becomes 102, and TaskDue for task 2 must return exactly that.
    for (size_t i = 0; i < rows.size(); ++i) {
        *fields[i] = 100.0 + static_cast<double>(i);
        EXPECT_EQ(TaskDue(r, rows[i].task), 100.0 + static_cast<double>(i)) << rows[i].task;
    }
}

// Two worlds cover both outcomes: a started construction ends the turn and clears RoleTicked,
// while a run that starts nothing leaves the tick set.
TEST(EconomyTasks, ARoleThatWantsOneConstructionLeavesTheCycle)
{
    GameWorld w;
    w.p.RoleTicked[w.R] = true;
    w.role.TaskList = QStringLiteral("001V1");
    EXPECT_EQ(RunConstructionTask(w.p, w.R), TaskOutcome::EndTurn);
    EXPECT_FALSE(w.p.RoleTicked[w.R]);
    // Two requests go out for one building: the role's table is not read again between the tries,
    // so the second names the same lot and is refused. One success is enough to leave.
    EXPECT_EQ(w.bodiesWith("build&eventID=7").size(), 2);

    GameWorld busy;   // nothing could be started: the role stays
    busy.p.RoleTicked[busy.R] = true;
    busy.role.TaskList = QStringLiteral("001V1");
    // Times count in days, so this puts the next construction a day ahead.
    busy.role.BuildDue = busy.p.clock->now() + 1;
    const qint64 inAnHour = busy.simNowMs() + sim::kHourMs;
    // A fresh role has two construction slots, and these two buildings occupy both for an hour.
    busy.city([inAnHour](sim::City& c, sim::Player&) { c.buildings[2].busyUntil = c.buildings[3].busyUntil = inAnHour; });
    EXPECT_EQ(RunConstructionTask(busy.p, busy.R), TaskOutcome::Continue);
    EXPECT_TRUE(busy.p.RoleTicked[busy.R]);
}

TEST(EconomyTasks, ALoginRefreshesTheCityAndTheBackpack)
{
    GameWorld w;
    InstallEconomy(w.p);
    for (const auto& refresh : w.p.PostLoginRefreshes)
        refresh(w.p, w.R);
    // The whole list is compared, so order matters too: the city is read to its end before the
    // backpack is asked for.
    EXPECT_EQ(w.bodies(), (QStringList{"serverType=build&eventID=14", "serverType=build&eventID=1",
                                       "serverType=player&eventID=6&awardId=0",
                                       "serverType=build&eventID=6&type=8&tileID=50&buildingID=1",
                                       "serverType=beibao&eventID=1"}));
    EXPECT_EQ(w.role.buildings[0].level, 6);
    EXPECT_EQ(w.role.cellsUsed, 11);

    // Starting from zero makes the 50 points checked below the item's whole effect.
    w.city([](sim::City&, sim::Player& p) { p.execution = 0; });
    EXPECT_TRUE(w.p.UseItemForExecution(w.p, w.R, QStringLiteral("回生丹")));
    EXPECT_EQ(w.city([](sim::City&, sim::Player& p) { return p.execution; }), 50);
}

// With prestige enough to buy a construction-queue item, reading the city calls out to the
// shop and the backpack in the middle, at login and at every construction run while no
// extension is active: the buildings must still be the city's.
TEST(EconomyTasks, ReadingTheCityKeepsItWhileAQueueItemIsBoughtAndUsed)
{
    // The role's own record says 110 in both rounds, so the purchase is tried each time; only the
    // simulated player's prestige decides whether the game grants it.
    for (const qint64 prestige : {110, 0}) {   // the item bought and used; the purchase refused
        SCOPED_TRACE(prestige);
        GameWorld w;
        InstallEconomy(w.p);
        w.role.prestige = 110;
        // The snapshot is taken before the login and keyed by tile, so the comparison does not
        // depend on the order of the role's table.
        const auto taken = w.city([prestige](sim::City& c, sim::Player& p) {
            p.shengwang = prestige;
            std::map<int, std::pair<int, int>> lots;   // tile -> kind, level
            for (const sim::Building& b : c.buildings)
                lots[b.tile] = {b.kind, b.level};
            return lots;
        });
        for (const auto& refresh : w.p.PostLoginRefreshes)
            refresh(w.p, w.R);

        EXPECT_EQ(w.role.BuildEffects, prestige ? QStringLiteral(",鲁班手札") : QString());
        EXPECT_EQ(w.bodiesWith("build&eventID=6"), QStringList{"serverType=build&eventID=6&type=8&tileID=50&buildingID=1"});
        for (size_t i = 0; i < taken.size(); ++i) {
            const BuildingSlot& slot = w.role.buildings[i];
            // An unknown tile must end the test here, since the lookup on the next line would
            // throw.
            ASSERT_TRUE(taken.count(slot.tile)) << i;
            EXPECT_EQ(std::pair(int(slot.kind), int(slot.level)), taken.at(slot.tile)) << i;
        }

        w.clearRecords();
        RunConstructionTask(w.p, w.R);
        const QStringList built = w.bodiesWith("build&eventID=7");
        EXPECT_FALSE(built.isEmpty());
        // Splitting "serverType=build&eventID=7&tileID=22&buildingID=3" at "=" gives
        // "22&buildingID" as piece 3, and cutting that at "&" leaves lot 22, which must not have
        // been occupied in the snapshot.
        for (const QString& body : built)
            EXPECT_FALSE(taken.count(body.section(u'=', 3, 3).section(u'&', 0, 0).toInt())) << body.toStdString();
        EXPECT_TRUE(w.log().contains("新建筑：民居已经开始升级"));
    }
}

TEST(EconomyTasks, OneVisitHarvestsPlantsShakesBuildsAndOpensBoxes)
{
    GameWorld w;
    w.role.FarmCord = QStringLiteral("1:30%:35%:35%");
    w.role.AutoGfs = QStringLiteral("美酒");
    w.role.ServerDayStart = w.p.clock->now() - 0.25;

    // The rows share one world and run in table order, so a later task meets what the earlier ones
    // changed.
    for (const TaskRow& row : EconomyTaskRows()) {
        SCOPED_TRACE(row.task);
        EXPECT_EQ(row.run(w.p, w.R), TaskOutcome::Continue);
        if (row.task != 2) {   // construction stays due while a slot is free
            EXPECT_GT(TaskDue(w.role, row.task), w.p.clock->now());
        }
    }

    // Joining the lines lets a fragment match anywhere: the harvest entry stops before its amounts
    // and the planting entry before its crop, so neither is fixed here.
    const QString log = w.log().join(u'\n');
    for (const char* line : {"采集资源：木粮铁—", "自动种植[半小时，", "收摇钱树：摇钱树收获成功", "新建筑：民居已经开始升级",
                             "获得木材1500", "好友互访【铜币*500】：领取成功", "自动黑市购买：购买成功", "自动供奉：供奉成功",
                             "开始制造城防45个"})
        EXPECT_TRUE(log.contains(QString::fromUtf8(line))) << line;
    w.city([&](sim::City& c, sim::Player&) {
        // Thirteen is the lot count of expansion level 2: the nine of level 1 plus 11, 23, 27 and
        // 39.
        EXPECT_EQ(c.crops.size(), 13u);   // every lot of the farm is planted
        EXPECT_EQ(c.tree.state, 1);       // shaken and watered
        EXPECT_EQ(c.constructionsRunning(w.simNowMs()), 1);
        EXPECT_EQ(c.countOf("3级木材箱"), 0);
    });
}

}  // namespace
