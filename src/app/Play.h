#pragma once
#include <QString>
#include <QStringList>

// `play [--for SECONDS]`: unattended play without a window, log lines on stdout.
int RunPlay(const QString& programDir, const QStringList& args);
// Plays the roles of a prepared program folder headless, for at most seconds (0 = until a
// signal). Returns the exit code.
int PlayHeadless(const QString& programDir, int seconds);
