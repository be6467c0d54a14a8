// Taverns, armories and the arena and ring places in the world's state file.
#include "sim/World.h"

#include <gtest/gtest.h>

namespace {

TEST(PastimesState, ComeBackFromTheStateFileAsTheyWere)
{
    sim::World world(5);
    sim::Player& player = world.createPlayer(QStringLiteral("sun"), QStringLiteral("s1"), QStringLiteral("孙明"), 3);
    // The calls to of() below make this player's tavern, armory and contests entries, so each of
    // the three sections holds at least one entry for the later edits to damage.
    sim::Tavern& tavern = world.taverns().of(world, player);
    tavern.offers[0].recruited = true;
    sim::Armory& armory = world.armories().of(world, player);
    armory.pieces[0].level = 3;
    armory.contribution = 7;
    sim::Contests& contests = world.contests().of(world, player);
    contests.arena.targetName = QStringLiteral("司马云");
    contests.arena.fightEndsAt = sim::NowMs(world) + 60000;
    contests.ring.placed[QStringLiteral("11")] = QStringLiteral("105");
    contests.ring.claimed = true;

    // Comparing the JSON of the reloaded world with that of the original checks all the fields set
    // above at once.
    const sim::World back = sim::World::fromJson(world.toJson());
    EXPECT_EQ(back.toJson(), world.toJson());
    EXPECT_TRUE(world.toJson().value("taverns").toObject().contains(QStringLiteral("s1/") + player.id));

    for (const char* part : {"taverns", "armories", "contests"}) {
        SCOPED_TRACE(part);
        QJsonObject broken = world.toJson();
        QJsonObject states = broken.value(QLatin1String(part)).toObject();
        // Inserting under an existing key replaces its value, so the first entry becomes a string
        // where an object is expected, and loading must throw.
        states.insert(states.begin().key(), QStringLiteral("none"));
        broken.insert(QLatin1String(part), states);
        EXPECT_THROW(sim::World::fromJson(broken), std::runtime_error);
    }
    QJsonObject wrongKind = world.toJson();
    QJsonObject armories = wrongKind.value("armories").toObject();
    // QJsonObject hands out copies, so the changed entry has to go back into armories, and
    // armories back into wrongKind, before fromJson sees the text in place of the number.
    QJsonObject first = armories.begin().value().toObject();
    first.insert("contribution", QStringLiteral("many"));
    armories.insert(armories.begin().key(), first);
    wrongKind.insert("armories", armories);
    EXPECT_THROW(sim::World::fromJson(wrongKind), std::runtime_error);
}

}  // namespace
