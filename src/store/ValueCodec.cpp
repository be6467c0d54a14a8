/*
 * Turns settings text into pairs of alphabet characters and back, going through code-page bytes.
 * Encoding picks characters by the high and low half of each byte; decoding looks both up in a
 * reverse table built at compile time from the same alphabet.
 */
#include "store/ValueCodec.h"

#include "ground/CodePage.h"

#include <array>

namespace {
// Position of each ASCII character in the alphabet, -1 for the others.
constexpr std::array<qint8, 128> AlphabetPositions()
{
    std::array<qint8, 128> positions{};
    for (auto& p : positions)
        p = -1;
    for (int i = 0; i < 16; ++i)
        positions[static_cast<size_t>(IniAlphabet[i])] = static_cast<qint8>(i);
    return positions;
}
constexpr std::array<qint8, 128> Positions = AlphabetPositions();

int AlphabetIndex(QChar c) { return c.unicode() < 128 ? Positions[c.unicode()] : -1; }
}

QString EncodeIniText(const QString& plain)
{
    const QByteArray bytes = ToCodePage(plain);
    QString out;
    out.reserve(bytes.size() * 2);
    for (const char ch : bytes) {
        // Where char is signed, bytes from 128 up would otherwise give negative indexes.
        const auto b = static_cast<unsigned char>(ch);
        out += QLatin1Char(IniAlphabet[b / 16]);
        out += QLatin1Char(IniAlphabet[b % 16]);
    }
    return out;
}

QString DecodeIniText(const QString& encoded, bool* ok)
{
    if (ok)
        *ok = true;
    if (encoded.size() % 2 != 0) {
        if (ok)
            *ok = false;
        return {};
    }
    QByteArray bytes;
    bytes.reserve(encoded.size() / 2);
    for (qsizetype i = 0; i + 1 < encoded.size(); i += 2) {
        const int hi = AlphabetIndex(encoded[i]);
        const int lo = AlphabetIndex(encoded[i + 1]);
        if (hi < 0 || lo < 0) {
            if (ok)
                *ok = false;
            return {};
        }
        // Byte 65 is stored as the characters at positions 4 and 1, and 4 * 16 + 1 gives it back.
        bytes += static_cast<char>(hi * 16 + lo);
    }
    QString text = FromCodePage(bytes);
    // Null characters are dropped, so the text can be shorter than the stored bytes.
    text.remove(QChar(0));
    return text;
}
