/*
 * Checks the counters at the foot of play and the widths of the aligned font. The timer's handler
 * is called by hand and time comes from the test's clock, so the labels can be compared with exact
 * texts. One window is opened without roles and a second one with two, since roles are added
 * before a window opens.
 */
#include "UiTest.h"

#include "ground/Dates.h"
#include "window/main/Looks.h"

#include <QFontMetricsF>
#include <QLabel>

TEST_F(MainWindowTest, CountersBeforeAndDuringPlay)
{
    TestWindow& w = open();
    auto& cycle = find<QLabel>("lblInfo1");
    const QString designText = cycle.text();
    w.Timer4Tick();
    EXPECT_EQ(cycle.text(), designText);   // no role to show yet
    EXPECT_EQ(find<QLabel>("lblInfo2").text(), FormatTimeOfDay(t.clock.now()));
    EXPECT_EQ(find<QLabel>("lblInfo4").text(), QStringLiteral("0.00M"));
    // The first window goes before roles are added, so that the second one starts up with them.
    window.reset();

    addRole(QStringLiteral("S12"), QStringLiteral("张三"));
    addRole(QStringLiteral("S7"), QStringLiteral("李四"));
    TestWindow& w2 = open();
    t.p.CycleRole = 2;
    // 3 * 1024 * 1024 characters are shown as 3.00M: the label divides by 1024 twice.
    t.p.TrafficChars = 3 * 1024 * 1024;
    t.p.SchedulerIdle = false;   // a tick started 250 ms ago
    t.p.TickStart = t.clock.tickCount();
    t.clock.advanceMs(250);
    w2.Timer4Tick();
    EXPECT_EQ(find<QLabel>("lblInfo1").text(), QStringLiteral("2 【S7】 李四"));
    EXPECT_EQ(find<QLabel>("lblInfo1").toolTip(), QStringLiteral("当前挂机循环到的角色：2 【S7】 李四"));
    EXPECT_EQ(find<QLabel>("lblInfo3").text(), QStringLiteral("250"));
    EXPECT_EQ(find<QLabel>("lblInfo4").text(), QStringLiteral("3.00M"));
    t.p.SchedulerIdle = true;
}

TEST(AlignedFont, AChineseCharacterIsTwoColumnsWide)
{
    TestApp();
    const QFontMetricsF metrics(AlignedFont());
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("铜")), 2 * metrics.horizontalAdvance(QLatin1Char('0')));
    // Three Chinese characters and six spaces make 3 * 2 + 6 = 12 columns, the same as six Chinese
    // characters.
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("收资源      ")), metrics.horizontalAdvance(QStringLiteral("获取邮件附件")));
}
