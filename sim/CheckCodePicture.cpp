/*
 * Draws a digit string into an 8-bit grey raster and wraps it as PNG chunks by hand, with Qt
 * supplying the zlib compression. The raster gets its background and speckles first and the digits
 * go over them, so the noise cannot break a stroke. The random numbers come from the caller's
 * generator in a fixed order, so an equal generator state and text give an equal picture.
 */
#include "sim/CheckCodePicture.h"

#include <QtEndian>

#include <array>
#include <vector>

namespace sim {

namespace {

constexpr int kScale = 3;
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr int kGap = 6;
constexpr int kMargin = 6;

// One row per byte, the glyph's leftmost pixel in bit 4.
constexpr std::array<std::array<quint8, kGlyphHeight>, 10> kGlyphs = {{
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},
    {0x1E, 0x01, 0x01, 0x0E, 0x01, 0x01, 0x1E},
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},
}};

quint32 Crc32(const QByteArray& bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char b : bytes) crc = table[(crc ^ quint8(b)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

QByteArray BigEndian(quint32 value)
{
    QByteArray out(4, '\0');
    qToBigEndian(value, out.data());
    return out;
}

// The length field counts `data` alone, while the checksum covers the type and the data. `type`
// must hold at least four characters.
QByteArray Chunk(const char* type, const QByteArray& data)
{
    const QByteArray typed = QByteArray(type, 4) + data;
    return BigEndian(quint32(data.size())) + typed + BigEndian(Crc32(typed));
}

}  // namespace

QByteArray CheckCodePng(const QString& digits, Rng& rng)
{
    const int count = int(digits.size());
    // Four digits give 2 * 6 + 4 * 15 + 3 * 6 = 90 pixels. The max keeps an empty text from
    // subtracting a gap.
    const int width = 2 * kMargin + count * kGlyphWidth * kScale + std::max(0, count - 1) * kGap;
    const int height = 2 * kMargin + kGlyphHeight * kScale;
    std::vector<quint8> pixels(size_t(width) * size_t(height), 0xFF);
    for (quint8& p : pixels)
        if (rng.uniform() < 0.06) p = quint8(0xB0 + rng.next() % 0x40);   // light speckles
    for (int i = 0; i < count; ++i) {
        const int digit = digits[i].digitValue();
        if (digit < 0 || digit > 9) continue;
        const int left = kMargin + i * (kGlyphWidth * kScale + kGap);
        // Shifts the digit by -2 to 2 pixels. With a margin of 6, its 21 rows stay inside the 33
        // of the picture.
        const int top = kMargin + int(rng.next() % 5) - 2;
        // A glyph pixel becomes a 3×3 block: columns 0 to 2 test bit 4, columns 12 to 14 test bit
        // 0.
        for (int row = 0; row < kGlyphHeight * kScale; ++row)
            for (int col = 0; col < kGlyphWidth * kScale; ++col)
                if (kGlyphs[size_t(digit)][size_t(row / kScale)] & (0x10 >> (col / kScale)))
                    pixels[size_t(top + row) * size_t(width) + size_t(left + col)] = 0x20;
    }

    QByteArray raw;
    raw.reserve((width + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.append('\0');   // filter: none
        raw.append(reinterpret_cast<const char*>(&pixels[size_t(y) * size_t(width)]), width);
    }
    QByteArray header = BigEndian(quint32(width)) + BigEndian(quint32(height));
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    header += QByteArray("\x08\x00\x00\x00\x00", 5);   // 8-bit grey, deflate, no interlace
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header)
        + Chunk("IDAT", qCompress(raw).mid(4))   // qCompress: a 4-byte length, then the zlib stream
        + Chunk("IEND", QByteArray());
}

QString RandomCheckCode(Rng& rng)
{
    QString code;
    // Built as text, so leading zeros survive.
    for (int i = 0; i < 4; ++i) code += QChar(u'0' + int(rng.next() % 10));
    return code;
}

}  // namespace sim
