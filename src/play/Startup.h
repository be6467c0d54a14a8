#pragma once
#include <QString>

struct Program;

// The start-up every mode shares: reads the settings file, the settings the HTTP client needs
// ("BrowserUrl", "TimeOut"), makes the owner-only data folder, marks the folder as in use and
// installs the features' hooks. False, with a one-line reason naming the file, when the
// settings file cannot be read or is damaged (it must not be overwritten with defaults), the
// key file is unusable, or another window or play uses the folder.
bool PrepareProgram(Program& p, QString* error);
// Why a window or play cannot start on the folder: the program (process pid; -1 unknown) that
// plays its roles already.
QString FolderInUseMessage(qint64 pid, const QString& programDir);
// Play without a window: every role loaded and ticked (the window does the same in its own
// start-up order).
void StartPlayState(Program& p);
