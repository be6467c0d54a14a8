#pragma once
#include <QDateTime>
#include <QString>

// Dates are doubles counting days since 1899-12-30 on the local clock; the fraction is the
// time of day. 0 means "not set" (and, for a next-run field, "due now").
inline constexpr double MsPerDay = 86400000.0;
inline constexpr double OneMinute = 1.0 / 1440.0;
inline constexpr double OneSecond = 1.0 / 86400.0;

double ToOleDate(const QDateTime& local);
QDateTime FromOleDate(double days);

// "General date-time text": yyyy-MM-dd HH:mm:ss, the date alone at midnight, the time alone
// when the date part is 0.
QString FormatGeneralDate(double days);
// Parses the forms FormatGeneralDate writes (and a date with a time without seconds).
// Returns false when the text is not a date.
bool ParseGeneralDate(const QString& text, double& days);

QString FormatTimeOfDay(double days);   // HH:mm:ss
QString FormatDayStamp(double days);    // yyyyMMdd
