// The quiz mode: the scheduler starts it, the quiz timer runs it and hands play back.
#include "ground/Clock.h"
#include "ground/Dates.h"
#include "ground/Host.h"
#include "ops/Ops.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "program/Tasks.h"
#include "quiz/Quiz.h"
#include "quiz/QuizBankFile.h"
#include "quiz/QuizRound.h"

#include <cmath>

namespace {

constexpr double StartWindow = 15 * OneMinute;
constexpr int ProbeRoles = 4;
constexpr qint64 WindDownMs = 5 * 60 * 1000;   // after the last question, at the latest
// A quiz of 30 questions is over within the hour: a game that never shows its last question
// still hands play back.
constexpr qint64 LongestQuizMs = 90 * 60 * 1000;

// The quiz role 1's start date speaks of: the one that passed, or the one of the day before.
double DueQuiz(const RoleRecord& role, double now)
{
    return role.QuizStart < now ? role.QuizStart : role.QuizStart - 1;
}

// Roles 1 .. QuizMainLast answer; the four highest roles on role 1's server above them probe.
qint16 MainAccountsEnd(const Program& p)
{
    int probes = 0;
    for (int u = p.RoleCount; u >= 2; --u)
        if (OnQuizServer(p, static_cast<quint8>(u)) && ++probes == ProbeRoles)
            return static_cast<qint16>(u - 1);
    return 1;
}

// The notice of the quiz's end: every role's score and rank as its reward was claimed.
QString QuizResults(const Program& p)
{
    QStringList results;
    for (const auto& [role, result] : p.Quiz.results)
        results << QStringLiteral("%1.%2 %3").arg(role).arg(p.Roles[role].GamePlayerName, result);
    if (results.isEmpty())
        results << QStringLiteral("1.%1 得分 %2").arg(p.Roles[1].GamePlayerName).arg(p.Quiz.QuizScore);
    return QStringLiteral("文策天下活动结束：") + results.join(QStringLiteral("；"));
}

void EndQuizMode(Program& p)
{
    WriteLog(p, 1, QStringLiteral("文策天下活动结束，其他任务启动"));
    Notify(p, QuizResults(p));
    p.Quiz.active = false;
    p.host->setQuizMode(false);
    p.host->setFramesEnabled(true);
}

}  // namespace

bool QuizStartDue(const Program& p)
{
    const RoleRecord& role1 = p.Roles[1];
    if (p.RoleCount < 1 || !GetDoTask(p, 1, QuizTask) || role1.QuizStart == 0)
        return false;
    const double now = p.clock->now();
    if (!(role1.QuizStart < now || now - (role1.QuizStart - 1) < StartWindow))
        return false;
    // A quiz shorter than the window, or a start date that is not renewed (role 1 unticked),
    // must not start the mode again for the same quiz.
    return std::abs(DueQuiz(role1, now) - p.Quiz.lastStart) > 0.5;
}

void StartQuiz(Program& p)
{
    WriteLog(p, 1, QStringLiteral("文策天下活动开始，其他任务暂停"));
    p.host->setFramesEnabled(false);
    QuizState& quiz = p.Quiz;
    quiz.QuizMainLast = MainAccountsEnd(p);
    QuizNextTick(p) = p.clock->tickCount() - 1;   // due at once
    quiz.QuizQuestionNo = 0;
    if (quiz.QuestionBank.isEmpty())
        quiz.QuestionBank = ReadQuestionBank(p);

    quiz.active = true;
    quiz.startTick = p.clock->tickCount();
    quiz.lastStart = DueQuiz(p.role(1), p.clock->now());
    quiz.pastLastQuestion = false;
    quiz.failedTries.clear();
    quiz.dropped.clear();
    quiz.answered.clear();
    quiz.wrongFor = 0;
    quiz.wrongOptions.clear();
    quiz.results.clear();
    quiz.over.clear();
    quiz.claimTries.clear();
    quiz.wrongInBank.clear();
    p.host->setQuizMode(true);
}

std::vector<TaskRow> QuizTaskRows()
{
    TaskRow start{2, QuizTask, [](Program& p, quint8) {
                      StartQuiz(p);
                      return TaskOutcome::Continue;
                  },
                  [](const Program& p, quint8) { return QuizStartDue(p); }};
    start.everyTurn = true;
    return {start};
}

void QuizTimerTick(Program& p)
{
    TickOps(p);   // the status file shows the quiz too
    if (!p.SchedulerIdle)
        return;
    SchedulerBusy busy(p);
    QuizState& quiz = p.Quiz;
    const quint32 now = p.clock->tickCount();
    try {
        if (quiz.QuizQuestionNo != QuizModeEnds && quiz.pastLastQuestion
            && !TickLater(TickAfter(quiz.lastQuestionTick, WindDownMs), now)) {
            WriteLog(p, 1, QStringLiteral("文策天下：最后一题已过5分钟，不再等待未结束的帐号"));
            quiz.QuizQuestionNo = QuizModeEnds;
        }
        if (quiz.QuizQuestionNo != QuizModeEnds && !TickLater(TickAfter(quiz.startTick, LongestQuizMs), now)) {
            WriteLog(p, 1, QStringLiteral("文策天下：答题已进行90分钟，不再等待"));
            quiz.QuizQuestionNo = QuizModeEnds;
        }
        if (quiz.QuizQuestionNo == QuizModeEnds) {
            ClaimRemainingRewards(p);   // however the round ended, nobody's reward is left behind
            EndQuizMode(p);
            return;
        }
        if (TickLater(now, QuizNextTick(p)) && GetDoTask(p, 1, QuizTask))
            QuizStep(p);
    } catch (const std::exception&) {
        // The step ends here; the next tick tries again.
    }
}
