// Mail attachments against the simulated mailbox.
#include "SocialWorld.h"

#include "social/Mail.h"

#include "ground/Dates.h"
#include "program/Settings.h"

#include <gtest/gtest.h>

namespace {

// Runs CollectMailAttachments against a simulated mailbox and compares the requests sent, the
// lines logged and what stays in the role and the mailbox. The mailbox is filled first, then one
// call walks the whole list: it asks for the list, opens mails from the oldest on, takes what it
// may, and ends by tidying the backpack. Whatever happens on the way, the role's MailDue must come
// out one hour ahead, which is 1.0 / 24 because clock values count days.
constexpr double Tolerance = 3 * OneSecond;
const QString Wanted = QStringLiteral("招贤书");

// Mails as the game lists them, newest first; ids count from the oldest. A mail without its
// sending time was sent just now.
void FillMailbox(GameWorld& w, const std::vector<sim::Mail>& oldestFirst)
{
    const qint64 now = w.simNowMs();
    Life(w, [&](sim::SocialLife& l, sim::City&, sim::Player&) {
        l.mails.clear();
        int id = 1;
        for (sim::Mail m : oldestFirst) {
            m.id = id++;
            if (m.sentAt == 0)
                m.sentAt = now;
            l.mails.insert(l.mails.begin(), m);
        }
    });
}

sim::Mail WithAttachment(const char* title, const char* content, const char* item, int status = 3)
{
    return {0, QString::fromUtf8(title), QString::fromUtf8(content), QString::fromUtf8(item), 1, status, 0};
}

TEST(Mail, TakesAttachmentsOldestFirstAndRemembersWhoSentGifts)
{
    GameWorld w;
    // One friend is remembered beforehand, so the check below can tell a name put in front from
    // one appended or one replacing the list.
    w.role.GetZengSongUID = QStringLiteral("老友%2C,");
    FillMailbox(w, {WithAttachment("系统奖励", "请收下新手奖励", "2级铜币箱"),
                    WithAttachment("好友赠礼", "您的好友张飞燕向您赠送了鲜花", "鲜花"),
                    WithAttachment(sim::kGiftEventTitle, "恭喜您在赠送好友礼品活动中获得奖励。", "1级木材箱"),
                    WithAttachment(sim::kGiftEventTitle, "恭喜您在赠送好友礼品活动中获得奖励。", "招贤书", 4),
                    {0, QStringLiteral("公告"), QStringLiteral("服务器维护"), {}, 0, 1, 0},
                    WithAttachment("好友赠礼", "您的好友关小羽送来问候", "美酒")});

    CollectMailAttachments(w.p, w.R, Wanted);

    // Mail 5 has no attachment and is never opened. Mail 3 is opened but not taken; mail 4 has the
    // same title, yet is taken because its attachment is the Wanted item.
    QStringList expected{"serverType=mail&eventID=1"};
    for (int id : {1, 2, 3, 4, 6}) {
        expected << QStringLiteral("serverType=mail&eventID=3&mailID=%1").arg(id);
        if (id != 3)   // the gift event's other prize stays in the mailbox
            expected << QStringLiteral("serverType=mail&eventID=11&mailID=%1").arg(id)
                     << QStringLiteral("serverType=mail&eventID=12&mails=%1").arg(id);
    }
    EXPECT_EQ(w.bodiesWith("serverType=mail&"), expected);
    EXPECT_EQ(w.bodies()[expected.size()], "serverType=beibao&eventID=1");   // then the backpack is tidied
    EXPECT_EQ(w.log().filter("邮件"), (QStringList{"收取邮件附件【2级铜币箱】：收取成功", "收取邮件附件【鲜花】：收取成功",
                                    "收取邮件附件【招贤书】：收取成功", "收取邮件附件【美酒】：收取成功"}));

    // Only the gift with the sender's name is remembered, first, and saved.
    EXPECT_EQ(w.role.GetZengSongUID, "张飞燕%2C,老友%2C,");
    w.p.settings.load();
    EXPECT_EQ(ReadIniValue(w.p, RoleSection(w.R), QStringLiteral("GetZengSongUID"), {}), "张飞燕%2C,老友%2C,");
    EXPECT_NEAR(w.role.MailDue, w.p.clock->now() + 1.0 / 24, Tolerance);
    Life(w, [](sim::SocialLife& l, sim::City& c, sim::Player&) {
        // The list is newest first, so index 0 is the announcement (id 5) and index 1 the gift
        // event's crate (id 3).
        ASSERT_EQ(l.mails.size(), 2u);
        EXPECT_EQ(l.mails[1].attachment, "1级木材箱");
        EXPECT_EQ(c.countOf(QStringLiteral("招贤书")), 1);
    });
}

TEST(Mail, ARefusedAttachmentStopsTheWalkForAnHour)
{
    GameWorld w;
    FillMailbox(w, {WithAttachment("系统奖励", "a", "2级铜币箱"), WithAttachment("系统奖励", "b", "3级木材箱")});
    // With as many cells allowed as are in use, the backpack is full and the game itself refuses
    // the first attachment.
    w.city([](sim::City& c, sim::Player&) { c.maxCells = c.cellsUsed(); });
    CollectMailAttachments(w.p, w.R, Wanted);
    EXPECT_EQ(w.bodiesWith("mail&eventID=11&"), QStringList{"serverType=mail&eventID=11&mailID=1"});
    EXPECT_TRUE(w.bodiesWith("mail&eventID=12&").isEmpty());
    EXPECT_EQ(w.log().filter("邮件"), QStringList{"收取邮件附件【2级铜币箱】：背包已满，请清理后再收取"});
    EXPECT_NEAR(w.role.MailDue, w.p.clock->now() + 1.0 / 24, Tolerance);
    // Requests 0 to 2 are the list, the opening and the refused taking of mail 1. The backpack
    // request at index 3 shows that mail 2 was not even opened.
    EXPECT_EQ(w.bodies()[3], "serverType=beibao&eventID=1");
}

TEST(Mail, AListWithoutMailsOnlyTidiesTheBackpack)
{
    GameWorld w;
    w.script("serverType=mail&eventID=1", R"({"error":0,"block":{"count":0}})");
    // A due time already past makes sure the last check sees a newly set value.
    w.role.MailDue = w.p.clock->now() - OneMinute;
    CollectMailAttachments(w.p, w.R, Wanted);
    EXPECT_EQ(w.bodies().mid(0, 2), (QStringList{"serverType=mail&eventID=1", "serverType=beibao&eventID=1"}));
    EXPECT_TRUE(w.bodiesWith("serverType=mail&eventID=3").isEmpty());
    EXPECT_NEAR(w.role.MailDue, w.p.clock->now() + 1.0 / 24, Tolerance);
}

// The gift event's other prize stays in the box: opened once, not at every later run.
TEST(Mail, AMailLeftInTheBoxIsNotOpenedAgain)
{
    GameWorld w;
    FillMailbox(w, {WithAttachment(sim::kGiftEventTitle, "恭喜您在赠送好友礼品活动中获得奖励。", "1级木材箱")});
    CollectMailAttachments(w.p, w.R, Wanted);
    EXPECT_EQ(w.bodiesWith("serverType=mail&eventID=3&"), QStringList{"serverType=mail&eventID=3&mailID=1"});
    w.clearRecords();
    CollectMailAttachments(w.p, w.R, Wanted);
    EXPECT_EQ(w.bodiesWith("serverType=mail&"), QStringList{"serverType=mail&eventID=1"});
}

// A mail the game no longer opens (kept past its seven days) is skipped for the day: the other
// mails are taken and the backpack is tidied all the same.
TEST(Mail, AMailThatNoLongerOpensIsSkippedForTheDay)
{
    GameWorld w;
    w.role.ServerDayStart = w.p.clock->now() - 0.25;
    sim::Mail old = WithAttachment("系统奖励", "旧的奖励", "2级铜币箱");
    old.sentAt = w.simNowMs() - sim::kMailKeptMs - sim::kMinuteMs;
    FillMailbox(w, {old, WithAttachment("系统奖励", "新的奖励", "3级木材箱")});

    CollectMailAttachments(w.p, w.R, Wanted);
    EXPECT_EQ(w.bodiesWith("serverType=mail&eventID=11&"), QStringList{"serverType=mail&eventID=11&mailID=2"});
    EXPECT_EQ(w.log().filter("邮件"), (QStringList{"打开邮件：该邮件已过期", "收取邮件附件【3级木材箱】：收取成功"}));
    EXPECT_FALSE(w.bodiesWith("serverType=beibao").isEmpty());   // the backpack is tidied
    EXPECT_NEAR(w.role.MailDue, w.p.clock->now() + 1.0 / 24, Tolerance);

    w.clearRecords();   // the same day: not opened again
    CollectMailAttachments(w.p, w.R, Wanted);
    EXPECT_TRUE(w.bodiesWith("serverType=mail&eventID=3&").isEmpty());

    w.clearRecords();   // the next day: tried again
    w.role.ServerDayStart += 1;
    CollectMailAttachments(w.p, w.R, Wanted);
    EXPECT_EQ(w.bodiesWith("serverType=mail&eventID=3&"), QStringList{"serverType=mail&eventID=3&mailID=1"});
}

}  // namespace
