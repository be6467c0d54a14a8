#pragma once
#include "ground/Clock.h"
#include "ground/Host.h"
#include "program/Program.h"

#include <QStringList>

// The settings file must be read before a command touches it, and a command must not write
// a file it could not read.
struct CliProgram {
    SystemClock clock;
    Host host;
    Program p;
    explicit CliProgram(const QString& dir);
    bool load(QString* error);
};

// The command-line tools on the settings file. Each returns the process exit code:
// 0 success, 2 usage error, 1 any other failure (with a one-line message on stderr).
int RunRolesCommand(const QString& programDir, const QStringList& args);
int RunSettingsCommand(const QString& programDir, const QStringList& args);
// `status [--json]`: every role's login state and the next run of its ticked tasks.
int RunStatusCommand(const QString& programDir, const QStringList& args);

int UsageError(const QString& message);
int Failure(const QString& message);
