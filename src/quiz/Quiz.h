#pragma once
#include "program/TaskTable.h"
#include "quiz/QuizBank.h"

#include <QString>
#include <vector>

struct Program;

// The daily quiz "文策天下": at noon server time the scheduler hands over to the quiz timer,
// which answers each question with the main accounts (roles 1 .. QuizMainLast on role 1's
// server), lets up to four probe roles find the answers the bank does not know, claims every
// role's reward after the last question and hands back to the scheduler.

inline constexpr int QuizTimerIntervalMs = 200;
inline constexpr int QuizTask = 10;

// The scheduler's part: the quiz start, tested on role 1 on every role's turn.
std::vector<TaskRow> QuizTaskRows();
// Role 1 takes part, and its quiz began less than 15 minutes ago (or its start date passed
// without being renewed); a quiz the mode already ran for does not start it again.
bool QuizStartDue(const Program& p);
// Logs the start, locks the window's frames, chooses the main accounts, loads the bank when
// it is empty and hands play to the quiz timer.
void StartQuiz(Program& p);

// One tick of the quiz timer (every QuizTimerIntervalMs while the quiz mode is on).
void QuizTimerTick(Program& p);
// One step: follow the open question with role 1, answer it once at most QuestionTime seconds
// of it remain, or claim the rewards after the last question.
void QuizStep(Program& p);

// The quiz state for the live role (role is the one whose log line a reward claim gets).
// Returns the open question's number and fills q[0..4]; 31 when the quiz is over for the role
// (claiming its reward first, when unclaimed); 0 while waiting (role 1's QuizNextTick is then
// the next question's opening).
qint16 FetchQuestion(Program& p, QuestionList& q, quint8 role);
// Reads the live role's quiz timing. Mode 1: when the question being answered is the one the
// role answered last, role 1's QuizNextTick becomes its end (or the next opening). Mode 2:
// QuizNextTick becomes the moment QuestionTime seconds of the question remain.
void QuizTiming(Program& p, quint8 role, int mode);
// Sends option k (1..4) with every main account that takes part (task 10 ticked, role 1's
// server), from QuizMainLast down to role 1. False at the first refusal, and when no main
// account answered. Role 1's accepted answer of a probe-found option ("小号") goes into the
// bank. source is "题库" or "小号", as the log shows it.
bool AnswerWithMainAccounts(Program& p, int k, QuestionList& q, const QString& source);
