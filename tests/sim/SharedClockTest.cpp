// The world on the program's clock: a jump of the program's time is a jump of the game's.
#include "SimClient.h"

#include "ground/Clock.h"
#include "ground/Dates.h"
#include "support/SharedClock.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace simtest;

namespace {

QDateTime HeaderDate(const Answer& answer)
{
    QDateTime t = QLocale::c().toDateTime(answer.date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
    t.setTimeSpec(Qt::UTC);
    return t;
}

TEST(SharedClock, TheGameAnswersOnTheProgramsTimeAndJumpsWithIt)
{
    RunningSim sim;
    ManualClock clock(ToOleDate(QDateTime(QDate(2027, 3, 1), QTime(23, 59, 30))));
    sim.server.withWorld([&](sim::World& w) {
        w.clock().shift(7200);   // an offset set before is dropped: the program's time is the world's
        RunOnProgramClock(w.clock(), clock);
    });
    SimClient client(sim.server);
    const QString page = sim.server.baseUrl() + "/official/game_gateway/webgame_sanguo/login2.jsp?channel=null";

    EXPECT_EQ(HeaderDate(client.get(page)), FromOleDate(clock.now()).toUTC());
    clock.advanceMs(qint64(26) * 3600 * 1000 + 1500);   // past midnight and a whole day on
    const QDateTime later = HeaderDate(client.get(page));
    EXPECT_EQ(later, FromOleDate(clock.now()).toUTC().addMSecs(-500));   // the header counts whole seconds
    EXPECT_EQ(sim.server.withWorld([](sim::World& w) { return w.clock().now(); }).toMSecsSinceEpoch(),
              FromOleDate(clock.now()).toMSecsSinceEpoch());
}

}  // namespace
