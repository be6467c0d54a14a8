#pragma once
#include <QString>

#include <algorithm>
#include <climits>

// The number a text starts with, as the game's client reads ids, levels, typed settings and the
// numbers of a definition ("12abc" = 12, "30A" = 30, "80%" = 80, " 1.5x" = 1.5, "" = 0).
double LeadingNumber(const QString& text);

// The same as a whole count (the fraction dropped, at most INT_MAX), for settings and counters.
inline int LeadingCount(const QString& text)
{
    return static_cast<int>(std::min(LeadingNumber(text), static_cast<double>(INT_MAX)));
}
