#pragma once
#include <QString>

// The whole number a typed or stored text starts with, read the way the settings were always
// read: "80%" is 80, " 12x" is 12, "" and "x" are 0. Only digits count (no sign).
inline int LeadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype n = 0;
    while (n < t.size() && n < 9 && t.at(n) >= u'0' && t.at(n) <= u'9')
        ++n;
    return t.left(n).toInt();
}
