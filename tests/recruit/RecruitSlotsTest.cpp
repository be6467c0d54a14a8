// The slot texts of timed recruitment, the lines and questions the slot dialogs show, and the
// quality choices.
#include "program/Settings.h"
#include "recruit/RecruitSlots.h"
#include "support/GameWorld.h"

#include <gtest/gtest.h>

namespace {

// Checks the text form of a timed recruitment slot and how it is shown: positions in the quality
// list convert to quality numbers and back, typed times are normalised or become empty, and a slot
// written as text parses back to the same text. The last test saves a whole slot list for one role
// and looks at the requests sent, the role's fields and the settings file. In that test the save
// with play running has to come first, because the second save fills in ServerDayStart.
TEST(RecruitSlots, QualityChoicesMapBothWays)
{
    const QStringList names = QualityChoiceNames();
    ASSERT_EQ(names.size(), 8);
    // The scale has no 5, so no single subtraction fits: positions 0 to 3 give 9 minus the
    // position, positions 4 to 7 give 8 minus it. Position 3 is quality 6, position 4 is quality
    // 4.
    const int numbers[] = {9, 8, 7, 6, 4, 3, 2, 1};
    for (int position = 0; position < 8; ++position) {
        EXPECT_EQ(QualityOfChoice(position), numbers[position]) << names[position].toStdString();
        EXPECT_EQ(ChoiceOfQuality(numbers[position]), position);
    }
    EXPECT_EQ(names[4], QStringLiteral("史诗"));
    EXPECT_EQ(QualityOfChoice(-1), 0);   // nothing chosen
    // 0 lies below the scale, 5 is its gap, and 10 and 11 lie above the top quality 9.
    for (int offScale : {0, 5, 10, 11})
        EXPECT_EQ(ChoiceOfQuality(offScale), -1) << offScale;
}

TEST(RecruitSlots, TypedTimesOfDay)
{
    // Exact midnight gives the same empty result as text that is no time, so "00:00" cannot be a
    // slot time while one second later can. Surrounding blanks are dropped and missing seconds
    // become 00.
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{"12:30", "12:30:00"}, {"0:00:01", "00:00:01"}, {" 23:59:59 ", "23:59:59"},
                 {"00:00", ""},         {"24:00", ""},           {"noon", ""}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(SlotTime(QString::fromUtf8(c.typed)), QString::fromUtf8(c.stored)) << c.typed;
}

TEST(RecruitSlots, TextsLinesAndQuestions)
{
    RecruitSlot plain;
    plain.time = QStringLiteral("12:30:00");
    plain.minutes = 5;
    plain.refreshes = 10;
    plain.quality = 6;
    // Time, then minutes, refreshes, wanted quality and the buy flag.
    const QString plainText = QStringLiteral("12:30:00;5,10,6,0");
    EXPECT_EQ(RecruitSlotText(plain), plainText);
    EXPECT_EQ(RecruitSlotLine(plainText),
              QStringLiteral("刷将（不垫）：时间：12:30:00  持续：5分钟  次数：10  刷将目标资质：传说1星  不买招"));
    EXPECT_EQ(RecruitSlotQuestion(plain),
              QStringLiteral("卡点时间：12:30:00\r\n卡点时间持续：5分钟\r\n刷将次数：10\r\n刷将资质不低于：传说1星\r\n"
                             "如招贤不够自动购买：不"));

    RecruitSlot padded = plain;
    padded.buy = true;
    padded.padding = true;
    padded.padStart = 4;
    padded.padStop = 8;
    // The start and stop qualities are written only with padding, so the text has four or six
    // numbers after the semicolon.
    const QString paddedText = QStringLiteral("12:30:00;5,10,6,1,4,8");
    EXPECT_EQ(RecruitSlotText(padded), paddedText);
    EXPECT_EQ(RecruitSlotLine(paddedText), QStringLiteral("刷将（垫招）：时间：12:30:00  持续：5分钟  次数：10  "
                                                          "刷将目标资质：传说1星    买招  小号垫招：史诗   开始  传说3星结束"));
    EXPECT_TRUE(RecruitSlotQuestion(padded).endsWith(
        QStringLiteral("如招贤不够自动购买：\r\n如小号刷到史诗   则开始\r\n如小号刷到传说3星则停止")));

    for (const QString& text : {plainText, paddedText}) {
        const auto back = ParseRecruitSlot(text);
        ASSERT_TRUE(back);
        EXPECT_EQ(RecruitSlotText(*back), text);
    }
    EXPECT_FALSE(ParseRecruitSlot(QStringLiteral(",0,6,0")));   // the free-refresh check is no slot
    EXPECT_EQ(RecruitSlotLine(QStringLiteral("broken")), QStringLiteral("broken"));
}

}  // namespace

namespace {

// Saving reads the server's day when it is unknown, but never while play runs: the running
// tick's session stays.
TEST(RecruitSlotList, SavingPicksTheNextRecruitmentWithoutDisturbingPlay)
{
    GameWorld w;
    w.role.ServerDayStart = 0;
    w.p.Running = true;
    // The 7 is expected in two places: under AutoShuaJiangQ in the settings, and as the wanted
    // quality in the state ",0,7,0".
    const RecruitSlotList list{{QStringLiteral("12:30:00;5,10,6,0")}, QStringLiteral("0"), 7};
    SaveRecruitSlotList(w.p, w.R, list);
    EXPECT_TRUE(w.bodies().isEmpty());
    EXPECT_EQ(w.role.RecruitDue, 0);   // due at the role's next turn
    EXPECT_EQ(w.role.RecruitState, QString());
    EXPECT_EQ(w.role.AutoShuaJiangStr, list.slots);
    EXPECT_EQ(ReadIniValue(w.p, RoleSection(w.R), QStringLiteral("AutoShuaJiangQ"), QString()), QStringLiteral("7"));

    // Only Running differs from the first save, so the requests now seen come from that change.
    w.p.Running = false;
    SaveRecruitSlotList(w.p, w.R, list);
    EXPECT_FALSE(w.bodies().isEmpty());   // the server's clock was read
    EXPECT_NE(w.role.ServerDayStart, 0);
    EXPECT_EQ(w.role.RecruitState, QStringLiteral(",0,7,0"));   // the tavern was never read: at once
}

}  // namespace
