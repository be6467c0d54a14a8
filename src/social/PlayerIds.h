#pragma once
#include <QString>

// Player ids that other players' answers or chat lines hand us go on the wire only when they
// are what the game issues: decimal digits. Anything else could add or change a parameter.
inline bool IsPlayerId(const QString& id)
{
    if (id.isEmpty() || id.size() > 20)
        return false;
    for (const QChar c : id)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}
