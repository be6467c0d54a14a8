#include "captcha/LoadPNG.h"

#include "captcha/PngPixels.h"
#include "ground/CodePage.h"

#include <QFile>

#include <zlib.h>

namespace {

const QByteArray Signature = QByteArray::fromHex("89504e470d0a1a0a");

quint32 U32(const char* p)
{
    const auto* b = reinterpret_cast<const quint8*>(p);
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3];
}
quint16 U16(const char* p) { return quint16(quint8(p[0]) << 8 | quint8(p[1])); }

// Inflates a zlib stream, at most `limit` bytes; what came before damage is kept.
QByteArray InflateText(const QByteArray& data, qsizetype limit)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return {};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    QByteArray out;
    char buffer[16384];
    int ret = Z_OK;
    while (ret == Z_OK && out.size() < limit) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        ret = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, qsizetype(sizeof buffer - z.avail_out));
        if (z.avail_out == sizeof buffer && ret == Z_OK) break;   // no progress
    }
    inflateEnd(&z);
    return out.left(limit);
}

QString TwoDigits(int n) { return QString::number(n).rightJustified(2, u'0'); }

// A sample of `depth` bits as an 8-bit level (16-bit: its high byte).
int Level(quint16 sample, int depth)
{
    if (depth == 16) return sample >> 8;
    if (depth == 8) return sample & 0xFF;
    return (sample & ((1 << depth) - 1)) * 255 / ((1 << depth) - 1);
}

inline int Mix(int front, int back, int alpha) { return (front * alpha + back * (255 - alpha) + 127) / 255; }
inline QRgb Over(QRgb front, QRgb back)
{
    const int a = qAlpha(front);
    return qRgb(Mix(qRed(front), qRed(back), a), Mix(qGreen(front), qGreen(back), a), Mix(qBlue(front), qBlue(back), a));
}

}  // namespace

void LoadPNG::OpenPNG(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PngFileError("cannot open " + path.toStdString() + ": " + file.errorString().toStdString());
    if (file.size() > MaxFileBytes) {
        restart();
        error_ = TooLarge;
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw PngFileError("cannot read " + path.toStdString() + ": " + file.errorString().toStdString());
    DecodePNG(bytes);
}

void LoadPNG::restart()
{
    width_ = height_ = 0;
    bitDepth_ = colorType_ = compression_ = filter_ = interlace_ = 0;
    haveHeader_ = haveTrns_ = haveBkgd_ = haveAlpha_ = false;
    imageData_.clear();
    palette_.clear();
    trns_.clear();
    bkgd_.clear();
    gamma_ = 0;
    text_.clear();
    zText_.clear();
    zTextBytes_ = 0;
    modiTime_.clear();
    outputDepth_ = 0;
    error_ = NoError;
}

void LoadPNG::DecodePNG(const QByteArray& file)
{
    restart();
    if (!file.startsWith(Signature)) {
        error_ = NotPng;
        return;
    }
    if (file.size() > MaxFileBytes) {
        error_ = TooLarge;
        return;
    }
    qsizetype at = Signature.size();
    for (;;) {
        if (file.size() - at < 8) {   // the walk ran out before IEND
            error_ = ChunkPastEnd;
            return;
        }
        const qint64 length = U32(file.constData() + at);
        const QByteArray type = file.mid(at + 4, 4);
        if (length > file.size() - at - 8) {
            error_ = ChunkPastEnd;
            return;
        }
        const QByteArray data = file.mid(at + 8, qsizetype(length));
        at += 8 + qsizetype(length) + 4;   // the CRC is not checked
        if (type == "IEND") break;
        if (type == "IHDR") {
            if (!readHeader(data)) return;
        } else {
            readChunk(type, data);
        }
        if (at > file.size()) at = file.size();
    }
    if (imageData_.isEmpty()) {
        error_ = NoImageData;
        return;
    }
    if (!haveHeader_) {
        error_ = BadHeader;
        return;
    }
    decodeImage();
}

// The header's fields are kept only once they all hold: what reads them later (the picture, the
// background colour) divides and shifts by the bit depth.
bool LoadPNG::readHeader(const QByteArray& data)
{
    if (data.size() < 13) {
        error_ = BadHeader;
        return false;
    }
    const quint32 w = U32(data.constData()), h = U32(data.constData() + 4);
    const int depth = quint8(data[8]), colour = quint8(data[9]);
    const int compression = quint8(data[10]), filter = quint8(data[11]), interlace = quint8(data[12]);
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF || !PngDepthAllowed(colour, depth) || compression != 0
        || filter != 0 || interlace > 1) {
        error_ = BadHeader;
        return false;
    }
    if (qint64(w) * qint64(h) > MaxPixels) {
        error_ = TooLarge;
        return false;
    }
    width_ = qint32(w);
    height_ = qint32(h);
    bitDepth_ = depth;
    colorType_ = colour;
    compression_ = compression;
    filter_ = filter;
    interlace_ = interlace;
    haveHeader_ = true;
    return true;
}

void LoadPNG::readChunk(const QByteArray& type, const QByteArray& data)
{
    if (type == "IDAT") {
        imageData_ += data;
    } else if (type == "PLTE") {
        palette_ = data.left(256 * 3);
    } else if (type == "tRNS") {
        trns_ = data;
        haveTrns_ = true;
    } else if (type == "bKGD") {
        bkgd_ = data;
        haveBkgd_ = true;
    } else if (type == "gAMA" && data.size() >= 4) {
        gamma_ = U32(data.constData());
    } else if (type == "tEXt") {
        text_ += FromCodePage(data) + QChar(0);
    } else if (type == "zTXt") {
        const qsizetype nul = data.indexOf('\0');
        if (nul >= 0 && nul + 1 < data.size() && data[nul + 1] == 0 && zTextBytes_ < MaxTextBytes) {
            const QByteArray text = InflateText(data.mid(nul + 2), MaxTextBytes - zTextBytes_);
            zTextBytes_ += text.size();
            zText_ += FromCodePage(data.left(nul)) + QChar(0) + FromCodePage(text) + QChar(0);
        }
    } else if (type == "tIME" && data.size() >= 7) {
        modiTime_ = TwoDigits(quint8(data[3])) + u'.' + TwoDigits(quint8(data[2])) + u'.'
            + QString::number(U16(data.constData())) + u' ' + TwoDigits(quint8(data[4])) + u':'
            + TwoDigits(quint8(data[5])) + u':' + TwoDigits(quint8(data[6]));
    }
    // Every other chunk (cHRM, pHYs, sBIT, ... and unknown ones) is skipped.
}

QRgb LoadPNG::BkgdColor() const
{
    if (!haveBkgd_ || !haveHeader_) return 0;
    const char* d = bkgd_.constData();
    if (colorType_ == 3 && bkgd_.size() >= 1) {
        const qsizetype at = qsizetype(quint8(d[0])) * 3;
        return at + 2 < palette_.size() ? qRgb(quint8(palette_[at]), quint8(palette_[at + 1]), quint8(palette_[at + 2]))
                                        : qRgb(0, 0, 0);
    }
    if ((colorType_ == 0 || colorType_ == 4) && bkgd_.size() >= 2) {
        const int g = Level(U16(d), bitDepth_);
        return qRgb(g, g, g);
    }
    if ((colorType_ == 2 || colorType_ == 6) && bkgd_.size() >= 6)
        return qRgb(Level(U16(d), bitDepth_), Level(U16(d + 2), bitDepth_), Level(U16(d + 4), bitDepth_));
    return 0;
}

void LoadPNG::decodeImage()
{
    const PngLayout layout{width_, height_, bitDepth_, colorType_, interlace_ == 1};
    PngPixelRules rules;
    haveAlpha_ = alphaEnabled_ && (colorType_ == 4 || colorType_ == 6);
    const bool transparency = transEnabled_ && haveTrns_ && (colorType_ == 0 || colorType_ == 2 || colorType_ == 3);
    rules.keepAlpha = haveAlpha_;
    if (transparency && colorType_ != 3) {
        const int samples = colorType_ == 0 ? 1 : 3;
        if (trns_.size() >= samples * 2) {
            rules.useKey = true;
            for (int i = 0; i < samples; ++i) rules.key[size_t(i)] = U16(trns_.constData() + 2 * i);
        }
    }
    if (colorType_ == 3) {
        if (palette_.size() < 3) {
            error_ = BadImageData;
            return;
        }
        rules.palette.fill(qRgb(0, 0, 0));
        for (qsizetype i = 0; i + 2 < palette_.size(); i += 3) {
            const qsizetype index = i / 3;
            const int alpha = transparency && index < trns_.size() ? quint8(trns_[index]) : 255;
            rules.palette[size_t(index)] = qRgba(quint8(palette_[i]), quint8(palette_[i + 1]), quint8(palette_[i + 2]), alpha);
        }
    }
    rules.indexedOutput = !haveAlpha_ && !transparency && colorType_ != 2 && colorType_ != 6;

    QImage image(width_, height_,
                 rules.indexedOutput ? QImage::Format_Indexed8 : (haveAlpha_ || transparency) ? QImage::Format_ARGB32
                                                                                               : QImage::Format_RGB32);
    if (image.isNull()) {
        error_ = TooLarge;
        return;
    }
    if (!DecodePngPixels(imageData_, layout, rules, image)) {
        error_ = BadImageData;
        return;
    }
    if (rules.indexedOutput) {
        QList<QRgb> table;
        if (colorType_ == 3) {
            for (QRgb c : rules.palette) table.append(c | 0xFF000000u);
        } else {
            const int levels = bitDepth_ < 8 ? 1 << bitDepth_ : 256;
            for (int v = 0; v < levels; ++v) {
                const int g = levels == 256 ? v : v * 255 / (levels - 1);
                table.append(qRgb(g, g, g));
            }
        }
        image.setColorTable(table);
        outputDepth_ = bitDepth_ == 1 ? 1 : bitDepth_ <= 4 ? 4 : 8;
        picture_ = image;
    } else if (haveAlpha_ || transparency) {
        picture_ = compose(image);
        outputDepth_ = picture_.hasAlphaChannel() ? 32 : 24;
    } else {
        picture_ = image;
        outputDepth_ = 24;
    }
    if (box_) *box_ = picture_;
}

QImage LoadPNG::compose(const QImage& argb) const
{
    // Onto the background picture, or over a colour (own, then bKGD), or over the background
    // picture's pixels at the same place; with none of them the alpha stays.
    const bool onto = toBkgrnd_ && !background_.isNull();
    const bool overColour = !onto && (ownBkgndOn_ || haveBkgd_);
    if (!onto && !overColour && background_.isNull()) return argb;

    const QRgb fill = ownBkgndOn_ ? ownBkgnd_ : BkgdColor();
    const QImage back = background_.isNull() ? QImage() : background_.convertToFormat(QImage::Format_RGB32);
    const int dx = onto ? bkX_ : 0, dy = onto ? bkY_ : 0;
    QImage out = onto ? back : QImage(argb.size(), QImage::Format_RGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const int by = y + dy;
        if (onto && (by < 0 || by >= out.height())) continue;
        const QRgb* src = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(onto ? by : y));
        const QRgb* under = !overColour && by >= 0 && by < back.height() ? reinterpret_cast<const QRgb*>(back.constScanLine(by)) : nullptr;
        for (int x = 0; x < argb.width(); ++x) {
            const int bx = x + dx;
            const bool inside = bx >= 0 && bx < back.width();
            if (onto && !inside) continue;
            const QRgb base = overColour ? fill : under && inside ? under[bx] : qRgb(0, 0, 0);
            dst[onto ? bx : x] = Over(src[x], base);
        }
    }
    return out;
}
