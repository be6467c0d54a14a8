#pragma once
#include "ground/GameError.h"
#include "net/Js.h"

#include <QJsonArray>
#include <QString>

// Values the game may leave out of an answer (no treasures offered, no dispatch cities, no
// block at all in a refusal): the empty value when the member, or what should hold it, is
// absent, instead of a failed read.
inline QJsonValue OptionalValue(Js& js, const QString& path)
{
    try {
        return js.GetJs(path);
    } catch (const ScriptError&) {
        return QJsonValue(QJsonValue::Undefined);
    }
}

// The length of such a list, 0 when it is absent or not a list (the game answers null, or
// leaves the member out, when a list is empty).
inline int ListLength(Js& js, const QString& path)
{
    const QJsonValue value = OptionalValue(js, path);
    return value.isArray() ? static_cast<int>(value.toArray().size()) : 0;
}
