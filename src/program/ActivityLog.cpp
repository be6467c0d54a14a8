#include "program/ActivityLog.h"

#include "ground/Clock.h"
#include "ground/CodePage.h"
#include "ground/Dates.h"
#include "ground/Host.h"
#include "ground/ProgramFolder.h"
#include "ground/Wait.h"
#include "program/Program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString Crlf = QStringLiteral("\r\n");

// Leading and trailing blanks (U+0020) only: tabs, line breaks and wide blanks are the text's own.
QString TrimBlanks(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

// Texts from outside (a portal's message, a name from the game) reach the log too: each of
// their line breaks becomes a blank, so that no text can write a line that looks like the
// program's own.
QString OneLine(QString text)
{
    for (QChar& c : text)
        if (c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == QChar(0x85) || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = u' ';
    return text;
}

const auto OwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const auto OwnerFolder = OwnerFile | QFileDevice::ExeOwner;

const QString FileInTheFoldersPlace = QStringLiteral("a file of that name is in the folder's place");


// Opens for appending, creating the folder when it is missing. A private file (the activity
// log: it names the roles and what they do) is made readable by its owner only, in a folder
// of the owner's only. A failure is told once for the file.
bool AppendBytes(Program& p, const QString& path, const QByteArray& bytes, bool ownerOnly)
{
    QFile file(path);
    const auto mode = QIODevice::WriteOnly | QIODevice::Append;
    auto open = [&] { return ownerOnly ? file.open(mode, OwnerFile) : file.open(mode); };
    if (!open()) {
        const QString folder = QFileInfo(path).absolutePath();
        QDir().mkpath(folder);
        if (ownerOnly)
            QFile::setPermissions(folder, OwnerFolder);
        if (!open()) {
            TellWriteFailure(p, path, QFileInfo(path).isDir() ? QStringLiteral("it is a folder") : file.errorString());
            return false;
        }
    }
    if (file.write(bytes) == bytes.size())
        return true;
    TellWriteFailure(p, path, file.errorString());
    return false;
}

// The encoding a text file other programs may have written is in; the code page when it is new.
TextFileEncoding EncodingOfFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? EncodingOfTextFile(file.read(3)) : TextFileEncoding::CodePage;
}
}

void TellWriteFailure(Program& p, const QString& path, const QString& why)
{
    // A file in the place of the file's folder is told once, for the folder.
    const QFileInfo folder(QFileInfo(path).absolutePath());
    const bool folderIsAFile = folder.exists() && !folder.isDir();
    const QString told = folderIsAFile ? folder.filePath() : path;
    if (p.toldUnwritable.contains(told))
        return;
    p.toldUnwritable.insert(told);   // first: telling it writes the log, which may fail too
    p.warn(QStringLiteral("cannot write %1: %2").arg(QDir::toNativeSeparators(told), folderIsAFile ? FileInTheFoldersPlace : why));
}

void PrepareDataFolder(Program& p)
{
    const QDir folder(p.dataDir());
    if (!QDir().mkpath(folder.path())) {
        TellWriteFailure(p, folder.path(),
                         (QFileInfo::exists(folder.path()) ? FileInTheFoldersPlace : QStringLiteral("it cannot be made"))
                             + QStringLiteral("; no activity log file and no status for 'quillmoor status' are written"));
        return;
    }
    QFile::setPermissions(folder.path(), OwnerFolder);
    for (const QString& name : folder.entryList({QStringLiteral("Log*.txt")}, QDir::Files))
        QFile::setPermissions(folder.filePath(name), OwnerFile);
}

QString DailyLogPath(const Program& p, double day)
{
    return QDir(p.dataDir()).filePath(QStringLiteral("Log") + FormatDayStamp(day) + QStringLiteral(".txt"));
}

void WriteLog(Program& p, quint8 role, const QString& text)
{
    p.LastMessage = OneLine(text.isEmpty() ? p.LastMessage : TrimBlanks(text));
    const double now = p.clock->now();
    QString line = FormatTimeOfDay(now);
    if (role != 0) {
        const RoleRecord& r = p.role(role);
        const QString number = QString::number(role);
        const QString name = OneLine(r.GamePlayerName);
        line += QLatin1Char(' ') + number + QStringLiteral(" [") + name + QStringLiteral("] ") + p.LastMessage;
        p.LastMessage = QStringLiteral("【") + OneLine(r.GameServer) + QStringLiteral("】 ") + number + QLatin1Char('.')
            + name + QStringLiteral("      ") + p.LastMessage;
    } else {
        line += QStringLiteral("  ") + p.LastMessage;
        p.LastMessage = QStringLiteral("      ") + p.LastMessage;
    }
    line += Crlf;
    p.LogText.prepend(line);
    if (p.LogText.size() > LogTextLimit)
        p.LogText.truncate(LogTextLimit);
    p.host->logTextChanged(line);
    if (p.onLogLine)
        p.onLogLine(line);
    AppendBytes(p, DailyLogPath(p, now), ToCodePage(FormatGeneralDate(now) + QStringLiteral("    ") + p.LastMessage + Crlf),
                true);
    WaitMs(p, 0);
}

void AppendTextFile(Program& p, const QString& name, const QString& text)
{
    const QString path = FileInProgramFolder(p.programDir, name);
    // A file another program wrote in UTF-8 or UTF-16 (with a byte-order mark) stays in it.
    if (!text.isEmpty() && !path.isEmpty())
        AppendBytes(p, path, EncodeForTextFile(text + Crlf, EncodingOfFile(path)), false);
    WaitMs(p, 0);
}

QString ReadTextFile(Program& p, const QString& name)
{
    const QString path = FileInProgramFolder(p.programDir, name);
    QString text;
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadWrite))
        text = DecodeTextFile(file.readAll());
    WaitMs(p, 0);
    return text;
}
