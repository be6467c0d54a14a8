#pragma once
#include <QString>

// A player id another player's answer or chat line hands us names a player unless it is empty
// or "0" (the game's "nobody"). Ids go on the wire percent-encoded like every outside value,
// so whatever their characters they stay one parameter.
inline bool IsPlayerId(const QString& id)
{
    const QString trimmed = id.trimmed();
    return !trimmed.isEmpty() && trimmed != QLatin1String("0");
}
