#pragma once
#include <QString>

struct Program;

// Puts a line in front of LogText as the activity log does (newest first, at most 100000
// characters), tells the host, and lets the window catch up (WaitMs 0).
void PrependLogLine(Program& p, const QString& text);
