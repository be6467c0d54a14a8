// The pass challenges, towers and escorts in the world's state file.
#include "sim/World.h"

#include <gtest/gtest.h>

namespace {

TEST(ChallengesState, ComeBackFromTheStateFileAsTheyWere)
{
    sim::World world(5);
    sim::Player& player = world.createPlayer(QStringLiteral("sun"), QStringLiteral("s1"), QStringLiteral("孙明"), 3);
    sim::Challenges& ch = world.challenges().of(world, player);
    ch.pass.attemptsToday = 1;
    ch.pass.cleared = 3;
    ch.pass.lost = true;
    ch.pass.rewards = {{"1", QStringLiteral("铜币袋")}, {"2", QStringLiteral("精铁")}};
    ch.pass.nextRewardId = 3;
    ch.tower.bestFloor = 12;
    ch.tower.climbEndsAt = sim::NowMs(world) + 60000;
    ch.tower.rewards = {{11, QStringLiteral("精铁")}};
    ch.tower.pool[12] = 150;
    ch.tomb.extraToday = 1;
    ch.escort.cart = 2;
    ch.escort.endsAt = sim::NowMs(world);
    ch.escort.pool[9] = 40;

    const sim::World back = sim::World::fromJson(world.toJson());
    EXPECT_EQ(back.toJson(), world.toJson());
    EXPECT_TRUE(world.toJson().value("challenges").toObject().contains(QStringLiteral("s1/") + player.id));

    const auto broken = [&world](const char* part, const char* key, const QJsonValue& value) {
        QJsonObject json = world.toJson();
        QJsonObject all = json.value("challenges").toObject();
        QJsonObject mine = all.begin().value().toObject();
        QJsonObject section = mine.value(QLatin1String(part)).toObject();
        section.insert(QLatin1String(key), value);
        mine.insert(QLatin1String(part), section);
        all.insert(all.begin().key(), mine);
        json.insert("challenges", all);
        return json;
    };
    EXPECT_THROW(sim::World::fromJson(broken("pass", "cleared", QStringLiteral("three"))), std::runtime_error);
    EXPECT_THROW(sim::World::fromJson(broken("tower", "pool", QStringLiteral("full"))), std::runtime_error);
    EXPECT_THROW(sim::World::fromJson(broken("escort", "awardClaimed", 1)), std::runtime_error);
    EXPECT_THROW(sim::World::fromJson(broken("tomb", "rewards", QJsonArray{1})), std::runtime_error);
}

}  // namespace
