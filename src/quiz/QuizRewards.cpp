// The quiz rewards after the last question: each role's claim, judged, once.
#include "net/AnswerValues.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "quiz/Quiz.h"
#include "quiz/QuizRound.h"
#include "session/GameRequests.h"

#include <algorithm>

namespace {

constexpr int ClaimTryLimit = 3;
constexpr qint64 FirstClaimRetryMs = 10'000;

QString Text(Js& js, const char* path) { return JsText(OptionalValue(js, QString::fromLatin1(path))); }

// The quiz of the role is over and nothing more is to be done for its reward.
bool Settle(Program& p, quint8 role, qint16 c)
{
    QuizState& quiz = p.Quiz;
    if (c != QuizOver)
        return false;
    if (!quiz.claimRefused) {
        quiz.over.insert(role);
        return true;
    }
    if (++quiz.claimTries[role] < ClaimTryLimit)
        return false;
    WriteLog(p, role, QStringLiteral("领取文策天下奖励：多次失败，不再领取"));
    quiz.over.insert(role);
    return true;
}

}  // namespace

void ClaimQuizReward(Program& p, quint8 role)
{
    const QString answer = SendGameRequest(p, QuizRewardQuery);
    const int error = AnswerError(p, answer);   // loads the answer into slot 0
    Js& js = p.JsSlots[0];
    if (error != 0) {
        const QString message = Text(js, "message");
        WriteLog(p, role, QStringLiteral("领取文策天下奖励失败：") + (message.isEmpty() ? RefusalReason(error) : message));
        p.Quiz.claimRefused = true;
        return;
    }
    const QString score = Text(js, "playerquestion.currentScore");
    const QString rank = Text(js, "playerquestion.ranking");
    WriteLog(p, role, QStringLiteral("领取文策天下奖励：【 ") + Text(js, "playerquestion.award[0]") + QStringLiteral(" 礼金】   得分：") + score
                          + QStringLiteral("排名：") + rank);
    p.Quiz.results[role] = QStringLiteral("得分 ") + score + QStringLiteral(" 排名 ") + rank;
}

bool ClaimRewards(Program& p, QuestionList& q, qint16& c)
{
    // Role 1's state was read by the step a moment ago (its reward claimed then).
    bool allOver = p.Quiz.over.count(1) || Settle(p, 1, c);
    for (int n = p.RoleCount; n >= 2; --n) {
        const auto role = static_cast<quint8>(n);
        if (QuizDropped(p, role) || p.Quiz.over.count(role))
            continue;
        qint16 seen = 0;
        AsQuizRole(p, role, [&] {
            QuizLogin(p, role);
            seen = FetchQuestion(p, q, role);
        });
        QuizRoleWorked(p, role);
        c = seen;
        p.Quiz.QuizQuestionNo = static_cast<quint8>(seen);
        allOver = Settle(p, role, seen) && allOver;
    }
    return allOver;
}

void ClaimRemainingRewards(Program& p)
{
    QuestionList q;
    for (int n = p.RoleCount; n >= 1; --n) {
        const auto role = static_cast<quint8>(n);
        if (QuizDropped(p, role) || p.Quiz.over.count(role))
            continue;
        try {
            QuizLogin(p, role);
            Settle(p, role, FetchQuestion(p, q, role));
        } catch (const PlayStopped&) {
            throw;
        } catch (const std::exception&) {
            // The mode ends all the same; the other roles are still asked.
        }
    }
}

qint64 ClaimRetryMs(const Program& p)
{
    int tries = 0;
    for (const auto& [role, refused] : p.Quiz.claimTries)
        if (!p.Quiz.over.count(role))
            tries = std::max(tries, refused);
    qint64 ms = FirstClaimRetryMs;
    for (int i = 1; i < tries; ++i)
        ms *= 3;
    return ms;
}
