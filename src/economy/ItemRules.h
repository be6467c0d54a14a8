#pragma once
#include <QString>

// Matching item names against the user's lists, free of requests.

// `AutoUseList` keeps every entry between commas; an entry names the whole item or its last
// four characters ("级木材箱" opens boxes of every level).
bool InUseList(const QString& useList, const QString& itemName);
// `AutoDiuList`: whole names between commas.
bool InDiscardList(const QString& discardList, const QString& itemName);

// A black-market pattern: "*" any run of characters, "?" one character, the rest literal;
// the whole name must match.
bool MatchesNamePattern(const QString& pattern, const QString& name);
// Whether one of the comma-separated, non-empty patterns matches.
bool MatchesAnyPattern(const QString& patterns, const QString& name);
