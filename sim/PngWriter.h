#pragma once
// A small PNG writer: the captcha pictures the gfan portal serves, and pictures of every kind
// for the tests of the program's decoder. Rows take the five filters in turn, so every filter
// shows up in every picture of five rows or more.
#include <QByteArray>
#include <QList>
#include <QPair>

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace sim {

struct PngPicture {
    int width = 0;
    int height = 0;
    int colorType = 2;        // 0 grey, 2 truecolour, 3 indexed, 4 grey + alpha, 6 truecolour + alpha
    int bitDepth = 8;
    bool interlaced = false;  // Adam7
    // Row by row, pixel by pixel, the colour type's channels in order, each in 0 .. 2^bitDepth - 1.
    std::vector<quint16> samples;
    std::vector<std::array<quint8, 3>> palette;   // PLTE, for indexed pictures (or as a hint)
    QByteArray trns;          // tRNS data as stored; empty: no chunk
    QByteArray bkgd;          // bKGD data as stored; empty: no chunk
    QList<QPair<QByteArray, QByteArray>> texts;    // tEXt: keyword, text
    QList<QPair<QByteArray, QByteArray>> ztexts;   // zTXt: keyword, text (compressed here)
    std::optional<std::array<int, 6>> time;        // tIME: year, month, day, hour, minute, second
    std::optional<quint32> gamma;                  // gAMA, times 100000
    int idatChunks = 1;       // the image data is split over this many IDAT chunks
};

// Channels per pixel of a colour type (0 for an unknown type).
int PngChannels(int colorType);
// Big-endian helpers for chunk data.
QByteArray PngU16(quint16 value);
QByteArray PngU32(quint32 value);
// One chunk: length, type, data and CRC.
QByteArray PngChunk(const char type[4], const QByteArray& data);
inline const QByteArray PngSignature = QByteArray::fromHex("89504e470d0a1a0a");

// The whole file. Throws std::invalid_argument when the samples do not fit the header.
QByteArray WritePng(const PngPicture& picture);

}  // namespace sim
