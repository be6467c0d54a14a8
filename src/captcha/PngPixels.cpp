#include "captcha/PngPixels.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

namespace {

struct Pass {
    int x0, y0, dx, dy;
};
constexpr Pass WholePicture[] = {{0, 0, 1, 1}};
constexpr Pass Adam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

int PassSize(int size, int start, int step) { return size > start ? (size - start + step - 1) / step : 0; }

// Inflates exactly n bytes into dst; false when the stream ends or breaks first.
class RowInflater {
public:
    explicit RowInflater(const QByteArray& data)
    {
        // The two-byte zlib header is skipped and the raw deflate stream read.
        ok_ = data.size() > 2 && inflateInit2(&z_, -MAX_WBITS) == Z_OK;
        if (ok_) {
            z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData() + 2));
            z_.avail_in = uInt(data.size() - 2);
        }
    }
    ~RowInflater() { inflateEnd(&z_); }
    RowInflater(const RowInflater&) = delete;
    RowInflater& operator=(const RowInflater&) = delete;

    bool inflateInto(quint8* dst, size_t n)
    {
        if (!ok_) return false;
        z_.next_out = dst;
        z_.avail_out = uInt(n);
        while (z_.avail_out > 0) {
            const int ret = inflate(&z_, Z_SYNC_FLUSH);
            if (ret == Z_STREAM_END && z_.avail_out > 0) return ok_ = false;
            if (ret != Z_OK && ret != Z_STREAM_END) return ok_ = false;
        }
        return true;
    }

private:
    z_stream z_{};
    bool ok_ = false;
};

int Paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

bool Unfilter(int type, quint8* row, const quint8* prior, size_t n, size_t bpp)
{
    switch (type) {
    case 0:
        return true;
    case 1:
        for (size_t i = bpp; i < n; ++i) row[i] = quint8(row[i] + row[i - bpp]);
        return true;
    case 2:
        for (size_t i = 0; i < n; ++i) row[i] = quint8(row[i] + prior[i]);
        return true;
    case 3:
        for (size_t i = 0; i < bpp && i < n; ++i) row[i] = quint8(row[i] + (prior[i] >> 1));
        for (size_t i = bpp; i < n; ++i) row[i] = quint8(row[i] + ((row[i - bpp] + prior[i]) >> 1));
        return true;
    case 4:
        for (size_t i = 0; i < bpp && i < n; ++i) row[i] = quint8(row[i] + prior[i]);
        for (size_t i = bpp; i < n; ++i) row[i] = quint8(row[i] + Paeth(row[i - bpp], prior[i], prior[i - bpp]));
        return true;
    default:
        return false;
    }
}

// Sample k of a row of depth below 8.
inline int SmallSample(const quint8* row, size_t k, int depth)
{
    const size_t bit = k * size_t(depth);
    return (row[bit >> 3] >> (8 - depth - int(bit & 7))) & ((1 << depth) - 1);
}
inline quint16 Sample16(const quint8* p) { return quint16(p[0] << 8 | p[1]); }
inline QRgb Argb(int a, int r, int g, int b) { return QRgb(a) << 24 | QRgb(r) << 16 | QRgb(g) << 8 | QRgb(b); }

// One pass row as indexes or grey levels.
void IndexRow(const PngLayout& l, const quint8* row, int count, quint8* out)
{
    const size_t step = size_t(PngChannelCount(l.colorType)) * (l.bitDepth == 16 ? 2 : 1);
    if (l.bitDepth < 8) {
        for (int i = 0; i < count; ++i) out[i] = quint8(SmallSample(row, size_t(i), l.bitDepth));
    } else if (step == 1) {
        std::memcpy(out, row, size_t(count));
    } else {
        for (int i = 0; i < count; ++i) out[i] = row[size_t(i) * step];   // grey (high byte) before alpha
    }
}

// One pass row as ARGB pixels.
void ArgbRow(const PngLayout& l, const PngPixelRules& r, const quint8* row, int count, QRgb* out)
{
    const bool wide = l.bitDepth == 16;
    const int opaque = 255;
    switch (l.colorType) {
    case 0:
        if (l.bitDepth < 8) {
            const int scale = 255 / ((1 << l.bitDepth) - 1);
            for (int i = 0; i < count; ++i) {
                const int s = SmallSample(row, size_t(i), l.bitDepth);
                out[i] = Argb(r.useKey && s == r.key[0] ? 0 : opaque, s * scale, s * scale, s * scale);
            }
        } else {
            for (int i = 0; i < count; ++i) {
                const quint8* p = row + (wide ? 2 * i : i);
                const int full = wide ? Sample16(p) : p[0];
                out[i] = Argb(r.useKey && full == r.key[0] ? 0 : opaque, p[0], p[0], p[0]);
            }
        }
        return;
    case 2:
        if (!wide && !r.useKey) {
            for (int i = 0; i < count; ++i, row += 3) out[i] = Argb(opaque, row[0], row[1], row[2]);
        } else {
            const int size = wide ? 6 : 3;
            for (int i = 0; i < count; ++i, row += size) {
                const bool keyed = r.useKey
                    && (wide ? Sample16(row) == r.key[0] && Sample16(row + 2) == r.key[1] && Sample16(row + 4) == r.key[2]
                             : row[0] == r.key[0] && row[1] == r.key[1] && row[2] == r.key[2]);
                out[i] = Argb(keyed ? 0 : opaque, row[0], row[wide ? 2 : 1], row[wide ? 4 : 2]);
            }
        }
        return;
    case 3:
        if (l.bitDepth == 8) {
            for (int i = 0; i < count; ++i) out[i] = r.palette[row[i]];
        } else {
            for (int i = 0; i < count; ++i) out[i] = r.palette[size_t(SmallSample(row, size_t(i), l.bitDepth))];
        }
        return;
    case 4: {
        const int size = wide ? 4 : 2;
        for (int i = 0; i < count; ++i, row += size)
            out[i] = Argb(r.keepAlpha ? row[size / 2] : opaque, row[0], row[0], row[0]);
        return;
    }
    case 6:
        if (!wide) {
            for (int i = 0; i < count; ++i, row += 4) out[i] = Argb(r.keepAlpha ? row[3] : opaque, row[0], row[1], row[2]);
        } else {
            for (int i = 0; i < count; ++i, row += 8) out[i] = Argb(r.keepAlpha ? row[6] : opaque, row[0], row[2], row[4]);
        }
        return;
    default:
        return;
    }
}

}  // namespace

int PngChannelCount(int colorType)
{
    switch (colorType) {
    case 0: case 3: return 1;
    case 4: return 2;
    case 2: return 3;
    case 6: return 4;
    default: return 0;
    }
}

bool PngDepthAllowed(int colorType, int bitDepth)
{
    switch (colorType) {
    case 0: return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
    case 3: return bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8;
    case 2: case 4: case 6: return bitDepth == 8 || bitDepth == 16;
    default: return false;
    }
}

bool DecodePngPixels(const QByteArray& data, const PngLayout& l, const PngPixelRules& rules, QImage& out)
{
    const size_t bitsPerPixel = size_t(PngChannelCount(l.colorType)) * size_t(l.bitDepth);
    const size_t bpp = std::max<size_t>(1, bitsPerPixel / 8);
    RowInflater inflater(data);
    std::vector<quint8> current, prior;
    std::vector<QRgb> argb;
    std::vector<quint8> indexes;
    const std::span<const Pass> passes = l.interlaced ? std::span<const Pass>(Adam7) : std::span<const Pass>(WholePicture);
    for (const Pass& pass : passes) {
        const int count = PassSize(l.width, pass.x0, pass.dx);
        const int rows = PassSize(l.height, pass.y0, pass.dy);
        if (count == 0 || rows == 0) continue;   // an empty pass has no rows at all
        const size_t rowBytes = (size_t(count) * bitsPerPixel + 7) / 8;
        current.assign(rowBytes + 1, 0);
        prior.assign(rowBytes + 1, 0);
        const bool direct = !l.interlaced;
        if (!direct) {
            if (rules.indexedOutput) indexes.resize(size_t(count));
            else argb.resize(size_t(count));
        }
        for (int j = 0; j < rows; ++j) {
            if (!inflater.inflateInto(current.data(), rowBytes + 1)) return false;
            if (!Unfilter(current[0], current.data() + 1, prior.data() + 1, rowBytes, bpp)) return false;
            const int y = pass.y0 + j * pass.dy;
            uchar* line = out.scanLine(y);
            if (rules.indexedOutput) {
                quint8* target = direct ? line : indexes.data();
                IndexRow(l, current.data() + 1, count, target);
                if (!direct)
                    for (int i = 0; i < count; ++i) line[pass.x0 + i * pass.dx] = target[i];
            } else {
                QRgb* pixels = reinterpret_cast<QRgb*>(line);
                QRgb* target = direct ? pixels : argb.data();
                ArgbRow(l, rules, current.data() + 1, count, target);
                if (!direct)
                    for (int i = 0; i < count; ++i) pixels[pass.x0 + i * pass.dx] = target[i];
            }
            current.swap(prior);
        }
    }
    return true;
}
