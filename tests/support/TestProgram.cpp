/*
 * Wires a program to a manual clock and a recording host in a temporary folder, and reads files
 * back for assertions.
 */
#include "support/TestProgram.h"

#include "ground/CodePage.h"
#include "program/Settings.h"

#include <QFile>
#include <QDir>

void RecordingHost::showReport(const QString& path)
{
    reportPaths << path;
    reportTexts << ReadFileText(path);
}

TestProgram::TestProgram() : p(clock, host, folder.path())
{
    qputenv("QUILLMOOR_KEY_FILE", QDir(folder.path()).filePath(QStringLiteral("test.key")).toLocal8Bit());
    p.warn = [this](const QString& text) { warnings << text; };
}

void TestProgram::reload()
{
    p.settings.load();
    // Blank records go in before loading, so role values held only in memory do not survive.
    p.Roles.assign(p.Roles.size(), RoleRecord{});
    LoadAllSettings(p);
}

QString ReadFileText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return FromCodePage(f.readAll());
}
