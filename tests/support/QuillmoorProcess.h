#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs the built program as a user would, on a program folder of its own (its secret key file
// lives in that folder too).
struct ProcessRun {
    int code;      // -1 when the program crashed or did not end in time
    QString out;
    QString err;
};

// env: extra "NAME=value" settings of the environment.
ProcessRun RunQuillmoor(const QString& dataDir, const QStringList& args, const QByteArray& input = {},
                        int timeoutMs = 30000, const QStringList& env = {});

class QProcess;
// Starts the program the same way and returns at once, for a test that talks to it while it runs.
void StartQuillmoor(QProcess& proc, const QString& dataDir, const QStringList& args, const QStringList& env = {});
