// The bank's text rules: one line per text, whole-line lookups, answers matched by option text.
#include "quiz/QuizBank.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

namespace {

// Builds the list the way the program does: slot 0 is the question, slots 1 to 4 are options A to
// D, and slot 5 is left for the answer.
QuestionList List(const QString& question, std::array<QString, 4> options)
{
    QuestionList q;
    FillQuestionList(q, question, options);
    return q;
}

TEST(QuizBank, QuestionListHoldsEachTextOnOneLine)
{
    // Covers the three kinds of line break: \n, \r\n and a lone \r each become one space, so \r\n
    // does not turn into two. The bank is searched line by line, and a break inside a text would
    // split its entry.
    const QuestionList q = List(QStringLiteral("下列诗句出自谁手？\n“对酒当歌”"),
                                {QStringLiteral("曹操"), QStringLiteral("曹\r\n植"), QStringLiteral("曹丕"), QStringLiteral("孔\r明")});
    EXPECT_EQ(q[0], QStringLiteral("题目：下列诗句出自谁手？ “对酒当歌”"));
    EXPECT_EQ(q[1], QStringLiteral("A.  曹操        "));
    EXPECT_EQ(q[2], QStringLiteral("B.  曹 植        "));
    EXPECT_EQ(q[4], QStringLiteral("D.  孔 明        "));

    QuestionList answered = q;
    // The answer is the complete option slot after the prefix, with letter and padding, here "B.
    // 曹 植" and its eight trailing spaces.
    answered[5] = AnswerPrefix + q[2];
    const QString entry = BankEntry(answered);
    // The entry has no line end of its own after the answer, hence two breaks and not three;
    // whoever appends entries to a file has to add it.
    EXPECT_EQ(entry, q[0] + "\r\n" + q[1] + q[2] + q[3] + q[4] + "\r\n答案：B.  曹 植        ");
    EXPECT_EQ(entry.count(u'\n'), 2);
    EXPECT_EQ(entry.count(u'\r'), 2);
}

TEST(QuizBank, LookupMatchesTheWholeQuestionLine)
{
    // The order matters. The longer question comes first, so a search by prefix would return 费祎
    // for the shorter one. The last two entries cover lines ended by LF alone and a question with
    // no answer line after it, which yields an empty string.
    const QString bank = QStringLiteral(
        "题目：诸葛亮之后主持蜀汉朝政的是？（蒋琬之后）\r\nA.  x        B.  y        C.  z        D.  w        \r\n答案：A.  费祎        \r\n"
        "题目：诸葛亮之后主持蜀汉朝政的是？\r\nA.  x        \r\n答案：B.  蒋琬        \r\n"
        "题目：诸葛亮之后主持蜀汉朝政的是？\r\nA.  x        \r\n答案：C.  姜维        \r\n"
        "题目：用LF结束的行\nA.  x        \n答案：D.  刘禅        \n"
        "题目：缺少答案行\r\nA.  x        \r\n");
    struct Case {
        const char* question;
        const char* answer;
    } cases[] = {
        {"题目：诸葛亮之后主持蜀汉朝政的是？", "答案：B.  蒋琬        "},   // not the longer question, and the first entry
        {"题目：诸葛亮之后主持蜀汉朝政的是？（蒋琬之后）", "答案：A.  费祎        "},
        {"题目：用LF结束的行", "答案：D.  刘禅        "},
        {"题目：诸葛亮之后", ""},
        {"题目：缺少答案行", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindBankAnswer(bank, QString::fromUtf8(c.question)), QString::fromUtf8(c.answer)) << c.question;
}

// Correcting an entry changes its answer line only: every other byte, line ends included, stays.
TEST(QuizBank, ACorrectedAnswerReplacesTheFirstEntrysAnswerLineOnly)
{
    const QString bank = QStringLiteral(
        "题目：甲\r\nA.  x        \r\n答案：A.  x        \r\n"
        "题目：乙\nA.  x        \n答案：B.  y        \n"
        "题目：乙\r\nA.  x        \r\n答案：C.  z        ");
    bool replaced = false;
    EXPECT_EQ(ReplaceBankAnswer(bank, QStringLiteral("题目：乙"), QStringLiteral("答案：D.  w        "), &replaced),
              QString(bank).replace(QStringLiteral("答案：B.  y        "), QStringLiteral("答案：D.  w        ")));
    EXPECT_TRUE(replaced);
    EXPECT_EQ(ReplaceBankAnswer(bank, QStringLiteral("题目：丙"), QStringLiteral("答案：A"), &replaced), bank);
    EXPECT_FALSE(replaced);
}

TEST(QuizBank, AnswerIsTheOptionWithTheSameTextWhateverItsLetter)
{
    // 成都 is also the beginning of 成都府, so only a comparison of whole texts tells slots 2 and 3
    // apart. The result is the slot number from 1 to 4, with 0 for no match; the letter in the
    // stored answer plays no part.
    const QuestionList q = List(QStringLiteral("蜀汉的都城是？"),
                                {QStringLiteral("建业"), QStringLiteral("成都"), QStringLiteral("成都府"), QStringLiteral("长安")});
    struct Case {
        const char* answer;
        int option;
    } cases[] = {
        {"答案：D.  成都        ", 2},   // learned as D, shown as B today
        {"答案：A.  成都府        ", 3},
        {"答案：A.  成        ", 0},     // a prefix of an option is no match
        {"答案：A.  洛阳        ", 0},
        {"答案：", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchOption(q, QString::fromUtf8(c.answer)), c.option) << c.answer;
}

TEST(QuizBank, RefusalReasons)
{
    EXPECT_EQ(RefusalReason(1), QStringLiteral("题目已切换"));
    EXPECT_EQ(RefusalReason(2), QStringLiteral("答题未开启"));
    EXPECT_EQ(RefusalReason(5), QStringLiteral("回答错误"));
    // Codes without a text of their own, such as 3 and 999, share one general reason.
    EXPECT_EQ(RefusalReason(3), QStringLiteral("其他原因"));
    EXPECT_EQ(RefusalReason(999), QStringLiteral("其他原因"));
}

}  // namespace
