/*
 * Decides whether an item name is covered by a list or pattern the user wrote. The lists are
 * searched as text for the name between commas, while patterns are split and tried one by one
 * until one matches.
 */
#include "economy/ItemRules.h"

#include <QStringList>

namespace {
// The list needs a comma at both ends, or its first and last entries are not found. An empty name
// is refused, as it would match ",,".
bool Enclosed(const QString& list, const QString& name)
{
    return !name.isEmpty() && list.contains(u',' + name + u',');
}
}  // namespace

bool InUseList(const QString& useList, const QString& itemName)
{
    return Enclosed(useList, itemName) || Enclosed(useList, itemName.right(4));
}

bool InDiscardList(const QString& discardList, const QString& itemName)
{
    return Enclosed(discardList, itemName);
}

bool MatchesNamePattern(const QString& pattern, const QString& name)
{
    // Iterative wildcard match with one backtrack point: linear in practice, never recursive.
    qsizetype p = 0, n = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern.at(p) == u'?' || pattern.at(p) == name.at(n))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern.at(p) == u'*') {
            starP = p++;
            starN = n;
        } else if (starP >= 0) {
            // On a mismatch the last star swallows one more character: "a*c" against "abc" first
            // tries "c" on "b", then lets the star take "b".
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // Stars left over at the end match nothing, so "ab*" accepts "ab".
    while (p < pattern.size() && pattern.at(p) == u'*')
        ++p;
    return p == pattern.size();
}

bool MatchesAnyPattern(const QString& patterns, const QString& name)
{
    for (const QString& pattern : patterns.split(u',')) {
        if (!pattern.isEmpty() && MatchesNamePattern(pattern, name))
            return true;
    }
    return false;
}
