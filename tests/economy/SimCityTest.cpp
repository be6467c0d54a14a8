// The simulated city itself: laid out from the seed, moved by the clock, kept in the state file.
#include "support/GameWorld.h"

#include "economy/Buildings.h"
#include "economy/EconomyTasks.h"

#include <gtest/gtest.h>

namespace {

TEST(SimCity, LaidOutFromTheSeedAndMovedByTheClock)
{
    auto firstList = [](quint64 seed) {
        GameWorld w(seed);
        RunConstructionTask(w.p, w.R);
        return w.bodies().filter("build&eventID=7");
    };
    GameWorld a(11), b(11), c(12);
    auto levels = [](GameWorld& w) {
        return w.city([](sim::City& city, sim::Player&) {
            QList<int> l;
            for (const sim::Building& bd : city.buildings)
                l << bd.level;
            return l;
        });
    };
    EXPECT_EQ(levels(a), levels(b));
    EXPECT_NE(levels(a), levels(c));
    EXPECT_EQ(firstList(11), firstList(11));

    // A construction ends when its time has passed.
    RunConstructionTask(a.p, a.R);
    a.shiftSimClock(61);
    RefreshBuildings(a.p, a.R);
    EXPECT_EQ(a.role.ConstructionCount, 0);
    a.city([](sim::City& city, sim::Player&) { EXPECT_EQ(city.buildingOnTile(22)->level, 1); });
}

TEST(SimCity, ComesBackFromTheStateFileAsItWas)
{
    sim::World world(3);
    const sim::Player& player = world.createPlayer(QStringLiteral("qian"), QStringLiteral("s2"), QStringLiteral("钱明"), 2);
    sim::Economy economy;
    sim::City& city = economy.city(world, player);
    city.give(QStringLiteral("鲁班手札"), 2);
    city.buildings[2].busyUntil = sim::NowMs(world) + sim::kHourMs;
    city.effects[QStringLiteral("鲁班手札")] = sim::NowMs(world) + sim::kHourMs;
    city.visitTiersClaimed.insert(1);
    city.messages.push_back(QStringLiteral("获得木材500"));

    const QJsonObject saved = economy.toJson();
    sim::Economy loaded = sim::Economy::fromJson(saved);
    EXPECT_EQ(loaded.toJson(), saved);
    const sim::City* back = loaded.find(QStringLiteral("s2"), player.id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->seed, city.seed);
    EXPECT_EQ(back->countOf(QStringLiteral("鲁班手札")), 2);
    EXPECT_EQ(back->neighbours.size(), city.neighbours.size());

    QJsonObject broken = saved;
    QJsonObject cities = broken.value("cities").toObject();
    QJsonObject first = cities.begin().value().toObject();
    first.insert("buildings", 5);
    cities.insert(cities.begin().key(), first);
    broken.insert("cities", cities);
    EXPECT_THROW(sim::Economy::fromJson(broken), std::runtime_error);
}


}  // namespace
