#pragma once
#include <QString>

struct Program;

// The start-up every mode shares: reads the settings file, the settings the HTTP client needs
// ("BrowserUrl", "TimeOut"), and installs the features' hooks. False, with a one-line reason,
// when the settings file exists but cannot be read: it must not be overwritten with defaults.
bool PrepareProgram(Program& p, QString* error);
// Play without a window: every role loaded and ticked, the data folder made (the window does
// the same in its own start-up order).
void StartPlayState(Program& p);
