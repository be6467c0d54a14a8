#pragma once
// What the quiz's steps share: the requests, the tick arithmetic and the round's bookkeeping of
// its roles.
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
// round goes on without it; without role 1 the round ends.
inline constexpr int QuizTryLimit = 3;
bool QuizDropped(const Program& p, quint8 role);
// Runs what the role does in a step; a failure counts against the role and is thrown on.
void AsQuizRole(Program& p, quint8 role, const std::function<void()>& work);
void QuizRoleFailed(Program& p, quint8 role);
void QuizRoleWorked(Program& p, quint8 role);

// Logs the role in for the quiz (no refreshes beyond the player status).
void QuizLogin(Program& p, quint8 role);
// The "error" of an answer (999 when it is no answer at all).
int AnswerError(Program& p, const QString& answer);
// Whether the role answers with role 1's server.
bool OnQuizServer(const Program& p, quint8 role);
