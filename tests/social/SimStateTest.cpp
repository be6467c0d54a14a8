// The social side and the academies of the simulated world survive its state file.
#include "SocialWorld.h"

#include <gtest/gtest.h>

namespace {

// Comparing the two JSON texts catches a field that is written but not read back; a field that
// toJson leaves out would pass unseen, so some members are also compared directly with the live
// ones.
TEST(SimSocialState, ComesBackFromTheStateFileAsItWas)
{
    sim::World world(5);
    const sim::Player& player = world.createPlayer(QStringLiteral("qian"), QStringLiteral("s2"), QStringLiteral("钱明"), 2);
    const qint64 now = sim::NowMs(world);
    sim::City& city = world.economy().city(world, player);
    sim::SocialLife& life = world.society().life(world, player, city, now);
    life.sendsToday = 3;
    life.extraSends = true;
    life.chestsOpened = {0, 2};
    life.deliver(QStringLiteral("国战奖励"), QStringLiteral("奖励"), QStringLiteral("2级铜币箱"), 1, now);
    ASSERT_GE(life.mails.size(), 2u);   // the welcome, the friend's gift and this one
    sim::Academy& academy = world.academies().of(world, player);
    academy.researching = 14;
    // An hour ahead of the world's time, so the research is still under way when the world is
    // saved.
    academy.doneAt = now + sim::kHourMs;

    const QJsonObject saved = world.toJson();
    sim::World loaded = sim::World::fromJson(saved);
    EXPECT_EQ(loaded.toJson(), saved);
    sim::SocialLife* back = loaded.society().find(QStringLiteral("s2"), player.id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->mails.size(), life.mails.size());
    // The newest mail stands first: the one delivered last above is expected at index 0.
    EXPECT_EQ(back->mails[0].title, "国战奖励");
    EXPECT_EQ(back->nextMailId, life.nextMailId);
    EXPECT_EQ(back->chestsOpened, life.chestsOpened);

    // Each pass damages one part of a fresh copy of the saved state, two levels of keys down, by
    // putting the number 5 where "mails" or "levels" belongs.
    for (const char* part : {"society", "academies"}) {
        SCOPED_TRACE(part);
        QJsonObject broken = saved;
        QJsonObject inner = broken.value(QLatin1String(part)).toObject();
        QJsonObject all = inner.begin().value().toObject();
        QJsonObject first = all.begin().value().toObject();
        first.insert(QLatin1String(part) == u"society" ? "mails" : "levels", 5);
        // QJsonObject hands out copies, so each changed level must be put back into its parent,
        // from the inside out; otherwise the saved state would stay whole and nothing would be
        // thrown.
        all.insert(all.begin().key(), first);
        inner.insert(inner.begin().key(), all);
        broken.insert(QLatin1String(part), inner);
        EXPECT_THROW(sim::World::fromJson(broken), std::runtime_error);
    }
}

// A new server day renews the counters and brings a friend's gift; what was not claimed waits.
TEST(SimSocialState, ANewDayRenewsTheCounters)
{
    GameWorld w;
    const int mailsBefore = Life(w, [](sim::SocialLife& l, sim::City&, sim::Player&) {
        l.drawsLeft = 0;
        l.sendsToday = 5;
        l.bagsLeft = 1;
        l.warAwards = 1;
        l.vipClaimed = true;
        return int(l.mails.size());
    });
    // 86400 seconds lead into the next day whatever the starting hour. The call stands outside the
    // Life callbacks because both take GameWorld's mutex, which is not recursive.
    w.shiftSimClock(24 * 3600);
    Life(w, [&](sim::SocialLife& l, sim::City&, sim::Player&) {
        EXPECT_EQ(l.drawsLeft, sim::kDrawsPerDay);
        EXPECT_EQ(l.sendsToday, 0);
        EXPECT_EQ(l.bagsLeft, 2);
        // A lower bound only: the award left over must still be there, and a higher count passes
        // too.
        EXPECT_GE(l.warAwards, 1);
        EXPECT_FALSE(l.vipClaimed);
        EXPECT_EQ(int(l.mails.size()), mailsBefore + 1);
        EXPECT_TRUE(l.mails[0].content.contains(QStringLiteral("向您赠送了")));
    });
}

}  // namespace
