#pragma once
#include <QString>

struct Program;

// The log window keeps at most this many characters (the newest lines).
inline constexpr qsizetype LogTextLimit = 100000;

// Logs a line for a role (0: a program-wide line) with the text, or with LastMessage when
// the text is empty: in front of LogText ("HH:mm:ss 3 [name] text", role 0 "HH:mm:ss  text")
// and appended to the day's log file ("date time    【server】 3.name      text"). Leaves
// the file form of the message in LastMessage.
void WriteLog(Program& p, quint8 role, const QString& text = QString());

// The day's log file: "Log" + yyyyMMdd + ".txt" in the data folder.
QString DailyLogPath(const Program& p, double day);
// Makes the data folder; it and the log files in it are readable by their owner only. One
// warning says so when it cannot be made (a file in its place, say).
void PrepareDataFolder(Program& p);
// Tells (Program::warn) that a file cannot be written, once per file for the run.
void TellWriteFailure(Program& p, const QString& path, const QString& why);

// The program's own text files in the program folder, in the code page, or in UTF-8 or UTF-16
// when the file starts with that byte-order mark. AppendTextFile adds the text as one line
// (nothing when it is empty); ReadTextFile gives the whole file, creating a missing one empty.
void AppendTextFile(Program& p, const QString& name, const QString& text);
QString ReadTextFile(Program& p, const QString& name);
