/*
 * Encodes a picture into a complete PNG in memory. WritePng checks the samples against the header,
 * then takes each interlace pass row by row: the samples are packed to the bit depth, filtered
 * against the unfiltered row before, and appended to one buffer. That buffer is deflated as a
 * single stream and only then cut into IDAT chunks. The functions share no state, and failures
 * leave as exceptions.
 */
#include "sim/PngWriter.h"

#include <zlib.h>

#include <cstdlib>
#include <stdexcept>

namespace sim {

namespace {

// First column and row of a pass, then the steps to its next column and row.
struct Pass {
    int x0, y0, dx, dy;
};
const Pass kWhole[] = {{0, 0, 1, 1}};
// The order is the one in which a decoder expects the passes.
const Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

// Rounds up: size 5 from 0 by 2 gives (5 + 1) / 2 = 3. A start beyond the edge gives 0.
int PassSize(int size, int start, int step) { return size > start ? (size - start + step - 1) / step : 0; }

QByteArray Compress(const QByteArray& data)
{
    // The size goes in as the capacity for the worst case and comes back as the length written,
    // hence the resize below.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
                  uLong(data.size()), 6) != Z_OK)
        throw std::runtime_error("zlib cannot compress");
    out.resize(qsizetype(size));
    return out;
}

// One row of a pass, packed as the bit depth has it.
QByteArray PackRow(const PngPicture& pic, int channels, int y, const Pass& pass, int count)
{
    QByteArray row;
    quint32 bits = 0;
    int filled = 0;
    for (int i = 0; i < count; ++i) {
        // y is a row of the whole picture, not of the pass; only the columns are worked out from
        // the pass here.
        const size_t at = (size_t(y) * size_t(pic.width) + size_t(pass.x0 + i * pass.dx)) * size_t(channels);
        for (int c = 0; c < channels; ++c) {
            const quint16 v = pic.samples[at + size_t(c)];
            if (pic.bitDepth == 16) {
                row += char(v >> 8);
                row += char(v & 0xFF);
            } else if (pic.bitDepth == 8) {
                row += char(v);
            } else {
                // Earlier samples end up in the higher bits. Depths 1, 2 and 4 divide 8, so a byte
                // fills exactly. Samples are not masked, so one out of range would spill into its
                // neighbours.
                bits = (bits << pic.bitDepth) | v;
                filled += pic.bitDepth;
                if (filled == 8) {
                    row += char(bits);
                    bits = 0;
                    filled = 0;
                }
            }
        }
    }
    // Pads the last byte with zeros on the right: samples 1, 2, 3 at depth 2 make 011011, stored
    // as 01101100. Each row starts on a byte of its own.
    if (filled > 0)
        row += char(bits << (8 - filled));
    return row;
}

// Picks whichever neighbour is nearest to a + b - c. Ties go to a, then b, and a decoder must
// break them the same way.
int Paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Returns the type byte followed by the differences modulo 256. The prior row must be the
// unfiltered one; an empty prior, as on a pass's first row, counts as zeros, and so do bytes left
// of the row.
QByteArray FilterRow(int type, const QByteArray& row, const QByteArray& prior, int bpp)
{
    QByteArray out(1, char(type));
    for (qsizetype i = 0; i < row.size(); ++i) {
        const int x = quint8(row[i]);
        const int a = i >= bpp ? quint8(row[i - bpp]) : 0;
        const int b = prior.isEmpty() ? 0 : quint8(prior[i]);
        const int c = i >= bpp && !prior.isEmpty() ? quint8(prior[i - bpp]) : 0;
        const int predictor = type == 1 ? a : type == 2 ? b : type == 3 ? (a + b) / 2 : type == 4 ? Paeth(a, b, c) : 0;
        out += char((x - predictor) & 0xFF);
    }
    return out;
}

bool DepthFits(int colorType, int depth)
{
    switch (colorType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2: case 4: case 6: return depth == 8 || depth == 16;
    default: return false;
    }
}

}  // namespace

int PngChannels(int colorType)
{
    switch (colorType) {
    case 0: case 3: return 1;
    case 4: return 2;
    case 2: return 3;
    case 6: return 4;
    default: return 0;
    }
}

QByteArray PngU16(quint16 value)
{
    QByteArray out(2, '\0');
    out[0] = char(value >> 8);
    out[1] = char(value & 0xFF);
    return out;
}
QByteArray PngU32(quint32 value) { return PngU16(quint16(value >> 16)) + PngU16(quint16(value & 0xFFFF)); }

QByteArray PngChunk(const char type[4], const QByteArray& data)
{
    const QByteArray typed = QByteArray(type, 4) + data;
    // The CRC covers type and data but not the length, which in turn counts the data alone.
    const uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()));
    return PngU32(quint32(data.size())) + typed + PngU32(quint32(crc));
}

QByteArray WritePng(const PngPicture& pic)
{
    const int channels = PngChannels(pic.colorType);
    // The signs are tested first, so the casts to size_t never see a negative size.
    if (pic.width <= 0 || pic.height <= 0 || !DepthFits(pic.colorType, pic.bitDepth)
        || pic.samples.size() != size_t(pic.width) * size_t(pic.height) * size_t(channels))
        throw std::invalid_argument("the samples do not fit the PNG header");

    QByteArray raw;
    // The filters look back one whole pixel, but at least one byte: 16-bit truecolour gives 6,
    // 1-bit grey gives 0 and is raised to 1.
    const int bpp = std::max(1, channels * pic.bitDepth / 8);
    int rowNumber = 0;
    for (const Pass& pass : pic.interlaced ? std::span<const Pass>(kAdam7) : std::span<const Pass>(kWhole)) {
        const int count = PassSize(pic.width, pass.x0, pass.dx);
        // A pass without columns must add nothing; otherwise each of its rows would leave a stray
        // filter byte.
        if (count == 0) continue;
        // Each pass is filtered as a picture of its own, so the prior row starts afresh while the
        // filter cycle runs on.
        QByteArray prior;
        for (int y = pass.y0; y < pic.height; y += pass.dy) {
            const QByteArray row = PackRow(pic, channels, y, pass, count);
            raw += FilterRow(rowNumber++ % 5, row, prior, bpp);
            prior = row;
        }
    }

    QByteArray header = PngU32(quint32(pic.width)) + PngU32(quint32(pic.height));
    header += char(pic.bitDepth);
    header += char(pic.colorType);
    // Compression method and filter method, both 0.
    header += QByteArray(2, '\0');
    header += char(pic.interlaced ? 1 : 0);

    QByteArray file = PngSignature + PngChunk("IHDR", header);
    if (pic.gamma) file += PngChunk("gAMA", PngU32(*pic.gamma));
    // The palette has to precede tRNS and bKGD, and all three the image data.
    if (!pic.palette.empty()) {
        QByteArray plte;
        for (const auto& rgb : pic.palette)
            plte += QByteArray(reinterpret_cast<const char*>(rgb.data()), 3);
        file += PngChunk("PLTE", plte);
    }
    if (!pic.trns.isEmpty()) file += PngChunk("tRNS", pic.trns);
    if (!pic.bkgd.isEmpty()) file += PngChunk("bKGD", pic.bkgd);
    if (pic.time) {
        const auto& t = *pic.time;
        // The year takes two bytes, the other five fields one each.
        QByteArray stamp = PngU16(quint16(t[0]));
        for (int i = 1; i < 6; ++i) stamp += char(t[size_t(i)]);
        file += PngChunk("tIME", stamp);
    }
    for (const auto& [keyword, text] : pic.texts)
        file += PngChunk("tEXt", keyword + '\0' + text);
    for (const auto& [keyword, text] : pic.ztexts)
        file += PngChunk("zTXt", keyword + '\0' + '\0' + Compress(text));

    const QByteArray data = Compress(raw);
    const int pieces = std::max(1, pic.idatChunks);
    // Rounds up, so 10 bytes in 4 pieces become 3, 3, 3 and 1. Short data can need fewer chunks: 5
    // bytes in 4 pieces go out as 2, 2 and 1.
    const qsizetype step = (data.size() + pieces - 1) / pieces;
    for (qsizetype at = 0; at < data.size(); at += step)
        file += PngChunk("IDAT", data.mid(at, step));
    return file + PngChunk("IEND", {});
}

}  // namespace sim
