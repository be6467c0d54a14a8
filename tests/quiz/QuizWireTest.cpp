// The quiz against the simulated world: what each role sends, what the world counts, what the
// log and the bank file get.
#include "QuizWorld.h"

#include "ground/Clock.h"
#include "ops/Ops.h"
#include "ops/Webhook.h"
#include "program/ActivityLog.h"
#include "program/Settings.h"
#include "quiz/Quiz.h"
#include "quiz/QuizRound.h"
#include "session/PlayerStatus.h"
#include "session/SessionKeeper.h"
#include "support/QtPrint.h"
#include "support/RecordingServer.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QString AnswerRequest(int role, int question, int option)
{
    return QStringLiteral("%1:").arg(role) + QuizAnswerQuery(question, option);
}

QString Letter(int index) { return QString(QChar(u'A' + index)); }

class QuizWire : public ::testing::Test {
protected:
    // Roles 1 .. onFirst on 1区, then onSecond on 2区; role 1 logged in.
    void roles(int onFirst, int onSecond = 0)
    {
        for (int i = 0; i < onFirst; ++i)
            w.addRole(QStringLiteral("s1"));
        for (int i = 0; i < onSecond; ++i)
            w.addRole(QStringLiteral("s2"));
        w.start();
    }
    // Opens today's first question whose right option is shown at `index` (0 = A) and starts
    // the quiz mode. Returns the question's number.
    int openQuestionAnsweredBy(int index, qint64 leftMs = 20'000)
    {
        const int k = w.questionAnsweredBy(index);
        EXPECT_NE(k, 0) << "no question of the day shows its answer at " << index;
        w.atQuestion(k, leftMs);
        StartQuiz(w.p);
        return k;
    }
    void appendBank(const QString& entry) { AppendTextFile(w.p, QuestionBankFile, entry); }
    // One tick of the quiz timer that is due now.
    void step()
    {
        QuizNextTick(w.p) = w.p.clock->tickCount() - 1;
        QuizTimerTick(w.p);
    }
    QStringList answers() const { return w.requests(QStringLiteral("eventID=2&")); }
    int logins() const { return w.requests(QStringLiteral("serverType=build&eventID=1&type=0")).size(); }
    // A question the bank does not know, probed by roles 6, 5 and 4 and answered by roles 2
    // and 1; then a later one, probed by roles 6 and 5. Returns the later question's number and
    // the logins its round took.
    std::pair<int, int> probedQuestionAfterAnother()
    {
        const int first = openQuestionAnsweredBy(2);
        step();
        int next = first + 1;
        while (next <= sim::kQuizQuestions && w.question(next).answer != 1)
            ++next;
        EXPECT_LE(next, sim::kQuizQuestions) << "no later question shows its answer at B";
        w.atQuestion(next);
        const int before = logins();
        const int sent = answers().size();
        step();
        EXPECT_EQ(answers().mid(sent), (QStringList{AnswerRequest(6, next, 0), AnswerRequest(5, next, 1),
                                                    AnswerRequest(2, next, 1), AnswerRequest(1, next, 1)}));
        return {next, logins() - before};
    }

    QuizWorld w;
};

TEST_F(QuizWire, BankAnswerIsSentWithTheOptionIndexShownToday)
{
    roles(2);
    const int k = 5;
    w.atQuestion(k, 20'000);
    const sim::QuizQuestion q = w.question(k);
    appendBank(EntryFor(q, 1));   // learned on a day that showed the options in another order
    StartQuiz(w.p);
    step();

    EXPECT_EQ(answers(), QStringList{AnswerRequest(1, k, q.answer)});
    EXPECT_EQ(w.log().last(), QStringLiteral("1 文策天下（题库）：第 5 题：     %1    得分：10").arg(Letter(q.answer)));
    EXPECT_EQ(w.entry(1).score, 10);
    // The next step waits for the question's end, some 20 seconds away.
    const quint32 now = w.p.clock->tickCount();
    EXPECT_TRUE(TickLater(QuizNextTick(w.p), now + 15'000));
    EXPECT_FALSE(TickLater(QuizNextTick(w.p), now + 20'001));
    QuizTimerTick(w.p);
    EXPECT_EQ(answers().size(), 1);
}

TEST_F(QuizWire, UnknownQuestionIsProbedThenAnsweredByTheMainAccountsAndKept)
{
    roles(6, 1);   // four probes above roles 1 and 2 on 1区; role 7 plays on 2区
    const int k = openQuestionAnsweredBy(2);
    EXPECT_EQ(w.p.Quiz.QuizMainLast, 2);
    step();

    EXPECT_EQ(answers(), (QStringList{AnswerRequest(6, k, 0), AnswerRequest(5, k, 1), AnswerRequest(4, k, 2),
                                      AnswerRequest(2, k, 2), AnswerRequest(1, k, 2)}));
    EXPECT_EQ(w.log().last(), QStringLiteral("1 文策天下（小号）：第 %1 题：     C    得分：10").arg(k));
    const QString entry = EntryFor(w.question(k));
    EXPECT_EQ(entry.count(QStringLiteral("\r\n")), 2);
    EXPECT_EQ(w.bankFile(), entry + QStringLiteral("\r\n"));
    EXPECT_EQ(w.p.Quiz.QuestionBank, w.bankFile());
    EXPECT_EQ(w.entry(6).score, 0);
    EXPECT_TRUE(w.entry(6).tookPart());
    for (int role : {4, 2, 1})
        EXPECT_EQ(w.entry(role).score, 10) << role;

    // The same question on another day, its options shuffled anew: answered from the bank at
    // once, without reading the file again.
    QFile::remove(QDir(w.tp.dir()).filePath(QuestionBankFile));
    const QString text = w.question(k).text;
    w.server.withWorld([](sim::World& world) { world.clock().shift(24 * 3600); });
    int again = 0;
    for (int n = 1; n <= sim::kQuizQuestions && !again; ++n)
        if (w.question(n).text == text)
            again = n;
    ASSERT_NE(again, 0) << "the world's seed no longer brings the question back the next day";
    w.atQuestion(again);
    StartQuiz(w.p);
    step();
    const int index = w.question(again).answer;
    EXPECT_EQ(answers().mid(5), (QStringList{AnswerRequest(2, again, index), AnswerRequest(1, again, index)}));
    EXPECT_TRUE(w.log().last().startsWith(QStringLiteral("1 文策天下（题库）：第 %1 题：").arg(again)));
}

// Every role keeps its session: the round switches roles at every question and logs none in.
TEST_F(QuizWire, TheRoundSwitchesRolesAtEveryQuestionWithoutALogin)
{
    roles(6, 1);
    const int logins = probedQuestionAfterAnother().second;
    EXPECT_EQ(logins, 0);
    EXPECT_EQ(w.log().filter(QStringLiteral("登录成功")).size(), 4);   // roles 6, 5, 4, 2 at the first question
}

// One shared session: every switch of the round is a login, as it always was.
TEST_F(QuizWire, WithOneSharedSessionEverySwitchOfTheRoundLogsIn)
{
    w.p.Sessions.policy.keep = false;
    roles(6, 1);
    EXPECT_EQ(probedQuestionAfterAnother().second, 4);   // probes 6 and 5, then 2 and 1
}

TEST_F(QuizWire, FewerThanFourProbesTryOnlyTheFirstOptions)
{
    roles(3);
    const int k = openQuestionAnsweredBy(3);
    EXPECT_EQ(w.p.Quiz.QuizMainLast, 1);
    step();
    EXPECT_EQ(answers(), (QStringList{AnswerRequest(3, k, 0), AnswerRequest(2, k, 1)}));
    EXPECT_TRUE(w.bankFile().isEmpty());
    EXPECT_FALSE(w.entry(1).tookPart());
}

TEST_F(QuizWire, AProbeFoundAnswerIsUsedAtOnceWhenRoleOneFailedToSendIt)
{
    roles(2);
    sim::FaultRule lost;   // role 1's answer gets no answer back
    lost.match = QStringLiteral("serverType=questionsanswers&eventID=2");
    lost.skip = 1;
    lost.count = 1;
    w.server.faults().add(lost);
    const int k = openQuestionAnsweredBy(0);
    step();
    EXPECT_TRUE(w.bankFile().isEmpty());   // role 1 has not answered it yet
    step();

    EXPECT_EQ(answers(), (QStringList{AnswerRequest(2, k, 0), AnswerRequest(1, k, 0), AnswerRequest(1, k, 0)}));
    EXPECT_EQ(w.log().last(), QStringLiteral("1 文策天下（小号）：第 %1 题：     A    得分：10").arg(k));
    EXPECT_EQ(w.bankFile(), EntryFor(w.question(k)) + QStringLiteral("\r\n"));
}

TEST_F(QuizWire, RewardsAreClaimedOnceForEveryRoleThenTheModeEnds)
{
    roles(2, 1);
    for (int role : {2, 3}) {   // their player ids come with their first login
        qint16 nation = 5;
        EnsureLogin(w.p, static_cast<quint8>(role), true, nation);
    }
    w.atQuestion(31);
    w.setEntry(1, {50, 30, 0x3FFFFFFF, false});
    w.setEntry(2, {20, 29, 0x3, false});
    RecordingServer webhook;   // the end of the quiz is told with every role's score and rank
    webhook.on("/hook", Reply::Text("ok"));
    WriteIniSecret(w.p, UserInfoSection, WebhookUrlKey, webhook.url(QStringLiteral("/hook")));
    InstallOps(w.p);
    w.start();
    StartQuiz(w.p);
    step();

    EXPECT_EQ(w.requests(QStringLiteral("eventID=3")),
              (QStringList{QStringLiteral("1:serverType=questionsanswers&eventID=3"),
                           QStringLiteral("2:serverType=questionsanswers&eventID=3")}));
    const QStringList claims = w.log().filter(QStringLiteral("领取文策天下奖励"));
    EXPECT_EQ(claims, (QStringList{QStringLiteral("1 领取文策天下奖励：【 550 礼金】   得分：50排名：1"),
                                   QStringLiteral("2 领取文策天下奖励：【 300 礼金】   得分：20排名：2")}));
    EXPECT_TRUE(w.entry(1).claimed);
    EXPECT_EQ(w.p.Quiz.QuizQuestionNo, 32);

    QuizTimerTick(w.p);
    EXPECT_EQ(w.log().last(), QStringLiteral("1 文策天下活动结束，其他任务启动"));
    ASSERT_TRUE(w.p.ops->webhook->waitIdle(20000));
    ASSERT_EQ(webhook.requestCount(), 1);
    const QString notice = QString::fromUtf8(webhook.last().body);
    EXPECT_TRUE(notice.contains(QStringLiteral("文策天下活动结束：1.%1 得分 50 排名 1；2.%2 得分 20 排名 2")
                                    .arg(w.p.role(1).GamePlayerName, w.p.role(2).GamePlayerName)))
        << notice.toStdString();
    EXPECT_EQ(w.tp.host.quizModes, (std::vector<bool>{true, false}));
    EXPECT_EQ(w.tp.host.framesEnabled, (std::vector<bool>{false, true}));
    EXPECT_FALSE(w.p.Quiz.active);
}

TEST_F(QuizWire, ARoleThatCannotLogInIsDroppedAndTheRoundGoesOn)
{
    w.addRole(QStringLiteral("s1"));
    w.addRole(QStringLiteral("s1"));
    w.addRoleWithWrongPassword(QStringLiteral("1区"));   // role 3, the first probe
    w.start();
    const int k = openQuestionAnsweredBy(0, 25'000);
    for (int tick = 0; tick < QuizTryLimit; ++tick)
        step();
    EXPECT_TRUE(answers().isEmpty());
    EXPECT_EQ(w.log().filter(QStringLiteral("3 文策天下：多次无法登录或答题，本轮不再使用此帐号")).size(), 1);

    step();
    EXPECT_EQ(answers(), (QStringList{AnswerRequest(2, k, 0), AnswerRequest(1, k, 0)}));
    EXPECT_EQ(w.log().last(), QStringLiteral("1 文策天下（小号）：第 %1 题：     A    得分：10").arg(k));

    // The rewards go on without it, and the mode ends.
    w.atQuestion(31);
    step();
    EXPECT_EQ(w.p.Quiz.QuizQuestionNo, 32);
    EXPECT_EQ(w.log().filter(QStringLiteral("领取文策天下奖励")).size(), 2);
}

TEST_F(QuizWire, WithoutRoleOneTheRoundEnds)
{
    roles(2);
    w.atQuestion(3);
    StartQuiz(w.p);
    w.p.role(1).GameUrl = w.server.url(QStringLiteral("s1")) + QStringLiteral("/sanguo/index.jsp?userName=role1&pwd=stale");
    ForgetKeptSession(w.p, 1);   // its session is gone, and a login fails
    for (int tick = 0; tick < QuizTryLimit; ++tick)
        step();
    EXPECT_EQ(w.p.Quiz.QuizQuestionNo, 32);
    QuizTimerTick(w.p);
    EXPECT_EQ(w.log().last(), QStringLiteral("1 文策天下活动结束，其他任务启动"));
}

TEST_F(QuizWire, TheTimerWaitsForTheNextQuestionAcrossTheTickWrap)
{
    roles(1);
    w.tp.clock.advanceMs(qint64(0x100000000LL) - w.tp.clock.tickCount() - 3000);   // 3 s before the wrap
    w.atQuestion(0);   // the ready time before question 1
    StartQuiz(w.p);
    QuizTimerTick(w.p);
    const quint32 opens = QuizNextTick(w.p);
    EXPECT_LT(opens, 20'000u);   // past the wrap
    EXPECT_EQ(w.requests().size(), 2);

    w.tp.clock.advanceMs(2000);   // still before the wrap
    QuizTimerTick(w.p);
    EXPECT_EQ(w.requests().size(), 2);
    w.tp.clock.advanceMs(qint64(opens) + 3000 - 2000 + 1);
    QuizTimerTick(w.p);
    EXPECT_GT(w.requests().size(), 2);
}

TEST_F(QuizWire, AChangedNationIsWrittenBack)
{
    roles(1);
    EXPECT_EQ(w.p.role(1).GamePlayerNation, QStringLiteral("魏"));
    const QString id = w.p.role(1).EntryPlayerId;
    w.server.withWorld([&](sim::World& world) { world.playerById(QStringLiteral("s1"), id)->nation = 3; });
    RefreshPlayerStatus(w.p, 1);
    EXPECT_EQ(w.p.role(1).GamePlayerNation, QStringLiteral("吴"));
    EXPECT_EQ(w.p.role(1).nationNumber, 3);
    w.tp.reload();
    EXPECT_EQ(w.p.role(1).GamePlayerNation, QStringLiteral("吴"));
}

// ---- mends: the round's roles, the game's requests, the bank -----------------------------

sim::FaultRule OneFault(sim::FaultKind kind, const char* match)
{
    sim::FaultRule rule;
    rule.kind = kind;
    rule.match = QString::fromLatin1(match);
    rule.count = 1;
    return rule;
}

// Failures of role 1 apart from each other do not end the round: only failures in a row do.
TEST_F(QuizWire, ScatteredFailuresOfRoleOneDoNotEndTheRound)
{
    roles(2);
    openQuestionAnsweredBy(0);
    for (int i = 0; i < QuizTryLimit + 1; ++i) {
        w.server.faults().add(OneFault(sim::FaultKind::EmptyBody, "serverType=questionsanswers&eventID=1"));
        step();   // fails
        step();   // gets through
    }
    EXPECT_NE(w.p.Quiz.QuizQuestionNo, QuizModeEnds);
    EXPECT_TRUE(w.log().filter(QStringLiteral("多次无法登录或答题")).isEmpty());
}

// Role 1 gone for the round ends the mode; the other roles' rewards are claimed first.
TEST_F(QuizWire, WhateverEndsTheModeTheRewardsAreClaimedFirst)
{
    roles(2);
    qint16 nation = 5;
    EnsureLogin(w.p, 2, true, nation);   // its player id comes with its first login
    w.atQuestion(31);
    w.setEntry(2, {20, 30, 0x3, false});
    w.start();
    StartQuiz(w.p);
    w.p.role(1).GameUrl = w.server.url(QStringLiteral("s1")) + QStringLiteral("/sanguo/index.jsp?userName=role1&pwd=stale");
    ForgetKeptSession(w.p, 1);   // its session is gone, and a login fails
    for (int tick = 0; tick < QuizTryLimit; ++tick)
        step();
    ASSERT_EQ(w.p.Quiz.QuizQuestionNo, QuizModeEnds);
    QuizTimerTick(w.p);

    const QStringList log = w.log();
    EXPECT_EQ(log.filter(QStringLiteral("领取文策天下奖励")), QStringList{"2 领取文策天下奖励：【 400 礼金】   得分：20排名：1"});
    EXPECT_EQ(log.last(), QStringLiteral("1 文策天下活动结束，其他任务启动"));
    EXPECT_TRUE(w.entry(2).claimed);
}

// A question nobody could answer is not asked about again and again: the state is read once
// more when the question has switched, not every 200 ms.
TEST_F(QuizWire, AnUnansweredQuestionIsNotPolledUntilItSwitches)
{
    roles(1);   // no probe roles: the question stays unknown
    w.atQuestion(w.questionAnsweredBy(0), 20'000);
    StartQuiz(w.p);
    for (int tick = 0; tick < 25; ++tick) {   // five seconds of the quiz timer
        QuizTimerTick(w.p);
        w.tp.clock.advanceMs(QuizTimerIntervalMs);
    }
    EXPECT_EQ(w.requests(QStringLiteral("eventID=1")).size(), 2);
    const quint32 now = w.p.clock->tickCount();
    EXPECT_TRUE(TickLater(QuizNextTick(w.p), now + 10'000));
}

// Each reward is claimed once; a refused claim is told as refused and tried again later, a few
// times, further apart; a role whose reward is settled is not asked again.
TEST_F(QuizWire, ARefusedRewardClaimIsToldAndTriedAgainLater)
{
    roles(2);
    qint16 nation = 5;
    EnsureLogin(w.p, 2, true, nation);
    w.atQuestion(31);
    w.setEntry(1, {50, 30, 0x3FFFFFFF, false});
    w.setEntry(2, {20, 29, 0x3, false});
    w.start();
    sim::FaultRule refused = OneFault(sim::FaultKind::Refusal, "serverType=questionsanswers&eventID=3");
    refused.text = QStringLiteral("系统繁忙");
    w.server.faults().add(refused);   // role 1's claim, the first
    StartQuiz(w.p);
    step();
    EXPECT_EQ(w.log().filter(QStringLiteral("领取文策天下奖励")),
              (QStringList{"1 领取文策天下奖励失败：系统繁忙", "2 领取文策天下奖励：【 300 礼金】   得分：20排名：2"}));
    EXPECT_EQ(w.requests(QStringLiteral("eventID=3")).size(), 2);   // not tried again at once
    EXPECT_NEAR(double(QuizNextTick(w.p) - w.p.clock->tickCount()), 10'000, 100);

    w.clearRecords();
    step();
    EXPECT_EQ(w.log().filter(QStringLiteral("领取文策天下奖励")), QStringList{"1 领取文策天下奖励：【 550 礼金】   得分：50排名：1"});
    EXPECT_TRUE(w.requests().filter(QStringLiteral("2:")).isEmpty());
    EXPECT_EQ(w.p.Quiz.QuizQuestionNo, QuizModeEnds);
}

TEST_F(QuizWire, RefusedClaimsAreTriedAFewTimesFurtherApart)
{
    roles(1);
    w.atQuestion(31);
    w.setEntry(1, {50, 30, 0x3FFFFFFF, false});
    w.start();
    sim::FaultRule refused = OneFault(sim::FaultKind::Refusal, "serverType=questionsanswers&eventID=3");
    refused.count.reset();   // the game keeps refusing
    w.server.faults().add(refused);
    StartQuiz(w.p);
    std::vector<quint32> waits;
    for (int tries = 0; tries < 5 && w.p.Quiz.QuizQuestionNo != QuizModeEnds; ++tries) {
        step();
        waits.push_back(QuizNextTick(w.p) - w.p.clock->tickCount());
    }
    EXPECT_EQ(w.requests(QStringLiteral("eventID=3")).size(), 3);
    EXPECT_EQ(w.p.Quiz.QuizQuestionNo, QuizModeEnds);
    ASSERT_EQ(waits.size(), 3u);
    EXPECT_LT(waits[0], waits[1]);
    EXPECT_EQ(w.log().last(), QStringLiteral("1 领取文策天下奖励：多次失败，不再领取"));
}

// The bank's answer the game calls wrong is corrected in the file once the probes find the
// right one; the file keeps its three-line entries.
TEST_F(QuizWire, AWrongBankEntryIsCorrected)
{
    roles(3);   // role 1 answers alone; roles 3 and 2 probe A and B
    const int k = w.questionAnsweredBy(1);
    ASSERT_NE(k, 0);
    const sim::QuizQuestion q = w.question(k);
    QuestionList wrong;
    std::array<QString, 4> shown{q.options[0], q.options[1], q.options[2], q.options[3]};
    FillQuestionList(wrong, q.text, shown);
    wrong[5] = AnswerPrefix + wrong[3];   // C, which is wrong
    const QString other = QStringLiteral("题目：别的题\r\nA.  甲        B.  乙        C.  丙        D.  丁        \r\n答案：A.  甲        ");
    appendBank(other);
    appendBank(BankEntry(wrong));
    w.atQuestion(k);
    StartQuiz(w.p);
    step();

    EXPECT_EQ(answers(), (QStringList{AnswerRequest(1, k, 2), AnswerRequest(3, k, 0), AnswerRequest(2, k, 1)}));
    EXPECT_EQ(w.bankFile(), other + QStringLiteral("\r\n") + EntryFor(q) + QStringLiteral("\r\n"));
    EXPECT_EQ(w.p.Quiz.QuestionBank, w.bankFile());
    EXPECT_TRUE(w.log().contains(QStringLiteral("1 文策天下：题库答案有误，已更正：") + wrong[0]));
}

// The file no longer holds the entry the round read (edited meanwhile): the correction stays in
// memory, and no second entry goes to the file, where the first one of a question answers.
TEST_F(QuizWire, ACorrectionTheFileCannotTakeAddsNoSecondEntry)
{
    roles(3);
    const int k = w.questionAnsweredBy(1);
    ASSERT_NE(k, 0);
    const sim::QuizQuestion q = w.question(k);
    QuestionList wrong;
    std::array<QString, 4> shown{q.options[0], q.options[1], q.options[2], q.options[3]};
    FillQuestionList(wrong, q.text, shown);
    wrong[5] = AnswerPrefix + wrong[3];
    appendBank(BankEntry(wrong));
    w.atQuestion(k);
    StartQuiz(w.p);
    {
        QFile bank(QDir(w.p.programDir).filePath(QuestionBankFile));
        ASSERT_TRUE(bank.open(QIODevice::WriteOnly | QIODevice::Truncate));
    }
    step();

    EXPECT_EQ(w.bankFile(), QString());
    EXPECT_TRUE(w.p.Quiz.QuestionBank.contains(EntryFor(q)));
}

TEST(QuizAnswers, OnlyANumericErrorJudgesAnAnswer)
{
    TestProgram t;
    t.p.JsSlots[0].SetVar(Js::DefaultPrefix);
    const struct {
        const char* answer;
        int error;
    } cases[] = {{R"({"error":0})", 0}, {R"({"error":5})", 5}, {R"({"error":"2"})", 2}, {R"({"message":"ok"})", NoAnswerError},
                 {R"({"error":"ok"})", NoAnswerError}, {R"({"error":null})", NoAnswerError}, {"<html>502</html>", NoAnswerError},
                 {R"({"error":0,)", NoAnswerError}};
    for (const auto& c : cases)
        EXPECT_EQ(AnswerError(t.p, QString::fromLatin1(c.answer)), c.error) << c.answer;
}

}  // namespace
