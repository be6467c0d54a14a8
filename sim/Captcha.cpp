/*
 * Draws four digits as a noisy PNG in one of several pixel formats and writes out the matching
 * digit patterns. DrawCaptcha first paints colour numbers into a grid, in the order band, digits,
 * noise, and then translates them into the samples of the chosen kind for WritePng. Pictures and
 * pattern table both take their shapes from Ink, so they agree. Chance comes only from the Rng
 * passed in, so the order of draws shapes the result.
 */
#include "sim/Captcha.h"

#include "sim/PngWriter.h"

#include <array>
#include <cmath>
#include <set>
#include <vector>

namespace sim {

namespace {

// 4 x 5 digits; every cell of them becomes a 2 x 2 block.
const char* const kFont[10][5] = {
    {".##.", "#..#", "#..#", "#..#", ".##."}, {".#..", "##..", ".#..", ".#..", "###."},
    {"###.", "...#", ".##.", "#...", "####"}, {"###.", "...#", ".##.", "...#", "###."},
    {"#..#", "#..#", "####", "...#", "...#"}, {"####", "#...", "###.", "...#", "###."},
    {".##.", "#...", "###.", "#..#", ".##."}, {"####", "...#", "..#.", ".#..", ".#.."},
    {".##.", "#..#", ".##.", "#..#", ".##."}, {".##.", "#..#", ".###", "...#", ".##."},
};

// Halving the coordinates doubles each font cell: x 5, y 3 reads column 2 of row 1. Callers must
// keep x within 0 to 7 and y within 0 to 9.
bool Ink(int digit, int x, int y) { return kFont[digit][y / 2][x / 2] == '#'; }

struct Rgb {
    int r, g, b;
};
// BT.601 luma, how bright a colour looks.
double Luma(const Rgb& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

// A colour whose luma lies in [low, high] and is none of `taken`.
Rgb PickColour(Rng& rng, int low, int high, std::set<int>& taken, bool grey)
{
    // Tries until a colour fits, so the range must still hold a level that is not taken, or the
    // loop never ends.
    for (;;) {
        Rgb c{int(rng.next() % 256), int(rng.next() % 256), int(rng.next() % 256)};
        if (grey) c.g = c.b = c.r;
        // Lumas near a half could round either way: two colours must never share a level.
        const double luma = Luma(c);
        // A luma of 120.48 is thrown away for lying too near 120.5, while 120.40 passes and counts
        // as level 120.
        if (std::fabs(luma - std::floor(luma) - 0.5) < 0.05) continue;
        const int level = int(std::lround(luma));
        // The insert comes last so that a level outside the range is never marked as taken.
        if (level >= low && level <= high && taken.insert(level).second) return c;
    }
}

}  // namespace

QString RandomCaptchaText(Rng& rng)
{
    QString text;
    for (int i = 0; i < 4; ++i) text += QChar(u'0' + int(rng.next() % 10));
    return text;
}

QByteArray DrawCaptcha(const QString& digits, Rng& rng)
{
    // Drawing the kind in its own statement fixes the order of the two draws; as arguments of one
    // call, their order would be up to the compiler.
    const auto kind = CaptchaKind(rng.next() % CaptchaKindCount);
    return DrawCaptcha(digits, kind, rng.next() % 3 == 0, rng);
}

QByteArray DrawCaptcha(const QString& digits, CaptchaKind kind, bool interlaced, Rng& rng)
{
    const bool grey = kind == CaptchaKind::Grey || kind == CaptchaKind::Grey16 || kind == CaptchaKind::GreyAlpha;
    std::set<int> taken;
    // Colours: background, band, one per digit, then the noise colours (each used rarely).
    std::vector<Rgb> colours;
    // The position in this list is the pixel's colour number: 0 background, 1 band, 2 to 5 the
    // digits, 6 and up the noise.
    colours.push_back(PickColour(rng, 200, 250, taken, grey));
    colours.push_back(PickColour(rng, 200, 250, taken, grey));
    for (int i = 0; i < 4; ++i) colours.push_back(PickColour(rng, 0, 100, taken, grey));
    // Four bits can number 16 palette entries, and 2 + 4 + 10 uses them all. The other kinds have
    // 20 colours.
    const int noiseColours = kind == CaptchaKind::Palette4 ? 10 : 14;
    for (int i = 0; i < noiseColours; ++i) colours.push_back(PickColour(rng, 0, 255, taken, grey));

    std::vector<int> pixels(size_t(CaptchaWidth * CaptchaHeight), 0);   // colour numbers
    const int bandTop = int(rng.next() % 14), bandHeight = 2 + int(rng.next() % 3);
    for (int y = bandTop; y < bandTop + bandHeight && y < CaptchaHeight; ++y)
        for (int x = 0; x < CaptchaWidth; ++x) pixels[size_t(y * CaptchaWidth + x)] = 1;
    for (int k = 0; k < 4; ++k) {
        // The text must hold at least four characters from 0 to 9, as the result indexes the font
        // unchecked.
        const int digit = digits.at(k).unicode() - u'0';
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 8; ++x)
                if (Ink(digit, x, y)) pixels[size_t((CaptchaCellTop + y) * CaptchaWidth + CaptchaCellLefts[k] + x)] = 2 + k;
    }
    // Noise dots on the background only, at most three of each colour.
    for (int n = 0; n < noiseColours * 3; ++n) {
        const size_t at = size_t(rng.next() % pixels.size());
        // Colour numbers 0 and 1 are background and band. A dot that hits a digit or an earlier
        // dot is dropped, so digits stay whole and a colour may appear fewer than three times.
        if (pixels[at] <= 1) pixels[at] = 6 + n % noiseColours;
    }

    PngPicture pic;
    pic.width = CaptchaWidth;
    pic.height = CaptchaHeight;
    pic.interlaced = interlaced;
    const auto colourOf = [&](size_t i) { return colours[size_t(pixels[i])]; };
    const bool transparentBack = kind == CaptchaKind::TransparentRgba;
    switch (kind) {
    case CaptchaKind::Palette8:
    case CaptchaKind::Palette4:
        pic.colorType = 3;
        pic.bitDepth = kind == CaptchaKind::Palette4 ? 4 : 8;
        for (const Rgb& c : colours) pic.palette.push_back({quint8(c.r), quint8(c.g), quint8(c.b)});
        for (int p : pixels) pic.samples.push_back(quint16(p));
        if (kind == CaptchaKind::Palette8) {   // the background entry transparent, over its own colour
            // One byte covers only palette entry 0; PNG treats entries without a value as opaque.
            // The background chunk holds a palette index here, again 0.
            pic.trns = QByteArray(1, '\0');
            pic.bkgd = QByteArray(1, '\0');
        }
        break;
    case CaptchaKind::Grey:
    case CaptchaKind::Grey16:
    case CaptchaKind::GreyAlpha:
        pic.colorType = kind == CaptchaKind::GreyAlpha ? 4 : 0;
        pic.bitDepth = kind == CaptchaKind::Grey16 ? 16 : 8;
        for (size_t i = 0; i < pixels.size(); ++i) {
            // Multiplying by 257 stretches 8 bits evenly over 16: 255 becomes 65535 and 100
            // becomes 25700. Red stands for the grey value since all three parts are equal.
            pic.samples.push_back(quint16(pic.bitDepth == 16 ? colourOf(i).r * 257 : colourOf(i).r));
            if (pic.colorType == 4) pic.samples.push_back(255);
        }
        break;
    default:
        pic.colorType = transparentBack ? 6 : 2;
        pic.bitDepth = kind == CaptchaKind::Truecolour16 ? 16 : 8;
        for (size_t i = 0; i < pixels.size(); ++i) {
            const Rgb c = colourOf(i);
            for (int v : {c.r, c.g, c.b}) pic.samples.push_back(quint16(pic.bitDepth == 16 ? v * 257 : v));
            // Alpha follows the three colour samples of its pixel. Only colour number 0 is
            // transparent; the band, digits and dots are opaque.
            if (transparentBack) pic.samples.push_back(pixels[i] == 0 ? 0 : 255);
        }
        if (transparentBack)
            pic.bkgd = PngU16(quint16(colours[0].r)) + PngU16(quint16(colours[0].g)) + PngU16(quint16(colours[0].b));
        break;
    }
    return WritePng(pic);
}

QString CaptchaPatternTable()
{
    QString table;
    for (int digit = 0; digit < 10; ++digit) {
        table += u';';
        // Each entry is a semicolon, 80 marks row by row, a comma and the digit. Ink is 0 and
        // blank is 1, so the top row of digit 0, ".##.", becomes 11000011.
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 8; ++x) table += Ink(digit, x, y) ? u'0' : u'1';
        table += u',' + QString::number(digit);
    }
    return table;
}

}  // namespace sim
