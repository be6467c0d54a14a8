/*
 * Reads queue definitions by comma position, names their modes and turns their start fields into a
 * clock value counted in days.
 */
#include "military/QueueRules.h"

#include "ground/Dates.h"

#include <QTime>

namespace {
constexpr double OneHour = 60 * OneMinute;
}

QString DefinitionField(const QString& definition, int k)
{
    return definition.section(u',', k, k);
}

int DefinitionMode(const QString& definition) { return DefinitionField(definition, QueueField::Mode).toInt(); }

QString QueueModeName(int mode)
{
    // The list is looked up by mode - 1, so the undecided mode 6 needs its placeholder to keep the
    // later names in step.
    static const QStringList names = QStringLiteral("声望土匪,普通土匪,土匪据点,偷袭任务,镖行天下,（待定）,过关斩将,修罗塔  ,"
                                                    "洛神古墓,支援盟友,摧毁仇人,掠夺玩家,大号刷贡,小号刷贡")
                                         .split(u',');
    return mode >= 1 && mode <= names.size() ? names[mode - 1] : QString();
}

QString GeneralNamesText(const QString& definition, const QString& separator)
{
    return DefinitionField(definition, QueueField::GeneralNames).replace(QStringLiteral("%2C"), separator);
}

QString TroopOnlyDefinition(const QString& troopText)
{
    // Eighteen commas leave fields 0 to 17 empty and put the text in field 18.
    return QString(QueueField::TroopText, u',') + troopText;
}

double QueueStartTime(const QString& definition, double serverDayStart, double now)
{
    if (DefinitionField(definition, QueueField::StartNow) == QLatin1String("True"))
        return now;
    const QString text = DefinitionField(definition, QueueField::StartTime).trimmed();
    QTime time = QTime::fromString(text, QStringLiteral("H:m:s"));
    if (!time.isValid())
        time = QTime::fromString(text, QStringLiteral("H:m"));
    if (!time.isValid())
        time = QTime(0, 0);
    // 06:00 is 21,600,000 ms and adds 0.25 day.
    const double start = serverDayStart + time.msecsSinceStartOfDay() / MsPerDay;
    // At 09:30 an escort set for 08:00 moves to tomorrow; one set for 08:45 keeps today's time and
    // is already due.
    if (DefinitionMode(definition) == Escort && start < now - OneHour)
        return start + 1;
    return start;
}
