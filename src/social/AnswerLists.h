#pragma once
#include "net/Js.h"

#include <QString>

// The length of the list at path in a loaded answer; 0 when the value there is no list (the
// game answers null, or leaves the member out, when a list is empty).
inline int ListLength(Js& js, const QString& path)
{
    return js.GetJs(path).isArray() ? js.GetJsLength(path) : 0;
}
