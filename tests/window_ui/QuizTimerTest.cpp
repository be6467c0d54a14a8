#include "UiTest.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

// While the daily quiz runs, the quiz timer drives play instead of the scheduler's, and the
// window's controls stay locked until it hands back.
TEST_F(MainWindowTest, QuizTimerTakesOverFromTheSchedulerAndHandsBack)
{
    addRole(QStringLiteral("S12"), QStringLiteral("张三"));
    TestWindow& w = open();
    int quizTicks = 0;
    w.quizTick = [&quizTicks] { ++quizTicks; };
    auto& timer1 = find<QTimer>("Timer1");
    auto& timer3 = find<QTimer>("Timer3");
    EXPECT_EQ(timer3.interval(), 200);
    EXPECT_FALSE(timer3.isActive());
    find<QPushButton>("cmdStart").click();
    ASSERT_TRUE(timer1.isActive());

    w.setFramesEnabled(false);
    w.setQuizMode(true);
    EXPECT_FALSE(timer1.isActive());
    EXPECT_TRUE(timer3.isActive());
    EXPECT_FALSE(find<QPushButton>("cmdStart").isEnabled());
    QElapsedTimer waited;
    waited.start();
    while (quizTicks == 0 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_GT(quizTicks, 0);

    w.setQuizMode(false);
    w.setFramesEnabled(true);
    EXPECT_FALSE(timer3.isActive());
    EXPECT_TRUE(timer1.isActive());
    EXPECT_TRUE(find<QPushButton>("cmdStart").isEnabled());

    // Play stopped meanwhile: the hand-back leaves the scheduler's timer off.
    w.setQuizMode(true);
    find<QPushButton>("cmdStart").click();
    w.setQuizMode(false);
    EXPECT_FALSE(timer1.isActive());
}
