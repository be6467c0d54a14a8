#pragma once
// Check code pictures the portals show: digits drawn from a 5×7 glyph table, with a little
// noise, as a grey-scale PNG.
#include "sim/Rng.h"

#include <QByteArray>
#include <QString>

namespace sim {

// `digits`: the text to draw ("0".."9" only; anything else is left blank).
QByteArray CheckCodePng(const QString& digits, Rng& rng);
// Four random digits.
QString RandomCheckCode(Rng& rng);

}  // namespace sim
