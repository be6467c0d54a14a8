#include "shell/Program.h"

#include "shell/Clock.h"
#include "shell/Dates.h"

#include <QDir>
#include <QtDebug>

Program::Program(Clock& c, Host& h, const QString& dir)
    : clock(&c), host(&h), programDir(dir), settings(QDir(dir).filePath(QStringLiteral("Setting.ini")))
{
    Roles.resize(static_cast<size_t>(capacity) + 1);
    RoleTicked.assign(static_cast<size_t>(capacity) + 1, false);
    warn = [](const QString& text) { qWarning().noquote() << text; };
}

Program::~Program() = default;

QString Program::dataDir() const { return QDir(programDir).filePath(QStringLiteral("data")); }

QString Program::settingsPath() const { return settings.path(); }

QString Program::dailyLogPath() const
{
    const QString day = FromOleDate(clock->now()).toString(QStringLiteral("yyyyMMdd"));
    return QDir(dataDir()).filePath(QStringLiteral("Log%1.txt").arg(day));
}
