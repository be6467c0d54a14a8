// The quiz's reading of the game: the quiz state, its timing, and the round's roles.
#include "quiz/QuizRound.h"

#include "ground/Clock.h"
#include "net/AnswerValues.h"
#include "net/Js.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "quiz/Quiz.h"
#include "session/GameRequests.h"
#include "session/PageText.h"
#include "session/SessionKeeper.h"

#include <algorithm>

namespace {
constexpr qint64 DayMs = 24LL * 3600 * 1000;
// Looked for in the raw answer, so its spelling and the lack of blanks must stay as they are.
const QString UnclaimedReward = QStringLiteral("\"isQuenlow\":0");

qint64 Number(Js& js, const char* path) { return static_cast<qint64>(RequiredNumber(js.GetJs(QLatin1String(path)))); }
}  // namespace

QString QuizAnswerQuery(int question, int option)
{
    return QStringLiteral("serverType=questionsanswers&eventID=2&question=%1&type=0&answer=%2").arg(question).arg(option);
}

// Ticks are 32 bits wide and wrap: 4294967000 + 1000 gives 704. A negative ms gives a tick in the
// past through the same arithmetic. The clamp to one day either way keeps an odd duration from
// wrapping to an unrelated tick.
quint32 TickAfter(quint32 now, qint64 ms)
{
    return now + static_cast<quint32>(std::clamp(ms, -DayMs, DayMs));
}

quint32& QuizNextTick(Program& p) { return p.role(1).QuizNextTick; }

// A dropped role stays out until StartQuiz clears the set.
bool QuizDropped(const Program& p, quint8 role) { return p.Quiz.dropped.count(role) > 0; }

// Counts the role's failures in a row, since QuizRoleWorked erases the count. The failure that
// reaches QuizTryLimit drops the role and logs it; later ones return at the first test, so the
// line appears once.
void QuizRoleFailed(Program& p, quint8 role)
{
    if (++p.Quiz.failedTries[role] < QuizTryLimit || QuizDropped(p, role))
        return;
    p.Quiz.dropped.insert(role);
    WriteLog(p, role, QStringLiteral("文策天下：多次无法登录或答题，本轮不再使用此帐号"));
    if (role == 1)
        p.Quiz.QuizQuestionNo = QuizModeEnds;   // role 1 paces the round
}

void QuizRoleWorked(Program& p, quint8 role) { p.Quiz.failedTries.erase(role); }

// Counts an exception from work against the role and throws it on, so the caller's step ends as
// well. Success is not noted here: the caller does that with QuizRoleWorked, as ClaimRewards does.
void AsQuizRole(Program& p, quint8 role, const std::function<void()>& work)
{
    try {
        work();
    } catch (const std::exception&) {
        QuizRoleFailed(p, role);
        throw;
    }
}

void QuizLogin(Program& p, quint8 role)
{
    qint16 nation = QuizNation;
    EnsureLogin(p, role, true, nation);
}

// Leaves the answer loaded in slot 0, where ClaimQuizReward reads its other fields. The error may
// come as a number or as text: 5 and "5" both give 5. Anything else, or an answer that does not
// load, gives NoAnswerError.
int AnswerError(Program& p, const QString& answer)
{
    Js& js = p.JsSlots[0];
    try {
        js.SetJs(answer);
    } catch (const ScriptError&) {
        return NoAnswerError;
    }
    const QJsonValue error = OptionalValue(js, QStringLiteral("error"));
    if (error.isDouble())
        return static_cast<int>(error.toDouble());
    bool numeric = false;
    const int value = error.toString().trimmed().toInt(&numeric);
    return numeric ? value : NoAnswerError;
}

bool OnQuizServer(const Program& p, quint8 role) { return p.Roles[role].GameServer == p.Roles[1].GameServer; }

qint16 FetchQuestion(Program& p, QuestionList& q, quint8 role)
{
    Js& js = p.JsSlots[0];
    const QString answer = SendGameRequest(p, QuizStateQuery);
    js.SetJs(answer);
    const qint64 status = Number(js, "InterrogatorResponsor.status");
    // Reset on each fetch, so that Settle judges this role's claim and not the one of the role
    // before.
    p.Quiz.claimRefused = false;
    if (status == 0) {
        // ClaimQuizReward loads its own answer into slot 0, so no field of the quiz state can be
        // read after it.
        if (answer.contains(UnclaimedReward))
            ClaimQuizReward(p, role);
        return QuizOver;
    }
    if (status == 1) {
        const qint64 n = Number(js, "question.currentQuestionId");
        p.Quiz.QuizLastAnswered = static_cast<quint8>(Number(js, "playerquestion.lastAnswerQuestionId"));
        std::array<QString, 4> options;
        // The game numbers its options from 0, the list from 1: answer0 becomes q[1], letter A.
        for (int i = 0; i < 4; ++i)
            options[size_t(i)] = JsText(js.GetJs(QStringLiteral("question.answer%1").arg(i)));
        FillQuestionList(q, JsText(js.GetJs(QStringLiteral("question.question"))), options);
        return static_cast<qint16>(n);
    }
    QuizNextTick(p) = TickAfter(p.clock->tickCount(), Number(js, "InterrogatorResponsor.readyLeavingsDuration"));
    p.Quiz.QuizLastAnswered = 0;
    return 0;
}

void QuizTiming(Program& p, quint8 role, int mode)
{
    (void)role;   // the live role: its session sends the request
    // Slot 1, apart from slot 0, which FetchQuestion and AnswerError fill.
    Js& js = p.JsSlots[1];
    js.SetJs(SendGameRequest(p, QuizStateQuery));
    const qint64 left = Number(js, "InterrogatorResponsor.currentQuestionLeavingsDuration");
    const qint64 ready = Number(js, "InterrogatorResponsor.readyLeavingsDuration");
    QuizState& quiz = p.Quiz;
    qint64 n = 0;
    // While the next question is still to open, no question fields are read and n stays 0.
    if (ready != 0) {
        quiz.QuizLastAnswered = 0;
    } else {
        n = Number(js, "question.currentQuestionId");
        quiz.QuizLastAnswered = static_cast<quint8>(Number(js, "playerquestion.lastAnswerQuestionId"));
        quiz.QuizScore = static_cast<qint16>(Number(js, "playerquestion.currentScore"));
    }
    const quint32 now = p.clock->tickCount();
    quiz.questionEndsTick = TickAfter(now, left + ready);
    // The open question is the one being followed and is already answered. Mode 1 then waits for
    // its end; mode 2 leaves the tick as it was.
    if (n == quiz.QuizQuestionNo && quiz.QuizQuestionNo == quiz.QuizLastAnswered) {
        if (mode == 1)
            QuizNextTick(p) = TickAfter(now, left + ready);
        return;
    }
    // With 20 s left and a QuestionTime of 5 the step is due in 15 s. With only 3 s left the sum
    // is -2000, a tick already past, so the quiz timer need not wait.
    if (mode == 2)
        QuizNextTick(p) = TickAfter(now, left + ready - qint64(p.QuestionTime) * 1000);
}
