#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>

#include <stdexcept>

// A file LoadPNG cannot open or read.
struct PngFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads a PNG file and draws the picture into a picture box (a QImage the recognizer reads and
// the captcha dialog shows). Every colour type and bit depth, the five filters and Adam7; the
// compressed streams are inflated through zlib, the CRCs are not checked. 16-bit samples are
// reduced to their high byte.
//
// Output: greyscale and indexed pictures become an 8-bit indexed image (a grey ramp of the
// sample depth, or the PNG palette), truecolour an RGB32 image. When transparency (tRNS) or the
// alpha channel is enabled and present, the pixels are composed over a background: the own
// colour when switched on, else the bKGD colour, else the background picture; without any of
// these the image keeps its alpha (ARGB32, not premultiplied).
//
// Any input is safe: sizes are checked before anything is allocated and damaged data ends the
// decoding with an error number. A failed call leaves the picture box unchanged.
class LoadPNG {
public:
    enum Error {
        NoError = 0,
        NotPng = 1,          // the signature is missing
        ChunkPastEnd = 3,    // a chunk extends past the end of the file (or IEND is missing)
        NoImageData = 4,     // IEND without any IDAT
        BadHeader = 5,       // IHDR missing, or a size, depth, colour type or method PNG has not
        TooLarge = 6,        // more than MaxPixels pixels, or a file larger than MaxFileBytes
        BadImageData = 7,    // the image data is damaged, too short, or an indexed picture has no palette
    };
    static constexpr qint64 MaxPixels = 16 * 1024 * 1024;
    static constexpr qint64 MaxFileBytes = 256 * 1024 * 1024;
    // Text inflated from the zTXt chunks of a file stops here, all chunks together (nothing
    // reads it, and a small file can hold a stream that inflates to gigabytes).
    static constexpr qsizetype MaxTextBytes = 1024 * 1024;

    // Reads, decodes and draws the file. Throws PngFileError when it cannot be read.
    void OpenPNG(const QString& path);
    // The same for a file's bytes already in memory.
    void DecodePNG(const QByteArray& file);

    qint32 Width() const { return width_; }
    qint32 Height() const { return height_; }
    int Bitdepht() const { return bitDepth_; }
    int ColorType() const { return colorType_; }
    int Compression() const { return compression_; }
    int Filter() const { return filter_; }
    int Interlacing() const { return interlace_; }
    // Of the last call: 0, or one of Error.
    int ErrorNumber() const { return error_; }
    // Bits per pixel the picture was drawn with: 8 (indexed), 24 or 32.
    int OutputDepth() const { return outputDepth_; }

    // The picture had an alpha channel that was processed.
    bool HaveAlpha() const { return haveAlpha_; }
    // A tRNS chunk was present.
    bool HaveTransparence() const { return haveTrns_; }
    void SetTrans(bool on) { transEnabled_ = on; }
    void SetAlpha(bool on) { alphaEnabled_ = on; }

    bool HasBKGDChunk() const { return haveBkgd_; }
    QRgb BkgdColor() const;
    // Every tEXt chunk as keyword, NUL, text, NUL (bytes read in the code page); zTXt the same with
    // the text inflated.
    const QString& Text() const { return text_; }
    const QString& zText() const { return zText_; }
    // tIME as "dd.MM.yyyy hh:mm:ss"; empty without the chunk.
    const QString& ModiTime() const { return modiTime_; }
    // gAMA / 100000; 0 without the chunk.
    double gama() const { return gamma_ / 100000.0; }

    void BackgroundPicture(const QImage& picture) { background_ = picture; }
    void SetOwnBkgndColor(bool on, QRgb colour)
    {
        ownBkgndOn_ = on;
        ownBkgnd_ = colour;
    }
    // The box the picture is drawn into (replaced by it); null: decode only.
    void PicBox(QImage* box) { box_ = box; }
    // Draw onto the background picture at x, y: the box then receives the background picture
    // with this picture composed onto it.
    void SetToBkgrnd(bool on, int x, int y)
    {
        toBkgrnd_ = on;
        bkX_ = x;
        bkY_ = y;
    }

    // The picture of the last successful call.
    const QImage& Picture() const { return picture_; }

private:
    void restart();
    bool readHeader(const QByteArray& data);
    void readChunk(const QByteArray& type, const QByteArray& data);
    void decodeImage();
    QImage compose(const QImage& argb) const;

    // Header and ancillary chunks of the current file.
    qint32 width_ = 0, height_ = 0;
    int bitDepth_ = 0, colorType_ = 0, compression_ = 0, filter_ = 0, interlace_ = 0;
    bool haveHeader_ = false;
    QByteArray imageData_;
    QByteArray palette_;
    QByteArray trns_;
    bool haveTrns_ = false;
    QByteArray bkgd_;
    bool haveBkgd_ = false;
    quint32 gamma_ = 0;
    QString text_, zText_, modiTime_;
    qsizetype zTextBytes_ = 0;   // inflated so far

    // Settings kept from one file to the next.
    bool transEnabled_ = true;
    bool alphaEnabled_ = true;
    bool ownBkgndOn_ = false;
    QRgb ownBkgnd_ = 0;
    QImage background_;
    bool toBkgrnd_ = false;
    int bkX_ = 0, bkY_ = 0;
    QImage* box_ = nullptr;

    int error_ = NoError;
    int outputDepth_ = 0;
    bool haveAlpha_ = false;
    QImage picture_;
};
