#include "PngCorpus.h"

#include "sim/Rng.h"

#include <QBuffer>

sim::PngPicture RandomPicture(int colorType, int bitDepth, int width, int height, bool interlaced, bool trns,
                              quint64 seed)
{
    sim::Rng rng(seed);
    sim::PngPicture pic;
    pic.width = width;
    pic.height = height;
    pic.colorType = colorType;
    pic.bitDepth = bitDepth;
    pic.interlaced = interlaced;
    const int channels = sim::PngChannels(colorType);
    const quint32 limit = 1u << bitDepth;
    const int paletteSize = colorType == 3 ? int(std::min<quint32>(limit, 200)) : 0;
    for (int i = 0; i < paletteSize; ++i)
        pic.palette.push_back({quint8(rng.next()), quint8(rng.next()), quint8(rng.next())});
    const quint32 sampleLimit = colorType == 3 ? quint32(paletteSize) : limit;
    pic.samples.resize(size_t(width) * size_t(height) * size_t(channels));
    for (auto& s : pic.samples) s = quint16(rng.next() % sampleLimit);
    // Alpha channels get the two extremes often, as real pictures do.
    if (colorType == 4 || colorType == 6)
        for (size_t i = size_t(channels) - 1; i < pic.samples.size(); i += size_t(channels))
            if (rng.next() % 3 == 0) pic.samples[i] = rng.next() % 2 ? quint16(limit - 1) : 0;
    if (trns) {
        if (colorType == 3) {
            for (int i = 0; i < paletteSize / 2; ++i) pic.trns += char(rng.next() % 256);
        } else if (colorType == 0 || colorType == 2) {
            // The key is the first pixel, so some pixels are transparent.
            for (int c = 0; c < channels; ++c) pic.trns += sim::PngU16(pic.samples[size_t(c)]);
        }
    }
    return pic;
}

std::vector<CorpusPicture> DecoderCorpus()
{
    struct Kind {
        int colorType, depth;
    };
    const Kind kinds[] = {{0, 1}, {0, 2}, {0, 4}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 1},
                          {3, 2}, {3, 4}, {3, 8}, {4, 8}, {4, 16}, {6, 8}, {6, 16}};
    const int sizes[][2] = {{1, 1}, {13, 11}, {3, 9}, {37, 6}};
    std::vector<CorpusPicture> corpus;
    quint64 seed = 1;
    for (const Kind& k : kinds)
        for (bool interlaced : {false, true})
            for (bool trns : {false, true}) {
                if (trns && (k.colorType == 4 || k.colorType == 6)) continue;   // PNG forbids it
                for (const auto& size : sizes) {
                    sim::PngPicture pic = RandomPicture(k.colorType, k.depth, size[0], size[1], interlaced, trns, ++seed);
                    if (seed % 3 == 0) {
                        pic.ztexts.append(qMakePair(QByteArray("Comment"), QByteArray("zipped words")));
                        pic.time = std::array<int, 6>{2026, 3, 7, 8, 9, 10};
                        pic.idatChunks = 3;
                    }
                    corpus.push_back({QStringLiteral("type%1 depth%2 %3x%4%5%6")
                                          .arg(k.colorType).arg(k.depth).arg(size[0]).arg(size[1])
                                          .arg(interlaced ? QStringLiteral(" interlaced") : QString(),
                                               trns ? QStringLiteral(" tRNS") : QString()),
                                      sim::WritePng(pic), pic});
                }
            }
    return corpus;
}

std::vector<CorpusPicture> QtWrittenCorpus()
{
    sim::Rng rng(99);
    const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_ARGB32, QImage::Format_Grayscale8,
                                      QImage::Format_Indexed8, QImage::Format_Grayscale16, QImage::Format_RGBA64,
                                      QImage::Format_Mono};
    std::vector<CorpusPicture> corpus;
    for (QImage::Format format : formats) {
        QImage image(29, 17, QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgba(int(rng.next() % 256), (x * 9) % 256, (y * 15) % 256,
                                           format == QImage::Format_ARGB32 || format == QImage::Format_RGBA64
                                               ? int(rng.next() % 256) : 255));
        const QImage converted = format == QImage::Format_Indexed8 ? image.convertToFormat(format, Qt::ThresholdDither)
                                                                     : image.convertToFormat(format);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        converted.save(&buffer, "PNG");
        corpus.push_back({QStringLiteral("Qt format %1").arg(int(format)), bytes, std::nullopt});
    }
    return corpus;
}

namespace {
QImage ReadAsRgba64(const QByteArray& file) { return QImage::fromData(file, "PNG").convertToFormat(QImage::Format_RGBA64); }
QRgb High(const QImage& rgba64, int x, int y)
{
    const QRgba64 c = reinterpret_cast<const QRgba64*>(rgba64.constScanLine(y))[x];
    return qRgba(c.red() >> 8, c.green() >> 8, c.blue() >> 8, c.alpha() >> 8);
}
quint32 Be(const QByteArray& b, qsizetype at)
{
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16 | quint32(quint8(b[at + 2])) << 8 | quint8(b[at + 3]);
}
}  // namespace

QByteArray WithoutChunk(const QByteArray& file, const QByteArray& type)
{
    QByteArray out = file.left(8);
    for (qsizetype at = 8; at + 12 <= file.size();) {
        const qsizetype length = qsizetype(Be(file, at)) + 12;
        if (file.mid(at + 4, 4) != type) out += file.mid(at, length);
        at += length;
    }
    return out;
}

Reference::Reference(const CorpusPicture& c) : c_(c)
{
    const bool keyed = c.file.contains("tRNS");
    colour_ = ReadAsRgba64(keyed ? WithoutChunk(c.file, "tRNS") : c.file);
    alpha_ = ReadAsRgba64(c.file);
    keyFromSamples_ = keyed && c.source && c.source->colorType == 2 && c.source->bitDepth == 16;
}

QRgb Reference::pixel(int x, int y) const
{
    int alpha = qAlpha(High(alpha_, x, y));
    if (keyFromSamples_) {
        const auto& pic = *c_.source;
        const size_t at = (size_t(y) * size_t(pic.width) + size_t(x)) * 3;
        bool match = true;
        for (int i = 0; i < 3; ++i)
            match = match && pic.samples[at + size_t(i)] == Be(QByteArray(2, 0) + pic.trns.mid(2 * i, 2), 0);
        alpha = match ? 0 : 255;
    }
    return (High(colour_, x, y) & 0xFFFFFFu) | QRgb(alpha) << 24;
}

QRgb ComposeOver(QRgb front, QRgb back)
{
    const int a = qAlpha(front);
    auto mix = [a](int f, int b) { return (f * a + b * (255 - a) + 127) / 255; };
    return qRgb(mix(qRed(front), qRed(back)), mix(qGreen(front), qGreen(back)), mix(qBlue(front), qBlue(back)));
}
