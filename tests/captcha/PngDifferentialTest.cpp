// The decoder against Qt's own PNG reader (libpng) on a corpus of every kind of picture.
#include "PngCorpus.h"

#include "captcha/LoadPNG.h"

#include <gtest/gtest.h>

namespace {

enum class Mode { KeepAlpha, Opaque, OverColour };

// Counts the pixels where the decoder and the reference disagree (reports the first).
int Mismatches(const CorpusPicture& c, Mode mode)
{
    const QRgb colour = qRgb(30, 160, 220);
    LoadPNG png;
    png.SetTrans(mode != Mode::Opaque);
    png.SetAlpha(mode != Mode::Opaque);
    if (mode == Mode::OverColour) png.SetOwnBkgndColor(true, colour);
    QImage box;
    png.PicBox(&box);
    png.DecodePNG(c.file);
    EXPECT_EQ(png.ErrorNumber(), 0) << c.name.toStdString();
    const Reference reference(c);
    EXPECT_FALSE(reference.isNull()) << c.name.toStdString();
    if (box.size() != reference.size()) {
        ADD_FAILURE() << c.name.toStdString() << ": size differs";
        return 1;
    }
    int wrong = 0;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x) {
            const QRgb theirs = reference.pixel(x, y);
            const QRgb expected = mode == Mode::KeepAlpha ? theirs
                : mode == Mode::Opaque                    ? (theirs | 0xFF000000u)
                                                          : ComposeOver(theirs, colour);
            const QRgb ours = box.pixel(x, y);
            if (ours != expected && wrong++ == 0)
                ADD_FAILURE() << c.name.toStdString() << " at " << x << "," << y << ": ours " << std::hex << ours
                              << " libpng " << expected;
        }
    return wrong;
}

TEST(PngDifferential, EveryKindDecodesToTheSamePixelsAsLibpng)
{
    const auto corpus = DecoderCorpus();
    ASSERT_GT(corpus.size(), 200u);
    for (const CorpusPicture& c : corpus)
        for (Mode mode : {Mode::KeepAlpha, Mode::Opaque, Mode::OverColour})
            EXPECT_EQ(Mismatches(c, mode), 0) << c.name.toStdString() << " mode " << int(mode);
}

TEST(PngDifferential, PicturesWrittenByLibpngDecodeTheSame)
{
    for (const CorpusPicture& c : QtWrittenCorpus())
        for (Mode mode : {Mode::KeepAlpha, Mode::Opaque, Mode::OverColour})
            EXPECT_EQ(Mismatches(c, mode), 0) << c.name.toStdString() << " mode " << int(mode);
}

TEST(PngDifferential, InterlacedGreyDrawsTheSamePixelsAsItsPlainTwin)
{
    for (int depth : {1, 2, 4, 8, 16}) {
        sim::PngPicture pic = RandomPicture(0, depth, 19, 23, false, false, 5);
        LoadPNG plain, interlaced;
        plain.DecodePNG(sim::WritePng(pic));
        pic.interlaced = true;
        interlaced.DecodePNG(sim::WritePng(pic));
        ASSERT_EQ(interlaced.ErrorNumber(), 0);
        EXPECT_EQ(interlaced.Interlacing(), 1);
        EXPECT_EQ(plain.Picture(), interlaced.Picture()) << depth;
    }
}

}  // namespace
