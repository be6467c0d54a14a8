// Finding a player's city by name on the wire, against the simulated map.
#include "support/GameWorld.h"

#include "military/Arena.h"

#include <gtest/gtest.h>

namespace {

// Another player on the role's server; returns its city id.
QString AddPlayer(GameWorld& w, const char* name)
{
    return w.world([name](sim::World& world, sim::Player&) {
        const sim::Player& p = world.createPlayer(QString::fromUtf8(name), QStringLiteral("s1"), QString::fromUtf8(name), 2);
        return p.id;
    });
}

TEST(CityLookup, FindsTheCityOfExactlyThatName)
{
    GameWorld w;
    // One name is the beginning of the other, and the longer one is added first, so taking any
    // partial match could return the wrong city.
    const QString city = AddPlayer(w, "钱多多");
    AddPlayer(w, "钱多");

    EXPECT_EQ(FindCityByName(w.p, w.R, QStringLiteral("钱多")), w.world([](sim::World& world, sim::Player&) {
        for (const sim::Player& p : world.players())
            if (p.name == QStringLiteral("钱多"))
                return p.id;
        return QString();
    }));
    EXPECT_EQ(FindCityByName(w.p, w.R, QStringLiteral("钱多多")), city);
    const QStringList bodies = w.bodies();
    // Each successful lookup costs two requests, a search by name and then a map request at
    // coordinates; two lookups make four.
    ASSERT_EQ(bodies.size(), 4);
    // The name goes out as percent-encoded UTF-8, three bytes for each of the two characters.
    EXPECT_EQ(bodies[0], QStringLiteral("serverType=map&eventID=15&name=%E9%92%B1%E5%A4%9A"));
    EXPECT_TRUE(bodies[1].startsWith(QStringLiteral("serverType=map&eventID=3&x=")));
    EXPECT_TRUE(w.tp.host.messages.isEmpty());
}

TEST(CityLookup, NothingWithoutAnExactMatchAndNeverTheTileAtTheOrigin)
{
    GameWorld w;
    AddPlayer(w, "钱多多");
    // The first name is only part of an existing one, the second matches nobody, and the third
    // holds characters that would split the request into extra parameters. Each must stop after
    // the search.
    struct Case {
        const char* name;
        int requests;
    } cases[] = {{"钱多", 1}, {"无名氏", 1}, {"a&b=1", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both records are emptied for each case, so the counts below belong to one lookup, and
        // after the loop only the last case's request is left.
        w.clearRecords();
        w.tp.host.messages.clear();
        EXPECT_TRUE(FindCityByName(w.p, w.R, QString::fromUtf8(c.name)).isEmpty());
        EXPECT_EQ(w.bodies().size(), c.requests);
        EXPECT_TRUE(w.bodiesWith("eventID=3&").isEmpty());
        EXPECT_EQ(w.tp.host.messages, QStringList{"目标未找到"});
    }
    EXPECT_EQ(w.bodies().first(), QStringLiteral("serverType=map&eventID=15&name=a%26b%3D1"));
}

TEST(CityLookup, TheRolesOwnCityIsNoTarget)
{
    GameWorld w;
    // The request count tells this empty result from a name that was not found: that stops after
    // one request, this one after two.
    EXPECT_TRUE(FindCityByName(w.p, w.R, QStringLiteral("赵安")).isEmpty());
    EXPECT_EQ(w.bodies().size(), 2);   // found, but opening it enters the city
}

}  // namespace
