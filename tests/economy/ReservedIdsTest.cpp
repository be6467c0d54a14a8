// Ids the game hands out go back percent-encoded and whole, whatever they hold: the "%2B" of an
// encoded "+" is no placeholder for the numbers that follow it in the request.
#include "support/GameWorld.h"

#include "economy/Backpack.h"
#include "economy/Farm.h"

#include <gtest/gtest.h>

namespace {

struct ReservedId {
    const char* id;
    const char* sent;
};
const ReservedId ReservedIds[] = {{"a+b", "a%2Bb"}, {"x%1y", "x%251y"}, {"c&d=e", "c%26d%3De"}};

TEST(ReservedIds, ItemRequestsCarryTheWholeId)
{
    GameWorld w;
    w.script("serverType=beibao", Ok(R"("message":"成功")"));
    for (const ReservedId& c : ReservedIds) {
        SCOPED_TRACE(c.id);
        w.clearRecords();
        const QString id = QString::fromLatin1(c.id);
        UseItem(w.p, w.R, QStringLiteral("铜币袋"), id, 3, 1);
        DiscardItem(w.p, w.R, QStringLiteral("铜币袋"), id, 3, 1, 2);
        const QString sent = QString::fromLatin1(c.sent);
        EXPECT_EQ(w.bodiesWith("serverType=beibao"),
                  (QStringList{"serverType=beibao&eventID=3&articleID=" + sent + "&cellID=3&daojuType=1",
                               "serverType=beibao&eventID=5&articleID=" + sent + "&cellID=3&daojuType=1&num=2"}));
    }
}

// The simulated world knows the enemy by that id: the farm it reads is the enemy's.
TEST(ReservedIds, ANeighboursFarmIsAskedForByItsWholeId)
{
    for (const ReservedId& c : ReservedIds) {
        SCOPED_TRACE(c.id);
        GameWorld w;
        w.city([&c](sim::City& city, sim::Player&) {
            for (sim::Neighbour& n : city.neighbours)
                if (n.relation == 2) {
                    n.fid = QString::fromLatin1(c.id);
                    break;
                }
        });
        StealResources(w.p, w.R, 2);
        const QString farm = QStringLiteral("serverType=farm&eventID=1&haoyouID=") + QString::fromLatin1(c.sent) + QStringLiteral("&relation=2");
        ASSERT_TRUE(w.bodies().contains(farm)) << w.bodies().join(u'\n').toStdString();
        EXPECT_EQ(w.role.enemies.fid[0], QString::fromLatin1(c.id));
    }
}

}  // namespace
