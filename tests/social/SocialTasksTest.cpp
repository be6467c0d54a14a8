// The social rows of the scheduler, one visit of a role, and the gift going round between two
// players.
#include "SocialWorld.h"

#include "social/Gifts.h"
#include "social/Mail.h"
#include "social/SocialTasks.h"

#include "economy/Research.h"
#include "ground/Dates.h"
#include "program/TaskTable.h"
#include "program/Tasks.h"

#include <gtest/gtest.h>

namespace {

TEST(SocialTasks, RowsNameTheirTaskTheirStepAndTheirDueField)
{
    std::vector<TaskRow> rows = SocialTaskRows();
    rows.push_back(ResearchTaskRows().at(0));
    const int tasks[] = {12, 6, 11, 13, 3};
    const int orders[] = {3, 4, 14, 15, 8};
    ASSERT_EQ(rows.size(), std::size(tasks));
    RoleRecord r;
    double* fields[] = {&r.DailyDue, &r.MailDue, &r.GiftDue, &r.AddFriendDue, &r.ResearchDue};
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].task, tasks[i]);
        EXPECT_EQ(rows[i].order, orders[i]);
        *fields[i] = 200.0 + double(i);
        EXPECT_EQ(TaskDue(r, rows[i].task), 200.0 + double(i));
    }
}

// In the table's order: the daily rewards make the mail due shortly, the mail brings the
// rewards in, gifts go out and friends come in.
TEST(SocialTasks, OneVisitCollectsMailsGivesGiftsAndFindsFriends)
{
    GameWorld w;
    w.role.ServerDayStart = w.p.clock->now() - 0.25;
    w.role.nationNumber = 1;
    w.role.ZengSong = SimFriends(w)[0].fid + QStringLiteral(",1,0");
    std::vector<TaskRow> rows = SocialTaskRows();
    std::stable_sort(rows.begin(), rows.end(), [](const TaskRow& a, const TaskRow& b) { return a.order < b.order; });
    for (const TaskRow& row : rows) {
        SCOPED_TRACE(row.task);
        if (row.task == 6)
            w.role.MailDue = 0;   // what the scheduler finds ten seconds later
        EXPECT_EQ(row.run(w.p, w.R), TaskOutcome::Continue);
        EXPECT_GT(TaskDue(w.role, row.task), w.p.clock->now());
    }
    const QStringList log = w.log();
    for (const char* shown : {"每日抽奖： ", "收取邮件附件【2级铜币箱】", "赠送礼物(鲜花)成功：", "自动加好友【"})
        EXPECT_FALSE(log.filter(QString::fromUtf8(shown)).isEmpty()) << shown;
}

// A player thanks whoever sent a gift: the sender's name comes with the mail, is remembered,
// and the next day's gifts go to the sender right after the chosen friends.
TEST(SocialTasks, AGiftReceivedIsReturned)
{
    GameWorld w;
    w.role.ServerDayStart = w.p.clock->now() - 0.25;
    const QString otherId = w.world([](sim::World& world, sim::Player& me) {
        sim::Player& other = world.createPlayer(QStringLiteral("li"), QStringLiteral("s1"), QStringLiteral("李智"), 3);
        other.step = -1;
        world.economy().city(world, me).neighbours.push_back({other.id, other.name, 1, {}, {}, {}});
        world.economy().city(world, other).neighbours.push_back({me.id, me.name, 1, {}, {}, {}});
        return other.id;
    });
    w.role.ZengSong = otherId + QStringLiteral(",3,0");
    SendGifts(w.p, w.R);
    ASSERT_FALSE(w.log().filter(QStringLiteral("赠送礼物(玉佩)成功：")).isEmpty());

    // The other player's turn: same program, second role.
    const quint8 other = 2;
    w.p.RoleCount = 2;
    RoleRecord& li = w.p.role(other);
    ResetRoleSettings(li);
    li.EntryPlayerId = otherId;
    li.GamePlayerName = QStringLiteral("李智");
    li.ServerDayStart = w.role.ServerDayStart;
    w.p.CurrentRole = other;
    w.clearRecords();
    CollectMailAttachments(w.p, other, QStringLiteral("招贤书"));
    EXPECT_TRUE(w.log().contains("收取邮件附件【玉佩】：收取成功"));
    EXPECT_TRUE(li.GetZengSongUID.startsWith(QStringLiteral("赵安%2C,")));

    li.ZengSong = w.world([](sim::World& world, sim::Player&) {
        sim::Player* p = world.player(QStringLiteral("li"), QStringLiteral("s1"));
        return world.economy().city(world, *p).neighbours[0].fid;   // a friend of the world, not the sender
    }) + QStringLiteral(",1,0");
    SendGifts(w.p, other);
    const QStringList sent = w.bodiesWith("liwu&eventID=3&");
    ASSERT_EQ(sent.size(), 1);
    const QStringList fids = sent[0].section(QStringLiteral("fids="), 1).split(QStringLiteral("%2C"));
    ASSERT_GE(fids.size(), 2);
    EXPECT_EQ(fids[1], w.role.EntryPlayerId);
}

}  // namespace
