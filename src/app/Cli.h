#pragma once
#include <QStringList>

// The command-line tools on the settings file. Each returns the process exit code:
// 0 success, 2 usage error, 1 any other failure (with a one-line message on stderr).
int RunRolesCommand(const QString& programDir, const QStringList& args);
int RunSettingsCommand(const QString& programDir, const QStringList& args);

int UsageError(const QString& message);
int Failure(const QString& message);
