/*
 * Picks the program folder from the first source that yields one, and builds paths for files
 * directly inside it. Neither function creates anything on disk.
 */
#include "ground/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString ResolveProgramDir(const QString& dataDirOption)
{
    if (!dataDirOption.isEmpty())
        return QDir(dataDirOption).absolutePath();
    const QByteArray home = qgetenv("QUILLMOOR_HOME");
    if (!home.isEmpty())
        return QDir(QString::fromLocal8Bit(home)).absolutePath();
    // applicationDirPath needs the application object; before it exists, the per-user folder is
    // the answer.
    if (QCoreApplication::instance()) {
        const QString exeDir = QCoreApplication::applicationDirPath();
        if (QFileInfo(exeDir).isWritable() && !exeDir.startsWith(QLatin1String("/usr")))
            return exeDir;
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/quillmoor");
}

QString FileInProgramFolder(const QString& programDir, const QString& name)
{
    QString fileName = name;
    while (fileName.startsWith(QLatin1Char('\\')) || fileName.startsWith(QLatin1Char('/')))
        fileName.remove(0, 1);
    // Tested after the leading slashes are stripped: "\a.txt" passes as "a.txt", while "/../a"
    // still holds a slash and is refused.
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\'))
        || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return {};
    return QDir(programDir).filePath(fileName);
}
