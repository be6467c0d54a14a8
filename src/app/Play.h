#pragma once
#include <QString>
#include <QStringList>

// `play [--for SECONDS] [--web ADDRESS:PORT]`: unattended play without a window, log lines on
// stdout, and the web page of play on the address (else on the one of the settings, if any).
int RunPlay(const QString& programDir, const QStringList& args);
// Plays the roles of a prepared program folder headless, for at most seconds (0 = until a
// signal). Returns the exit code.
int PlayHeadless(const QString& programDir, int seconds, const QString& webAddress = {});
