// One step of the quiz timer: follow the open question with role 1, answer it from the bank
// or through the probe roles, or claim the rewards once the quiz is over.
#include "quiz/Quiz.h"
#include "quiz/QuizRound.h"

#include "net/ActivityLog.h"
#include "net/GameRequests.h"
#include "shell/Clock.h"
#include "shell/Program.h"
#include "shell/Tasks.h"
#include "shell/Wait.h"

namespace {

const QString FromBank = QStringLiteral("题库");
const QString FromProbes = QStringLiteral("小号");
constexpr qint64 AfterLastQuestionMs = 50'000;
constexpr qint64 ClaimRetryMs = 10'000;

QString QuizLine(const Program& p, const QString& source)
{
    return QStringLiteral("文策天下（") + source + QStringLiteral("）：第 ") + QString::number(p.Quiz.QuizQuestionNo)
           + QStringLiteral(" 题：     ");
}

// The bank gets the entry as one more line of the file, and the text in memory at once.
void AddToBank(Program& p, const QuestionList& q)
{
    QString entry = BankEntry(q);
    QString& bank = p.Quiz.QuestionBank;
    if (!bank.isEmpty() && !bank.endsWith(u'\n'))
        entry.prepend(QStringLiteral("\r\n"));   // a file edited by hand may lack its last line end
    AppendTextFile(p, QuestionBankFile, entry);
    bank += entry + QStringLiteral("\r\n");
    p.Quiz.learned.erase(q[0]);
}

// A role answers question QuizQuestionNo with option k; returns the game's "error".
int SendAnswer(Program& p, int k)
{
    SendGameRequest(p, QuizStateQuery);
    return AnswerError(p, SendGameRequest(p, QuizAnswerQuery(p.Quiz.QuizQuestionNo, k - 1)));
}

// The game keeps one answer per role and question, right or wrong.
void NoteAnswer(Program& p, quint8 role, int error)
{
    if (error == 0 || error == 5)
        p.Quiz.answered[role] = p.Quiz.QuizQuestionNo;
    if (error == 0)
        QuizRoleWorked(p, role);
    else if (error != 1 && error != 2 && error != 5)
        QuizRoleFailed(p, role);   // a refusal of the role's own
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
    if (quiz.wrongFor != quiz.QuizQuestionNo) {
        quiz.wrongFor = quiz.QuizQuestionNo;
        quiz.wrongOptions.clear();
    }
    int k = 1;
    for (int i = p.RoleCount; i > quiz.QuizMainLast; --i) {
        const auto role = static_cast<quint8>(i);
        if (!OnQuizServer(p, role) || QuizDropped(p, role) || AnsweredAlready(p, role))
            continue;
        while (quiz.wrongOptions.count(k))
            ++k;
        if (k > 4)
            return;
        int error = 0;
        AsQuizRole(p, role, [&] {
            QuizLogin(p, role);
            WaitMs(p, 0);
            error = SendAnswer(p, k);
        });
        NoteAnswer(p, role, error);
        if (error == 0) {
            quiz.learned[q[0]] = AnswerPrefix + q[size_t(k)];
            AnswerWithMainAccounts(p, k, q, FromProbes);
            return;
        }
        if (error == 1 || error == 2) {
            WriteLog(p, role, QStringLiteral("文策天下：") + RefusalReason(error) + QStringLiteral("！"));
            return;
        }
        if (error == 5)
            quiz.wrongOptions.insert(k);
        ++k;
    }
}

// After the last question: every role's quiz state, which claims its reward. True when the
// quiz is over for every role the round still has.
bool ClaimRewards(Program& p, QuestionList& q, qint16& c)
{
    bool allOver = true;
    for (int n = p.RoleCount; n >= 1; --n) {
        const auto role = static_cast<quint8>(n);
        if (QuizDropped(p, role))
            continue;
        AsQuizRole(p, role, [&] {
            QuizLogin(p, role);
            c = FetchQuestion(p, q, role);
        });
        QuizRoleWorked(p, role);
        p.Quiz.QuizQuestionNo = static_cast<quint8>(c);
        allOver = allOver && c == QuizOver;
    }
    return allOver;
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
        NoteAnswer(p, role, error);
        if (error != 0) {
            WriteLog(p, role, QuizLine(p, source) + QStringLiteral("答题失败，") + RefusalReason(error) + QStringLiteral("！   ")
                                  + OptionLetter(k));
            return false;
        }
        if (role == 1) {
            if (source == FromProbes) {
                q[5] = AnswerPrefix + q[size_t(k)];
                AddToBank(p, q);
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
    quiz.QuizQuestionNo = static_cast<quint8>(c);
    if (c >= LastQuestion && !quiz.pastLastQuestion) {
        quiz.pastLastQuestion = true;
        quiz.lastQuestionTick = p.clock->tickCount();
    }
    if (c == QuizOver) {
        if (ClaimRewards(p, q, c))
            quiz.QuizQuestionNo = QuizModeEnds;
        else   // some role's quiz goes on: claim again in a while, answer nothing more
            QuizNextTick(p) = TickAfter(p.clock->tickCount(), ClaimRetryMs);
        return;
    }
    if (c == quiz.QuizLastAnswered) {
        QuizTiming(p, static_cast<quint8>(p.CurrentRole), 1);
        return;
    }
    QuizTiming(p, static_cast<quint8>(p.CurrentRole), 2);
    if (TickLater(QuizNextTick(p), p.clock->tickCount()))
        return;   // not yet time to answer
    QString source;
    const int k = KnownOption(p, q, source);
    if (k == 0 || !AnswerWithMainAccounts(p, k, q, source))
        Probe(p, q);
}
