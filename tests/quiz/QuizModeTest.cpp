// The quiz mode around its steps: when the scheduler starts it, whom it takes as main accounts,
// the bank it loads, and how it ends.
#include "quiz/Quiz.h"
#include "quiz/QuizRound.h"

#include "ground/Dates.h"
#include "play/Scheduler.h"
#include "program/ActivityLog.h"
#include "support/QtPrint.h"
#include "support/TestProgram.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// The eleventh character switches the quiz on. A list of only ten characters, as in one case
// below, counts as not taking part.
const QString QuizOnly = QStringLiteral("00000000001");

struct QuizMode : ::testing::Test {
    // Roles on the given servers, every one taking part; quiz clocks fresh.
    void roles(const QStringList& servers)
    {
        // Roles count from 1 and the server list from 0, hence servers[n - 1] below. A later call
        // with fewer servers lowers the count again.
        p.RoleCount = static_cast<qint16>(servers.size());
        for (int n = 1; n <= p.RoleCount; ++n) {
            RoleRecord& r = p.role(n);
            r.GameServer = servers[n - 1];
            r.TaskList = QuizOnly;
            r.ServerDayStart = t.clock.now();
            // Dates are counted in days, so 0.4 is 9.6 hours ahead: no quiz is due until a test
            // moves this date.
            r.QuizStart = t.clock.now() + 0.4;
            p.RoleTicked[size_t(n)] = true;
        }
    }
    void writeBankFile(const QByteArray& bytes)
    {
        QFile file(QDir(t.dir()).filePath(QuestionBankFile));
        // A failed ASSERT leaves only this helper, not the test that called it. The file is
        // closed, and its bytes written out, when the object goes out of scope, before the caller
        // starts the quiz.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    TestProgram t;
    // Bound to a member of t, so t has to stay declared above it.
    Program& p = t.p;
};

TEST_F(QuizMode, StartsWithinFifteenMinutesOfRoleOnesQuizOnce)
{
    roles({QStringLiteral("1区")});
    const double now = t.clock.now();
    // QuizStart may already hold the next day's date while today's quiz is running. A value of now
    // + 1 day - 5 minutes therefore means that today's began 5 minutes ago and is due; with 20
    // minutes it lies outside the fifteen. A date that has passed without being renewed counts as
    // its own start, and 0 means no date is known.
    struct Case {
        const char* what;
        double quizStart;
        const char* tasks;
        bool due;
    } cases[] = {
        {"began 5 minutes ago (start date renewed)", now + 1 - 5 * OneMinute, "00000000001", true},
        {"began 20 minutes ago", now + 1 - 20 * OneMinute, "00000000001", false},
        {"start date passed, not renewed", now - OneMinute, "00000000001", true},
        {"begins in two hours", now + 2.0 / 24, "00000000001", false},
        {"no start date yet", 0, "00000000001", false},
        {"role 1 does not take part", now - OneMinute, "0000000000", false},
    };
    for (const Case& c : cases) {
        p.role(1).QuizStart = c.quizStart;
        p.role(1).TaskList = QString::fromLatin1(c.tasks);
        EXPECT_EQ(QuizStartDue(p), c.due) << c.what;
    }

    // Once the mode ran for a quiz, the same quiz does not start it again; the next day's does.
    p.role(1).TaskList = QuizOnly;
    p.role(1).QuizStart = now + 1 - 5 * OneMinute;
    StartQuiz(p);
    EXPECT_FALSE(QuizStartDue(p));
    p.role(1).QuizStart = now - OneMinute;   // the same quiz, its date not renewed
    EXPECT_FALSE(QuizStartDue(p));
    t.clock.set(now + 1);
    // Seen from the clock just moved on, this is again one day less 5 minutes ahead, the same
    // position as the first case, so the new day alone makes it due.
    p.role(1).QuizStart = now + 2 - 5 * OneMinute;
    EXPECT_TRUE(QuizStartDue(p));
}

TEST_F(QuizMode, MainAccountsAreTheRolesBelowTheFourHighestOnRoleOnesServer)
{
    const QString a = QStringLiteral("1区");
    const QString b = QStringLiteral("2区");
    // QuizMainLast is a role number, not a count. With {a, a, a, b, a, a, a, a} the four highest
    // roles on 1区 are 8, 7, 6 and 5, so the value is 4, although role 4 itself plays on 2区. With
    // six roles on one server it is 6 - 4 = 2, and it does not drop below 1 when there are too
    // few.
    struct Case {
        QStringList servers;
        int mainLast;
    } cases[] = {
        {{a}, 1},
        {{a, a, a}, 1},
        {{a, a, a, a, a}, 1},
        {{a, a, a, a, a, a}, 2},
        {{a, a, a, b, a, a, a, a}, 4},
        {{a, b, b, b, b, b}, 1},
    };
    for (const Case& c : cases) {
        roles(c.servers);
        StartQuiz(p);
        EXPECT_EQ(p.Quiz.QuizMainLast, c.mainLast) << c.servers.join(u',').toStdString();
    }
}

TEST_F(QuizMode, SchedulerStartsTheQuizOnAnyRolesTurnWithoutLoggingIn)
{
    roles({QStringLiteral("1区"), QStringLiteral("2区")});
    p.role(1).QuizStart = t.clock.now() + 1 - 5 * OneMinute;
    p.RoleTicked[1] = false;   // tested on role 1 all the same
    // It is role 2's turn, yet the log line has to carry role 1's number.
    p.CycleRole = 2;
    SchedulerTick(p, QuizTaskRows());

    EXPECT_EQ(t.host.logLines.filter(QStringLiteral("文策天下活动开始，其他任务暂停")).size(), 1);
    EXPECT_TRUE(t.host.logLines.first().contains(QStringLiteral(" 1 [")));
    EXPECT_EQ(t.host.quizModes, std::vector<bool>{true});
    EXPECT_EQ(t.host.framesEnabled, std::vector<bool>{false});
    EXPECT_TRUE(p.Quiz.active);
    EXPECT_EQ(p.Quiz.QuizQuestionNo, 0);
    // The current tick being later than the planned one is what "due" means to the timer.
    EXPECT_TRUE(TickLater(t.clock.tickCount(), QuizNextTick(p)));   // the first step is due at once
    EXPECT_EQ(p.CurrentRole, 0);
    // The tick has to hand this flag back, because QuizTimerTick() does nothing while it is false.
    EXPECT_TRUE(p.SchedulerIdle);
}

TEST_F(QuizMode, BankIsReadWhenEmptyAndKeptOtherwise)
{
    roles({QStringLiteral("1区")});
    StartQuiz(p);
    EXPECT_TRUE(p.Quiz.QuestionBank.isEmpty());
    EXPECT_TRUE(QFile::exists(QDir(t.dir()).filePath(QuestionBankFile)));   // created empty

    // The literal is split before the 1 because a hex escape takes as many hex digits as follow;
    // unsplit, \xBA1 would be read as one character.
    writeBankFile(QByteArray("\xCC\xE2\xC4\xBF\xA3\xBA" "1\r\n"));   // "题目：1" in the code page
    StartQuiz(p);
    EXPECT_EQ(p.Quiz.QuestionBank, QStringLiteral("题目：1\r\n"));
    // A bank already in memory wins over the file, so this change must not show after the next
    // start.
    writeBankFile("changed");
    StartQuiz(p);
    EXPECT_EQ(p.Quiz.QuestionBank, QStringLiteral("题目：1\r\n"));
}

TEST_F(QuizMode, EndsAtTheLatestFiveMinutesAfterTheLastQuestion)
{
    roles({QStringLiteral("1区"), QStringLiteral("2区")});
    StartQuiz(p);
    p.Quiz.pastLastQuestion = true;
    p.Quiz.lastQuestionTick = t.clock.tickCount();
    QuizNextTick(p) = t.clock.tickCount() + 3'600'000;   // a role's quiz would keep it waiting
    t.clock.advanceMs(5 * 60 * 1000 - 1000);
    QuizTimerTick(p);
    EXPECT_TRUE(p.Quiz.active);

    t.clock.advanceMs(1000);
    QuizTimerTick(p);
    EXPECT_FALSE(p.Quiz.active);
    // The rewards are asked for once more (these roles cannot log in here), then the mode ends.
    EXPECT_EQ(t.host.logLines.filter(QStringLiteral("文策天下：最后一题已过5分钟，不再等待未结束的帐号")).size(), 1);
    EXPECT_TRUE(t.host.logLines.last().endsWith(QStringLiteral("文策天下活动结束，其他任务启动")));
    EXPECT_EQ(t.host.quizModes, (std::vector<bool>{true, false}));
    EXPECT_EQ(t.host.framesEnabled, (std::vector<bool>{false, true}));
}

TEST_F(QuizMode, EndsAtTheLatestNinetyMinutesAfterItsStartWhenTheLastQuestionNeverComes)
{
    roles({QStringLiteral("1区")});
    StartQuiz(p);
    QuizNextTick(p) = t.clock.tickCount() + 3 * 3'600'000;   // the game keeps every role waiting
    t.clock.advanceMs(90 * 60 * 1000 - 1000);
    QuizTimerTick(p);
    EXPECT_TRUE(p.Quiz.active);

    t.clock.advanceMs(1000);
    QuizTimerTick(p);
    EXPECT_FALSE(p.Quiz.active);
    EXPECT_EQ(t.host.logLines.filter(QStringLiteral("文策天下：答题已进行90分钟，不再等待")).size(), 1);
}

TEST_F(QuizMode, TimerTickWaitsWhileAnotherTimerBodyRuns)
{
    roles({QStringLiteral("1区")});
    StartQuiz(p);
    // With 32 the round is over and the next timer tick ends the mode, which makes it visible
    // whether a tick did its work or stood back.
    p.Quiz.QuizQuestionNo = 32;
    // False means another timer body is running. The tick has to return without changing the flag,
    // which belongs to that other body; after a run of its own it leaves the flag true.
    p.SchedulerIdle = false;
    QuizTimerTick(p);
    EXPECT_TRUE(p.Quiz.active);
    EXPECT_FALSE(p.SchedulerIdle);
    p.SchedulerIdle = true;
    QuizTimerTick(p);
    EXPECT_FALSE(p.Quiz.active);
    EXPECT_TRUE(p.SchedulerIdle);
}

}  // namespace
