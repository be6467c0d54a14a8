#pragma once
#include <QString>

struct Program;

// For actions whose success line is the program's own text rather than the game's message:
// the answer is judged by the request layer's rule (a message with "成功", or "error":0);
// success logs `successLine`, a refusal is logged with the game's message behind `label` the
// way CheckGameResult logs it. True on success.
bool JudgeWithOwnLine(Program& p, quint8 role, const QString& answer, const QString& label, const QString& successLine);
