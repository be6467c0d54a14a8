#pragma once
#include "net/Js.h"

#include <QJsonArray>
#include <QString>

// Lists the game may leave out of an answer (no treasures offered, no dispatch cities): their
// length, 0 when the member is absent or not a list.
inline int ListLength(Js& js, const QString& path)
{
    const QJsonValue value = js.GetJs(path);
    return value.isArray() ? static_cast<int>(value.toArray().size()) : 0;
}
