#pragma once
// The gfan portal's login captcha: four digits in a 50 x 20 picture, each in a fixed 8 x 10 cell
// (columns 3, 15, 27 and 39, rows 5 to 14), drawn in a font of 2 x 2 pixel blocks. Every
// picture varies its PNG kind (colour type, depth, interlacing, transparency), its light
// background with a lighter or darker band, the digits' dark colours and a sprinkle of noise
// dots of rare colours.
#include "sim/Rng.h"

#include <QByteArray>
#include <QString>

namespace sim {

inline constexpr int CaptchaWidth = 50;
inline constexpr int CaptchaHeight = 20;
inline constexpr int CaptchaCellLefts[4] = {3, 15, 27, 39};
inline constexpr int CaptchaCellTop = 5;

// The PNG kinds the portal serves, in turn or at random.
enum class CaptchaKind { Truecolour, Truecolour16, Palette8, Palette4, Grey, Grey16, TransparentRgba, GreyAlpha };
inline constexpr int CaptchaKindCount = 8;

// Four random digits.
QString RandomCaptchaText(Rng& rng);
// The picture of `digits` (four characters 0-9) as a PNG file.
QByteArray DrawCaptcha(const QString& digits, CaptchaKind kind, bool interlaced, Rng& rng);
QByteArray DrawCaptcha(const QString& digits, Rng& rng);   // a random kind

// The font as a recognizer's pattern table records it: for each digit ";" + its 80 cell bits
// row by row ("1" background, "0" ink) + "," + the digit. What a settings file for this portal
// is delivered with.
QString CaptchaPatternTable();

}  // namespace sim
