#include "net/ActivityLog.h"

#include "shell/Clock.h"
#include "shell/CodePage.h"
#include "shell/Dates.h"
#include "shell/Host.h"
#include "shell/Program.h"
#include "shell/ProgramFolder.h"
#include "shell/Wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString Crlf = QStringLiteral("\r\n");

// Leading and trailing blanks (U+0020) only: tabs, line breaks and wide blanks are the text's own.
QString TrimBlanks(const QString& text)
{
    // For "  ab " from stops at 2 and to at 4, which leaves "ab". Text made of blanks only gives
    // an empty string, because from has already reached to.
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
// The owner also needs the execute bit on a folder to enter it.
const auto OwnerFolder = OwnerFile | QFileDevice::ExeOwner;

// Opens for appending, creating the folder when it is missing. A private file (the activity
// log: it names the roles and what they do) is made readable by its owner only, in a folder
// of the owner's only.
bool AppendBytes(const QString& path, const QByteArray& bytes, bool ownerOnly)
{
    QFile file(path);
    const auto mode = QIODevice::WriteOnly | QIODevice::Append;
    auto open = [&] { return ownerOnly ? file.open(mode, OwnerFile) : file.open(mode); };
    // The folder is created only after a failed open, then the open is tried once more. The
    // permissions given to open apply when the file is created; an existing file keeps its own.
    if (!open()) {
        const QString folder = QFileInfo(path).absolutePath();
        QDir().mkpath(folder);
        if (ownerOnly)
            QFile::setPermissions(folder, OwnerFolder);
        if (!open())
            return false;
    }
    return file.write(bytes) == bytes.size();
}
}

void PrepareDataFolder(const Program& p)
{
    const QDir folder(p.dataDir());
    QDir().mkpath(folder.path());
    QFile::setPermissions(folder.path(), OwnerFolder);
    // Log files that already exist are restricted here, since opening them for appending does not
    // change their permissions.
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
    AppendBytes(DailyLogPath(p, now), ToCodePage(FormatGeneralDate(now) + QStringLiteral("    ") + p.LastMessage + Crlf),
                true);
    WaitMs(p, 0);
}

void AppendTextFile(Program& p, const QString& name, const QString& text)
{
    const QString path = FileInProgramFolder(p.programDir, name);
    // An empty path means there is no file to use, and nothing is written.
    if (!text.isEmpty() && !path.isEmpty())
        AppendBytes(path, ToCodePage(text + Crlf), false);
    WaitMs(p, 0);
}

QString ReadTextFile(Program& p, const QString& name)
{
    const QString path = FileInProgramFolder(p.programDir, name);
    QString text;
    QFile file(path);
    // ReadWrite creates a missing file without emptying an existing one; ReadOnly would fail on a
    // missing file.
    if (!path.isEmpty() && file.open(QIODevice::ReadWrite))
        text = FromCodePage(file.readAll());
    WaitMs(p, 0);
    return text;
}
