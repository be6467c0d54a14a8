#pragma once
#include <QString>

struct Program;

// The program-wide part of start-up, shared by the window and play without one: reads the
// settings file ("BrowserUrl", "TimeOut" first, for the HTTP client), every role, creates the
// data folder and ticks every role. False, with a one-line reason, when the settings file
// exists but cannot be read: it must not be overwritten with defaults.
bool LoadProgramSettings(Program& p, QString* error);
void StartPlayState(Program& p);
