// When the role recruits next, and the scheduler's step for it against the simulated tavern.
#include "support/GameWorld.h"

#include "ground/Dates.h"
#include "recruit/RecruitSchedule.h"

#include <gtest/gtest.h>

namespace {

constexpr double Day = 45000;   // a server day that began at midnight
double At(int h, int m, int s = 0) { return Day + (h * 3600 + m * 60 + s) * OneSecond; }
const QString Free = QStringLiteral(",0,6,0");

TEST(RecruitSchedule, EarliestOpenSlotOfTheDayElseTheFreeRefresh)
{
    const QString noon = QStringLiteral("12:30;5,10,6,1");
    const QString early = QStringLiteral("00:00:01;5,3,4,0,3,6");
    const QString morning = QStringLiteral("9:15:00;600,1,3,1");
    struct Case {
        const char* what;
        std::vector<QString> slots;
        double lastRun, now, freeRefresh;
        RecruitmentPick expected;
    } cases[] = {
        {"no slots: the free refresh", {}, 0, At(8, 0), At(9, 0), {At(9, 0), Free}},
        {"a slot while it lasts", {noon}, At(0, 5), At(12, 32), At(20, 0), {At(12, 30), noon}},
        {"not after its minutes", {noon}, At(0, 5), At(12, 36), Day + 3, {Day + 1, QString()}},
        {"the earlier start, whatever the order", {noon, morning}, 0, At(8, 0), Day + 3, {At(9, 15), morning}},
        {"once a day", {early, noon}, At(0, 0, 30), At(0, 2), Day + 3, {At(12, 30), noon}},
        {"the free refresh comes first", {noon}, 0, At(8, 0), At(10, 0), {At(10, 0), Free}},
        {"a free refresh never read", {noon}, 0, At(8, 0), 0, {0, Free}},
        {"an unreadable time is passed over", {QStringLiteral("noon;5,1,6,1"), QStringLiteral("25:00;5,1,6,1")}, 0,
         At(8, 0), Day + 3, {Day + 1, QString()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RecruitmentPick pick = ChooseNextRecruitment(c.slots, Day, c.lastRun, c.now, c.freeRefresh, Free);
        EXPECT_NEAR(pick.due, c.expected.due, 1e-9);
        EXPECT_EQ(pick.state, c.expected.state);
    }
}

void FiveScrollsAndPlainOffers(GameWorld& w)
{
    w.world([](sim::World& world, sim::Player& player) {
        sim::Tavern& t = world.taverns().of(world, player);
        t.offers = {{QStringLiteral("7001"), QStringLiteral("将7001"), 0, QStringLiteral("普通"), 0, false}};
        t.freeRefreshAt = sim::NowMs(world) + 2 * sim::kHourMs;
    });
    w.city([](sim::City& c, sim::Player&) { c.give(QStringLiteral("招贤书"), 5); });
}

// The free-refresh check comes first; a slot that has begun runs at once after it, and then
// the free refresh is next.
TEST(RecruitSchedule, TheTaskRunsABegunSlotAtOnce)
{
    GameWorld w;
    FiveScrollsAndPlainOffers(w);
    w.role.RecruitState.clear();
    w.role.AutoShuaJiangStr = {QStringLiteral("00:00:01;1440,2,11,0")};   // all day long
    const double now = w.p.clock->now();
    w.role.ServerDayStart = now - 0.25;

    RunRecruitmentTask(w.p, w.R);

    const QStringList tavern = w.bodiesWith("jiuguan");
    EXPECT_EQ(tavern, (QStringList{"serverType=jiuguan&eventID=1", "serverType=jiuguan&eventID=1",
                                   "serverType=jiuguan&eventID=1&operateName=jiuguan",
                                   "serverType=jiuguan&eventID=1&operateName=jiuguan"}));
    EXPECT_GE(w.role.lastRecruitmentRun, now);
    EXPECT_NEAR(w.role.RecruitDue, w.role.nextFreeTavernRefresh, 1e-9);
    EXPECT_GT(w.role.RecruitDue, now + 1.9 / 24);
    EXPECT_EQ(w.role.RecruitState, Free);

    w.clearRecords();   // done for today: only the free refresh when it comes
    w.tp.clock.set(w.role.RecruitDue);
    RunRecruitmentTask(w.p, w.R);
    EXPECT_EQ(w.bodiesWith("jiuguan"), QStringList{"serverType=jiuguan&eventID=1"});
}

TEST(RecruitSchedule, ATavernTheGameDoesNotShowIsTriedAgainLater)
{
    GameWorld w;
    w.script("jiuguan&eventID=1", Refused(QStringLiteral("酒馆尚未建造")));
    RunRecruitmentTask(w.p, w.R);
    EXPECT_EQ(w.bodiesWith("jiuguan").size(), 2);   // the check, and once more for the past refresh
    EXPECT_NEAR(w.role.RecruitDue, w.p.clock->now() + 10 * OneMinute, OneSecond);
}

// Without slots the role only looks at its tavern, and next when the game renews the offer.
TEST(RecruitSchedule, WithoutSlotsTheTavernIsReadAgainAtItsFreeRefresh)
{
    GameWorld w;
    FiveScrollsAndPlainOffers(w);
    w.role.ServerDayStart = w.p.clock->now() - 0.25;
    RunRecruitmentTask(w.p, w.R);
    EXPECT_EQ(w.bodiesWith("jiuguan"), QStringList{"serverType=jiuguan&eventID=1"});
    EXPECT_EQ(w.role.RecruitState, Free);
    EXPECT_NEAR(w.role.RecruitDue, w.p.clock->now() + 2.0 / 24 + 2 * OneSecond, OneSecond);

    w.clearRecords();
    w.tp.clock.set(w.role.RecruitDue);
    w.shiftSimClock(2 * 3600 + 2);
    RunRecruitmentTask(w.p, w.R);
    EXPECT_EQ(w.bodiesWith("jiuguan"), QStringList{"serverType=jiuguan&eventID=1"});
    EXPECT_TRUE(w.log().contains(QStringLiteral("未刷到武将，本次刷将共使用招贤： 0 个"))) << w.log().join('\n').toStdString();
    EXPECT_GT(w.role.RecruitDue, w.p.clock->now() + 1.9 / 24);   // the renewed offer's next refresh
}

// A slot at 12:30 of the server's day reads the tavern and refreshes up to its count, once that
// day; the next day it runs again.
TEST(RecruitSchedule, ASlotRunsOncePerServerDay)
{
    GameWorld w;
    FiveScrollsAndPlainOffers(w);
    w.world([](sim::World& world, sim::Player& player) {
        world.taverns().of(world, player).freeRefreshAt = sim::NowMs(world) + 48 * sim::kHourMs;
    });
    const QString slot = QStringLiteral("12:30:00;5,3,11,0");
    w.role.AutoShuaJiangStr = {slot};
    w.role.ServerDayStart = Day;
    w.tp.clock.set(At(12, 29));
    RunRecruitmentTask(w.p, w.R);   // the free-refresh check picks the slot
    EXPECT_NEAR(w.role.RecruitDue, At(12, 30), 1e-9);
    EXPECT_EQ(w.role.RecruitState, slot);

    const QString refresh = QStringLiteral("serverType=jiuguan&eventID=1&operateName=jiuguan");
    w.clearRecords();
    w.tp.clock.set(At(12, 30));
    RunRecruitmentTask(w.p, w.R);
    EXPECT_EQ(w.bodiesWith("jiuguan"), (QStringList{"serverType=jiuguan&eventID=1", refresh, refresh, refresh}));
    EXPECT_NEAR(w.role.lastRecruitmentRun, At(12, 30), OneSecond);
    EXPECT_NEAR(w.role.RecruitDue, Day + 1, 1e-9);   // the tavern renews itself later still
    EXPECT_EQ(w.role.RecruitState, QString());

    w.clearRecords();   // still within the slot's minutes: only the free-refresh check
    w.tp.clock.set(At(12, 33));
    RunRecruitmentTask(w.p, w.R);
    EXPECT_EQ(w.bodiesWith("jiuguan"), QStringList{"serverType=jiuguan&eventID=1"});

    w.clearRecords();   // the next server day
    w.role.ServerDayStart = Day + 1;
    w.tp.clock.set(At(12, 30) + 1);
    w.role.RecruitState = slot;
    RunRecruitmentTask(w.p, w.R);
    EXPECT_EQ(w.bodiesWith("jiuguan").count(refresh), 2);   // the two scrolls left
}

}  // namespace
