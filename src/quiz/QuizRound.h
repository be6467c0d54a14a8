#pragma once
// What the quiz's steps share: the requests, the tick arithmetic and the round's bookkeeping of
// its roles.
#include "quiz/QuizBank.h"

#include <QString>
#include <QtGlobal>

#include <functional>

struct Program;

inline const QString QuizStateQuery = QStringLiteral("serverType=questionsanswers&eventID=1");
inline const QString QuizRewardQuery = QStringLiteral("serverType=questionsanswers&eventID=3");
QString QuizAnswerQuery(int question, int option);   // option 0 = A .. 3 = D

inline constexpr quint8 QuizOver = 31;      // FetchQuestion: the quiz is over for the role
inline constexpr quint8 QuizModeEnds = 32;  // QuizQuestionNo: the next tick ends the quiz mode
inline constexpr quint8 LastQuestion = 30;
inline constexpr qint16 QuizNation = 5;

// Tick counts wrap after 49.7 days: compare and add through the signed difference.
inline bool TickLater(quint32 a, quint32 b) { return static_cast<qint32>(a - b) > 0; }
// now + ms, with ms kept within a day either way so the difference stays meaningful.
quint32 TickAfter(quint32 now, qint64 ms);
// Role 1's next quiz step, as a tick count.
quint32& QuizNextTick(Program& p);

// A role fails this many times in a row (no login, no answer, a refusal of its own) and the
// round goes on without it; without role 1 the round ends. Whatever the role then gets
// through (a question read, an answer the game judged) starts the count again.
inline constexpr int QuizTryLimit = 3;
bool QuizDropped(const Program& p, quint8 role);
// Runs what the role does in a step; a failure counts against the role and is thrown on.
void AsQuizRole(Program& p, quint8 role, const std::function<void()>& work);
void QuizRoleFailed(Program& p, quint8 role);
void QuizRoleWorked(Program& p, quint8 role);

// Logs the role in for the quiz (no refreshes beyond the player status).
void QuizLogin(Program& p, quint8 role);
// The "error" of an answer: NoAnswerError when it is no answer, or has no numeric "error" (an
// answer the game did not judge is never taken as accepted).
inline constexpr int NoAnswerError = 999;
int AnswerError(Program& p, const QString& answer);

// Claims the role's reward (the live role's session) and logs what the game gave; a refusal is
// logged as such and sets QuizState::claimRefused.
void ClaimQuizReward(Program& p, quint8 role);
// After the last question, role 1's state `c` just read (its reward claimed with it): every
// other role still in the round whose quiz is not settled yet is asked for its state, which
// claims its reward. True when every one of them is settled; a refused claim is tried again at
// later calls, a few times at most.
bool ClaimRewards(Program& p, QuestionList& q, qint16& c);
// Whatever ends the quiz mode: one last claim for every role still in the round that has not
// settled its reward. Failures are passed over.
void ClaimRemainingRewards(Program& p);
// How long to wait before claiming again: longer after every refused claim.
qint64 ClaimRetryMs(const Program& p);
// Whether the role answers with role 1's server.
bool OnQuizServer(const Program& p, quint8 role);
