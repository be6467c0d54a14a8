// Numbers from the game at the edge of what an answer can hold, through a feature that does
// integer arithmetic with them: the construction speed-up.
#include "support/GameWorld.h"

#include "economy/Buildings.h"
#include "ground/Dates.h"
#include "net/Js.h"

#include <gtest/gtest.h>

namespace {

TEST(GameNumbers, HugeCountsAndTimesStayInRangeThroughTheSpeedUp)
{
    GameWorld w;
    w.role.Building = QStringLiteral("1111111112");   // speed up always, at most six items
    w.script("serverType=build&eventID=1",
             Ok(R"("nowPalmy":1,"money":1e308,"ore":-1e308,"food":3,"wood":4,"yuanbao":5,"vipLevel":0,"receiveId":5,)"
                R"("block":[{"buildID":1,"tileID":50,"buildState":0,"buildLv":5,"leftTime":0},)"
                R"({"buildID":3,"tileID":1,"buildState":1,"buildLv":2,"leftTime":1e308},)"
                R"({"buildID":10,"tileID":2,"buildState":0,"buildLv":1,"leftTime":0}])"));
    w.script("serverType=build&eventID=13", Ok(R"("block":{"daojuNum":1e308})"));

    RefreshBuildings(w.p, w.R);

    EXPECT_EQ(w.role.money, static_cast<qint32>(MaxGameNumber));
    EXPECT_EQ(w.role.ore, static_cast<qint32>(-MaxGameNumber));
    // Six items cannot finish a construction of (at most) 24.8 days: no speed-up, and the slot
    // is looked at again when the items could finish it.
    EXPECT_TRUE(w.bodiesWith(QStringLiteral("eventID=9&")).isEmpty());
    const double doneAt = w.role.buildings[1].doneAt;
    const double expected = w.p.clock->now() + (std::llround(MaxGameNumber / 1000) - 6 * 600 + 2) * OneSecond;
    EXPECT_NEAR(doneAt, expected, 3 * OneSecond);
}

}  // namespace
