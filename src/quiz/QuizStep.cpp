// One step of the quiz timer: follow the open question with role 1, answer it from the bank
// or through the probe roles, or claim the rewards once the quiz is over.
#include "ground/Clock.h"
#include "ground/Wait.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "program/Tasks.h"
#include "quiz/Quiz.h"
#include "quiz/QuizBankFile.h"
#include "quiz/QuizRound.h"
#include "session/GameRequests.h"

#include <set>

namespace {

const QString FromBank = QStringLiteral("题库");
const QString FromProbes = QStringLiteral("小号");
constexpr qint64 AfterLastQuestionMs = 50'000;
constexpr qint64 UnansweredPauseMs = 1'000;

QString QuizLine(const Program& p, const QString& source)
{
    return QStringLiteral("文策天下（") + source + QStringLiteral("）：第 ") + QString::number(p.Quiz.QuizQuestionNo)
           + QStringLiteral(" 题：     ");
}

// The bank gets the entry (q[5] the answer line): one more entry at the end of the file, or,
// when it holds the question already with an answer the game called wrong, that entry's
// answer replaced (a second entry would never be read: the first one answers). The text in
// memory follows at once.
void KeepInBank(Program& p, const QuestionList& q)
{
    QString& bank = p.Quiz.QuestionBank;
    p.Quiz.learned.erase(q[0]);
    const QString known = FindBankAnswer(bank, q[0]);
    if (known == q[5])
        return;
    if (!known.isEmpty()) {
        bank = ReplaceBankAnswer(bank, q[0], q[5]);
        if (ReplaceAnswerInBankFile(p, q[0], q[5]))
            WriteLog(p, 1, QStringLiteral("文策天下：题库答案有误，已更正：") + q[0]);
        return;
    }
    QString entry = BankEntry(q);
    if (!bank.isEmpty() && !bank.endsWith(u'\n'))
        entry.prepend(QStringLiteral("\r\n"));   // a file edited by hand may lack its last line end
    AppendTextFile(p, QuestionBankFile, entry);
    bank += entry + QStringLiteral("\r\n");
}

// A role answers question QuizQuestionNo with option k; returns the game's "error".
int SendAnswer(Program& p, int k)
{
    SendGameRequest(p, QuizStateQuery);
    return AnswerError(p, SendGameRequest(p, QuizAnswerQuery(p.Quiz.QuizQuestionNo, k - 1)));
}

// The options the game called wrong for the open question.
std::set<int>& WrongOptions(QuizState& quiz)
{
    if (quiz.wrongFor != quiz.QuizQuestionNo) {
        quiz.wrongFor = quiz.QuizQuestionNo;
        quiz.wrongOptions.clear();
    }
    return quiz.wrongOptions;
}

// The game keeps one answer per role and question, right or wrong. An answer it judged (right,
// wrong, switched, not open) shows the role works; any other refusal is the role's own.
void NoteAnswer(Program& p, quint8 role, int error, int k)
{
    if (error == 0 || error == 5)
        p.Quiz.answered[role] = p.Quiz.QuizQuestionNo;
    if (error == 5)
        WrongOptions(p.Quiz).insert(k);
    if (error == 0 || error == 1 || error == 2 || error == 5)
        QuizRoleWorked(p, role);
    else
        QuizRoleFailed(p, role);
}

bool AnsweredAlready(const Program& p, quint8 role)
{
    const auto it = p.Quiz.answered.find(role);
    return it != p.Quiz.answered.end() && it->second == p.Quiz.QuizQuestionNo;
}

// The option the bank knows, else the one the probes found this run (still to go into the bank).
int KnownOption(const Program& p, const QuestionList& q, QString& source)
{
    if (const int k = MatchOption(q, FindBankAnswer(p.Quiz.QuestionBank, q[0]))) {
        source = FromBank;
        return k;
    }
    const auto learned = p.Quiz.learned.find(q[0]);
    source = FromProbes;
    return learned == p.Quiz.learned.end() ? 0 : MatchOption(q, learned->second);
}

// The probe roles (above the main accounts, on role 1's server) try one option each, from the
// highest role down, until the game accepts one.
void Probe(Program& p, QuestionList& q)
{
    QuizState& quiz = p.Quiz;
    const std::set<int>& wrong = WrongOptions(quiz);
    int k = 1;
    for (int i = p.RoleCount; i > quiz.QuizMainLast; --i) {
        const auto role = static_cast<quint8>(i);
        if (!OnQuizServer(p, role) || QuizDropped(p, role) || AnsweredAlready(p, role))
            continue;
        while (wrong.count(k))
            ++k;
        if (k > 4)
            return;
        int error = 0;
        AsQuizRole(p, role, [&] {
            QuizLogin(p, role);
            WaitMs(p, 0);
            error = SendAnswer(p, k);
        });
        NoteAnswer(p, role, error, k);
        if (error == 0) {
            quiz.learned[q[0]] = AnswerPrefix + q[size_t(k)];
            if (quiz.wrongInBank.count(q[0])) {   // the game accepted it: it is the right one
                QuestionList right = q;
                right[5] = AnswerPrefix + q[size_t(k)];
                KeepInBank(p, right);
            }
            AnswerWithMainAccounts(p, k, q, FromProbes);
            return;
        }
        if (error == 1 || error == 2) {
            WriteLog(p, role, QStringLiteral("文策天下：") + RefusalReason(error) + QStringLiteral("！"));
            return;
        }
        ++k;
    }
}

}  // namespace

bool AnswerWithMainAccounts(Program& p, int k, QuestionList& q, const QString& source)
{
    QuizState& quiz = p.Quiz;
    bool result = false;
    for (int i = quiz.QuizMainLast; i >= 1; --i) {
        const auto role = static_cast<quint8>(i);
        if (!GetDoTask(p, role, QuizTask) || !OnQuizServer(p, role) || QuizDropped(p, role) || AnsweredAlready(p, role))
            continue;
        int error = 0;
        AsQuizRole(p, role, [&] {
            QuizLogin(p, role);
            error = SendAnswer(p, k);
            if (role == 1) {
                QuizTiming(p, 1, 1);
                if (quiz.QuizQuestionNo == LastQuestion)
                    QuizNextTick(p) = TickAfter(p.clock->tickCount(), AfterLastQuestionMs);
            }
        });
        NoteAnswer(p, role, error, k);
        if (error != 0) {
            if (error == 5 && source == FromBank)
                quiz.wrongInBank.insert(q[0]);
            WriteLog(p, role, QuizLine(p, source) + QStringLiteral("答题失败，") + RefusalReason(error) + QStringLiteral("！   ")
                                  + OptionLetter(k));
            return false;
        }
        if (role == 1) {
            if (source == FromProbes) {
                q[5] = AnswerPrefix + q[size_t(k)];
                KeepInBank(p, q);
            }
            WriteLog(p, 1, QuizLine(p, source) + OptionLetter(k) + QStringLiteral("    得分：") + QString::number(quiz.QuizScore));
        }
        result = true;
    }
    return result;
}

void QuizStep(Program& p)
{
    QuizState& quiz = p.Quiz;
    QuestionList q;
    qint16 c = 0;
    AsQuizRole(p, 1, [&] {
        QuizLogin(p, 1);
        c = FetchQuestion(p, q, static_cast<quint8>(p.CurrentRole));
    });
    QuizRoleWorked(p, 1);
    quiz.QuizQuestionNo = static_cast<quint8>(c);
    if (c >= LastQuestion && !quiz.pastLastQuestion) {
        quiz.pastLastQuestion = true;
        quiz.lastQuestionTick = p.clock->tickCount();
    }
    if (c == QuizOver) {
        if (ClaimRewards(p, q, c))
            quiz.QuizQuestionNo = QuizModeEnds;
        else   // some role's quiz goes on, or its claim was refused: claim again in a while
            QuizNextTick(p) = TickAfter(p.clock->tickCount(), ClaimRetryMs(p));
        return;
    }
    if (c == quiz.QuizLastAnswered) {
        QuizTiming(p, static_cast<quint8>(p.CurrentRole), 1);
        return;
    }
    QuizTiming(p, static_cast<quint8>(p.CurrentRole), 2);
    const quint32 questionEnds = quiz.questionEndsTick;   // of this question, whatever is read later
    if (TickLater(QuizNextTick(p), p.clock->tickCount()))
        return;   // not yet time to answer
    QString source;
    const int k = KnownOption(p, q, source);
    if (k == 0 || !AnswerWithMainAccounts(p, k, q, source))
        Probe(p, q);
    // A question that found no answer the game took for role 1 stays as it is until it
    // switches: the state is not asked again before then.
    if (!AnsweredAlready(p, 1)) {
        const quint32 now = p.clock->tickCount();
        QuizNextTick(p) = TickLater(questionEnds, now) ? questionEnds : TickAfter(now, UnansweredPauseMs);
    }
}
