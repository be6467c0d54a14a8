// The simulated city itself: laid out from the seed, moved by the clock, kept in the state file.
#include "support/GameWorld.h"

#include "economy/Buildings.h"
#include "economy/EconomyTasks.h"

#include "session/GameRequests.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Tests the simulated game that the other tests lean on: a seed fixes the city, time alone
// finishes a construction, the state survives a round trip through JSON, and requests with bad
// parameters are refused. The seed and request tests go through GameWorld and so include the
// program's side, while the state file test uses sim::World and sim::Economy directly. The
// program's role record holds only what was last read, so a change in the city shows there after a
// refresh.
TEST(SimCity, LaidOutFromTheSeedAndMovedByTheClock)
{
    // Each call builds a world of its own, so two calls with seed 11 show that the program's
    // construction requests repeat, not just the layout.
    auto firstList = [](quint64 seed) {
        GameWorld w(seed);
        RunConstructionTask(w.p, w.R);
        return w.bodies().filter("build&eventID=7");
    };
    // The first two share a seed and the third differs, which tells a layout drawn from the seed
    // from one that is always the same.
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
    // Moving the simulated clock does not touch the role; its count changes when RefreshBuildings
    // reads the city again.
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
    // Sets one of each kind of changing state, namely an item, a busy building, a running effect,
    // a claimed visit tier and a waiting message, so the saved object holds more than a fresh
    // city.
    city.give(QStringLiteral("鲁班手札"), 2);
    city.buildings[2].busyUntil = sim::NowMs(world) + sim::kHourMs;
    city.effects[QStringLiteral("鲁班手札")] = sim::NowMs(world) + sim::kHourMs;
    city.visitTiersClaimed.insert(1);
    city.messages.push_back(QStringLiteral("获得木材500"));

    const QJsonObject saved = economy.toJson();
    sim::Economy loaded = sim::Economy::fromJson(saved);
    // Equal JSON shows that what is saved is also loaded. It cannot show a field that both
    // directions leave out, so some values are compared in the cities themselves below.
    EXPECT_EQ(loaded.toJson(), saved);
    const sim::City* back = loaded.find(QStringLiteral("s2"), player.id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->seed, city.seed);
    EXPECT_EQ(back->countOf(QStringLiteral("鲁班手札")), 2);
    EXPECT_EQ(back->neighbours.size(), city.neighbours.size());

    QJsonObject broken = saved;
    // Qt hands out nested objects as copies, so the change has to be put back level by level: the
    // city into cities, then cities into broken.
    QJsonObject cities = broken.value("cities").toObject();
    QJsonObject first = cities.begin().value().toObject();
    // A number where the list of buildings belongs must make loading throw, not yield a city
    // without buildings.
    first.insert("buildings", 5);
    cities.insert(cities.begin().key(), first);
    broken.insert("cities", cities);
    EXPECT_THROW(sim::Economy::fromJson(broken), std::runtime_error);
}

// The simulated game checks what a request names: the program's requests are accepted, the
// same requests with a parameter missing, wrong or naming nothing of the city are refused.
TEST(SimCity, RefusesRequestsItCannotTake)
{
    // One world serves all the rows in order, so an accepted request can change what later rows
    // meet. Mind this when adding or moving rows.
    GameWorld w;
    const qint64 inFiveMinutes = w.simNowMs() + 5 * sim::kMinuteMs;
    const QString fid = w.city([inFiveMinutes](sim::City& c, sim::Player&) {
        // Gives the event 9 rows on tile 1 a construction that is still running.
        c.buildings[2].busyUntil = inFiveMinutes;   // the 民居 on lot 1
        return c.neighbours.front().fid;
    });
    struct Case {
        QString query;
        bool accepted;
    } cases[] = {
        {"serverType=build&eventID=13&tileID=50&buildingID=1", true},
        {"serverType=build&eventID=13&tileID=0&buildingID=1", false},
        {"serverType=build&eventID=6&type=8&tileID=0&buildingID=1", false},
        {"serverType=build&eventID=6&type=3&tileID=50&buildingID=1", false},
        {"serverType=build&eventID=6&type=8&tileID=1&buildingID=3", false},
        {"serverType=build&eventID=6&type=8&tileID=50&buildingID=1", true},
        {"serverType=build&eventID=9&tileID=1&buildingID=3&jiasuID=1", false},
        {"serverType=build&eventID=9&tileID=1&buildingID=3", false},
        {"serverType=build&eventID=9&tileID=1&buildingID=3&jiasuID=0", true},
        {"serverType=beibao&eventID=3&articleID=2&cellID=1&daojuType=2", false},
        {"serverType=beibao&eventID=3&articleID=2&cellID=1", false},
        {"serverType=beibao&eventID=3&articleID=2&cellID=1&daojuType=0", true},
        {"serverType=beibao&eventID=5&articleID=2&cellID=1&daojuType=3&num=1", false},
        {"serverType=player&eventID=5", false},
        {"serverType=player&eventID=5&daojuType=2", true},
        {"serverType=useArticle&eventID=2&operateName=beibao&shopType=4&goodsIndex=7", false},
        {"serverType=chengqiang&eventID=1", false},
        {"serverType=chengqiang&eventID=1&chengfangID=6", false},
        {"serverType=chengqiang&eventID=1&chengfangID=5", true},
        {"serverType=chengqiang&eventID=2&num=5", false},
        {"serverType=farm&eventID=6&tileID=25&clientType=farmBG", false},
        {"serverType=farm&eventID=6&tileID=25&haoyouID=-1", false},
        {"serverType=farm&eventID=1&haoyouID=-1", false},
        {"serverType=farm&eventID=1&haoyouID=-1&relation=0", true},
        {"serverType=farm&eventID=13&relation=3", false},
        {"serverType=hufang&eventID=1&haoyouID=" + fid, false},
        {"serverType=hufang&eventID=1&haoyouID=" + fid + "&relation=1", true},
        {"serverType=guanfu&eventID=1", false},
        {"serverType=guanfu&eventID=3&clientType=1&cellID=1", false},
        {"serverType=guanfu&eventID=3&clientType=0&cellID=1", true},
        {"serverType=nosuch&eventID=1", false},
        {"serverType=build&eventID=99", false},
    };
    for (const Case& c : cases) {
        // The query is sent as it stands, past the task code, so that malformed requests can reach
        // the game.
        const QJsonObject answer = QJsonDocument::fromJson(SendGameRequest(w.p, c.query).toUtf8()).object();
        // An answer without an error number reads as -1 and counts as refused; only an explicit 0
        // is acceptance.
        EXPECT_EQ(answer.value("error").toInt(-1) == 0, c.accepted) << c.query.toStdString();
        if (!c.accepted) {
            // An unreadable answer would pass the check above as a refusal too; asking for a
            // message tells the two apart.
            EXPECT_FALSE(answer.value("message").toString().isEmpty()) << c.query.toStdString();
        }
    }
}

}  // namespace
