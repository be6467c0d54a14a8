#pragma once
#include <QString>
#include <QtGlobal>

struct Program;

// A bank beyond this size is no bank a person keeps: read whole, it would hold the quiz up
// past the questions' time. (About 130,000 questions.)
inline constexpr qint64 MaxQuestionBankBytes = 32 * 1024 * 1024;

// The question bank file (QuestionBankFile in the program folder) as the quiz reads it: in the
// code page, or UTF-8 or UTF-16 when it starts with a byte-order mark; with CR LF, LF or CR
// line ends, all given back as CR LF. A missing file is made empty. A bank that is a folder or
// larger than MaxQuestionBankBytes reads as empty, with one line saying so.
QString ReadQuestionBank(Program& p);

// Replaces the answer line of the bank file's entry for questionLine (the first one), keeping
// the file's encoding, byte-order mark and line ends; the file is rewritten whole and safely (a
// crash leaves the old file or the new one). False when the file has no such entry or cannot
// be written.
bool ReplaceAnswerInBankFile(Program& p, const QString& questionLine, const QString& answerLine);
