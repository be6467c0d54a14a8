#pragma once
#include <QString>

struct Program;

// The start-up every mode shares: reads the settings file, the settings the HTTP client needs
// ("BrowserUrl", "TimeOut"), makes the owner-only data folder, marks the folder as in use and
// installs the features' hooks. False, with a one-line reason naming the file, when the
// settings file cannot be read or is damaged (it must not be overwritten with defaults) or the
// key file is unusable.
bool PrepareProgram(Program& p, QString* error);
// Play without a window: every role loaded and ticked (the window does the same in its own
// start-up order).
void StartPlayState(Program& p);
