/*
 * Converts the longest leading run of digits with at most one dot; "-5" gives 0.
 */
#include "ground/LeadingNumber.h"

double LeadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype n = 0;
    while (n < t.size() && (t.at(n).isDigit() || (t.at(n) == u'.' && !t.left(n).contains(u'.'))))
        ++n;
    return t.left(n).toDouble();
}
