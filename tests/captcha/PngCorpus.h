#pragma once
// Pictures of every kind PNG has, written by the simulated world's PNG writer, and what Qt's own
// reader (libpng) makes of them.
#include "sim/PngWriter.h"

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

struct CorpusPicture {
    QString name;
    QByteArray file;
    std::optional<sim::PngPicture> source;   // for the pictures written here
};

// A seeded picture of the given kind; samples random, with a tRNS key that really occurs.
sim::PngPicture RandomPicture(int colorType, int bitDepth, int width, int height, bool interlaced, bool trns,
                              quint64 seed);
// Every colour type and depth, interlaced and not, with and without tRNS, with text chunks.
std::vector<CorpusPicture> DecoderCorpus();
// Pictures written by Qt (libpng's encoder) in the formats Qt writes.
std::vector<CorpusPicture> QtWrittenCorpus();

// What Qt's reader (libpng) makes of a file, 16-bit samples reduced to their high byte, with
// two of Qt's own habits worked around: a fully transparent pixel of a keyed (tRNS) picture
// comes back black, and 16-bit truecolour with a tRNS key is misread. The colours are therefore
// read from the file without its tRNS chunk, and the key of 16-bit truecolour is applied to the
// written samples.
class Reference {
public:
    explicit Reference(const CorpusPicture& c);
    bool isNull() const { return colour_.isNull(); }
    QSize size() const { return colour_.size(); }
    QRgb pixel(int x, int y) const;

private:
    const CorpusPicture& c_;
    QImage colour_, alpha_;   // RGBA64, not premultiplied
    bool keyFromSamples_ = false;
};

// The file without its chunks of that type.
QByteArray WithoutChunk(const QByteArray& file, const QByteArray& type);

// The decoder's composition rule, for expectations built from the reference.
QRgb ComposeOver(QRgb front, QRgb back);
