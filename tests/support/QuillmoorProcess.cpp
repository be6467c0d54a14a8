#include "support/QuillmoorProcess.h"

#include <QDir>
#include <QProcess>

void StartQuillmoor(QProcess& proc, const QString& dataDir, const QStringList& args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUILLMOOR_KEY_FILE"), QDir(dataDir).filePath(QStringLiteral("key")));
    proc.setProcessEnvironment(env);
    proc.start(QStringLiteral(QUILLMOOR_BUILD_DIR "/src/quillmoor"), QStringList{QStringLiteral("--data-dir"), dataDir} + args);
}

ProcessRun RunQuillmoor(const QString& dataDir, const QStringList& args, const QByteArray& input, int timeoutMs)
{
    QProcess proc;
    StartQuillmoor(proc, dataDir, args);
    proc.write(input);
    proc.closeWriteChannel();
    const bool ended = proc.waitForFinished(timeoutMs);
    if (!ended)
        proc.kill();
    return {ended && proc.exitStatus() == QProcess::NormalExit ? proc.exitCode() : -1,
            QString::fromUtf8(proc.readAllStandardOutput()), QString::fromUtf8(proc.readAllStandardError())};
}
