// The long-play check inside the suite: the short scenario (8 roles, 2 game days) through the
// real program against the simulated world on one jumping clock.
#include "LongPlay.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

TEST(LongPlay, ShortScenarioPlaysTwoGameDaysWithoutAFault)
{
    const longplay::Outcome outcome = longplay::Play(longplay::ReadScenario(QStringLiteral(QUILLMOOR_SCENARIOS "/short.json")));
    const QString report = longplay::ReportText(outcome);
    std::printf("%s", report.toUtf8().constData());
    EXPECT_TRUE(outcome.passed()) << report.toStdString();
    EXPECT_EQ(outcome.dayFigures.size(), 2u);
}

}  // namespace
