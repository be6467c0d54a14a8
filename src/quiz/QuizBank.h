#pragma once
#include <QString>

#include <array>

// The question list of one quiz step:
//   q[0]     "题目：" + the question
//   q[1..4]  "A.  " .. "D.  " + the option + eight blanks
//   q[5]     "答案：" + the right one of q[1..4], once it is known
using QuestionList = std::array<QString, 6>;

// The question bank file in the program folder (a plain text file, whatever its name says).
inline const QString QuestionBankFile = QStringLiteral("wctx.dll");
inline const QString AnswerPrefix = QStringLiteral("答案：");

// A game text on one line: every line break becomes a blank, so that a bank entry keeps its
// three lines.
QString OneLine(const QString& text);
// Fills q[0..4] from the game's texts; q[5] is emptied.
void FillQuestionList(QuestionList& q, const QString& question, const std::array<QString, 4>& options);

// Letter of option k (1..4): 'A' .. 'D'.
QChar OptionLetter(int k);

// The entry the bank gets: q[0], the four options on one line, q[5]; CR LF between them.
QString BankEntry(const QuestionList& q);

// The answer line ("答案：" + option) of the first bank entry whose question line is exactly
// questionLine; empty when the bank has none. Lines may end in CR LF or LF alone.
QString FindBankAnswer(const QString& bank, const QString& questionLine);

// The option (1..4) of q whose text is the one in the answer line, whatever letter it had
// when it was learned; 0 when none is.
int MatchOption(const QuestionList& q, const QString& answerLine);

// Why the game refused an answer, for the log: "题目已切换" (1), "答题未开启" (2),
// "回答错误" (5), "其他原因" otherwise.
QString RefusalReason(int error);

// The bank with the answer line of the first entry whose question line is questionLine
// replaced by answerLine (its line end kept); the bank as it is when it has no such entry.
// `replaced` tells which.
QString ReplaceBankAnswer(const QString& bank, const QString& questionLine, const QString& answerLine, bool* replaced = nullptr);
