/*
 * Starts the built executable with its data folder and key file in the caller's directory; the
 * blocking variant builds on the plain start, feeds the whole input and gathers exit code and
 * output.
 */
#include "support/QuillmoorProcess.h"

#include <QDir>
#include <QProcess>

void StartQuillmoor(QProcess& proc, const QString& dataDir, const QStringList& args, const QStringList& extraEnv)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUILLMOOR_KEY_FILE"), QDir(dataDir).filePath(QStringLiteral("key")));
    // Splits at the first '=' only: "A=b=c" sets A to "b=c". A setting here overrides an inherited
    // one.
    for (const QString& setting : extraEnv)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    proc.setProcessEnvironment(env);
    proc.start(QStringLiteral(QUILLMOOR_BUILD_DIR "/src/quillmoor"), QStringList{QStringLiteral("--data-dir"), dataDir} + args);
}

ProcessRun RunQuillmoor(const QString& dataDir, const QStringList& args, const QByteArray& input, int timeoutMs,
                        const QStringList& extraEnv)
{
    QProcess proc;
    StartQuillmoor(proc, dataDir, args, extraEnv);
    proc.write(input);
    // Ends the child's input; a child reading to the end would otherwise wait until the timeout.
    proc.closeWriteChannel();
    const bool ended = proc.waitForFinished(timeoutMs);
    if (!ended)
        proc.kill();
    return {ended && proc.exitStatus() == QProcess::NormalExit ? proc.exitCode() : -1,
            QString::fromUtf8(proc.readAllStandardOutput()), QString::fromUtf8(proc.readAllStandardError())};
}
