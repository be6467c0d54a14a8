#pragma once
// The fields of a test queue entry that every mode has: its generals, its mode, a start at
// once, its runs a day and the default troops; the other fields "0".
#include "military/QueueRules.h"

#include <QStringList>

inline QStringList EntryFields(int mode, const QString& names, const QString& officerIds, const QString& runsPerDay)
{
    QStringList d(QueueField::Count, QStringLiteral("0"));
    d[QueueField::GeneralNames] = names;
    d[QueueField::TargetNames] = QString();
    d[QueueField::OfficerIds] = officerIds;
    d[QueueField::Mode] = QString::number(mode);
    d[QueueField::StartNow] = QStringLiteral("True");
    d[QueueField::StartTime] = QStringLiteral("00:00:00");
    d[QueueField::RunsPerDay] = runsPerDay;
    d[QueueField::TroopText] = DefaultTroopText;
    return d;
}
