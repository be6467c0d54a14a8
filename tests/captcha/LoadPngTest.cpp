// The decoder's chunk walk, its error numbers, the ancillary chunks and the composition.
#include "PngCorpus.h"

#include "captcha/LoadPNG.h"
#include "ground/CodePage.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using sim::PngChunk;
using sim::PngU32;

QByteArray Header(quint32 width, quint32 height, int depth, int colorType, int interlace = 0)
{
    QByteArray data = PngU32(width) + PngU32(height);
    data += char(depth);
    data += char(colorType);
    data += QByteArray(2, '\0');
    data += char(interlace);
    return PngChunk("IHDR", data);
}

// A valid small picture and the offsets of its chunks, for cutting and bending.
QByteArray SmallPicture() { return sim::WritePng(RandomPicture(2, 8, 6, 5, false, false, 3)); }

int ErrorOf(const QByteArray& file)
{
    LoadPNG png;
    QImage box(4, 4, QImage::Format_RGB32);
    box.fill(Qt::red);
    const QImage before = box;
    png.PicBox(&box);
    png.DecodePNG(file);
    if (png.ErrorNumber() != 0) {
        EXPECT_EQ(box, before) << "a failed call left the box changed";
    }
    return png.ErrorNumber();
}

TEST(LoadPng, ErrorNumbersOfDamagedFiles)
{
    const QByteArray good = SmallPicture();
    const QByteArray idat = good.mid(good.indexOf("IDAT") - 4);
    const QByteArray zlibStream = idat.mid(8, qsizetype(idat.size() - 8 - 4 - 12));
    QByteArray badFilter = sim::PngSignature + Header(1, 1, 8, 0);
    badFilter += PngChunk("IDAT", qCompress(QByteArray("\x07\x00", 2)).mid(4));   // a row with filter type 7
    struct Case {
        const char* what;
        QByteArray file;
        int error;
    } cases[] = {
        {"valid", good, 0},
        {"GIF signature", QByteArray("GIF89a") + good.mid(6), 1},
        {"empty file", QByteArray(), 1},
        {"last chunk claims more than remains", good.left(good.size() - 20), 3},
        {"no IEND", good.left(good.size() - 12), 3},
        {"length near 4 GiB", sim::PngSignature + QByteArray::fromHex("fffffff0") + "IDAT" + QByteArray(64, 'x'), 3},
        {"no IDAT", sim::PngSignature + Header(4, 4, 8, 2) + PngChunk("IEND", {}), 4},
        {"IDAT without IHDR", sim::PngSignature + PngChunk("IDAT", zlibStream) + PngChunk("IEND", {}), 5},
        {"width 0", sim::PngSignature + Header(0, 4, 8, 2) + idat, 5},
        {"depth 3", sim::PngSignature + Header(4, 4, 3, 0) + idat, 5},
        {"truecolour of depth 4", sim::PngSignature + Header(4, 4, 4, 2) + idat, 5},
        {"colour type 5", sim::PngSignature + Header(4, 4, 8, 5) + idat, 5},
        {"interlace method 2", sim::PngSignature + Header(4, 4, 8, 2, 2) + idat, 5},
        {"over 16 megapixels", sim::PngSignature + Header(4097, 4096, 8, 6) + idat, 6},
        {"2^31 x 2^31", sim::PngSignature + Header(0x7FFFFFFF, 0x7FFFFFFF, 16, 6) + idat, 6},
        {"image data cut short", sim::PngSignature + Header(6, 5, 8, 2) + PngChunk("IDAT", zlibStream.left(zlibStream.size() / 2)) + PngChunk("IEND", {}), 7},
        {"more rows than the data holds", sim::PngSignature + Header(6, 50, 8, 2) + idat, 7},
        {"garbage instead of deflate", sim::PngSignature + Header(6, 5, 8, 2) + PngChunk("IDAT", QByteArray(40, '\xff')) + PngChunk("IEND", {}), 7},
        {"filter type 7", badFilter + PngChunk("IEND", {}), 7},
        {"indexed without palette", sim::PngSignature + Header(6, 5, 8, 3) + idat, 7},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.file), c.error) << c.what;
}

TEST(LoadPng, HeaderValuesAndTheErrorOfTheLastCallOnly)
{
    LoadPNG png;
    png.DecodePNG("not a png at all");
    EXPECT_EQ(png.ErrorNumber(), 1);
    sim::PngPicture pic = RandomPicture(4, 16, 7, 3, true, false, 11);
    png.DecodePNG(sim::WritePng(pic));
    EXPECT_EQ(png.ErrorNumber(), 0);   // a success after a failure reports no error
    EXPECT_EQ(png.Width(), 7);
    EXPECT_EQ(png.Height(), 3);
    EXPECT_EQ(png.Bitdepht(), 16);
    EXPECT_EQ(png.ColorType(), 4);
    EXPECT_EQ(png.Compression(), 0);
    EXPECT_EQ(png.Filter(), 0);
    EXPECT_EQ(png.Interlacing(), 1);
    EXPECT_TRUE(png.HaveAlpha());
    EXPECT_EQ(png.OutputDepth(), 32);
    png.SetAlpha(false);
    png.DecodePNG(sim::WritePng(pic));
    EXPECT_FALSE(png.HaveAlpha());
    EXPECT_EQ(png.OutputDepth(), 8);   // greyscale without its alpha: an indexed grey ramp
    EXPECT_EQ(png.Picture().format(), QImage::Format_Indexed8);
}

TEST(LoadPng, OutputDepthsFollowTheKindOfPicture)
{
    struct Case {
        int colorType, depth, outputDepth;
        bool trns;
    } cases[] = {{0, 1, 1, false}, {0, 2, 4, false}, {3, 4, 4, false}, {3, 8, 8, false}, {0, 16, 8, false},
                 {2, 8, 24, false}, {2, 16, 24, false}, {6, 8, 32, false}, {3, 8, 32, true}, {0, 8, 32, true}};
    for (const Case& c : cases) {
        LoadPNG png;
        png.DecodePNG(sim::WritePng(RandomPicture(c.colorType, c.depth, 5, 5, false, c.trns, 2)));
        EXPECT_EQ(png.OutputDepth(), c.outputDepth) << c.colorType << "/" << c.depth;
        EXPECT_EQ(png.HaveTransparence(), c.trns);
    }
}

TEST(LoadPng, TextTimeGammaAndBackgroundChunks)
{
    sim::PngPicture pic = RandomPicture(2, 16, 4, 4, false, false, 8);
    pic.texts = {{"Title", ToCodePage(QStringLiteral("验证码"))}, {"Author", "sim"}};
    pic.ztexts = {{"Comment", QByteArray(5000, 'z')}};
    pic.time = std::array<int, 6>{2026, 3, 7, 8, 9, 10};
    pic.gamma = 45455;
    pic.bkgd = sim::PngU16(0x1234) + sim::PngU16(0xABCD) + sim::PngU16(0x00FF);
    LoadPNG png;
    png.DecodePNG(sim::WritePng(pic));
    ASSERT_EQ(png.ErrorNumber(), 0);
    EXPECT_EQ(png.Text(), QStringLiteral("Title") + QChar(0) + QStringLiteral("验证码") + QChar(0) + QStringLiteral("Author")
                              + QChar(0) + QStringLiteral("sim") + QChar(0));
    EXPECT_EQ(png.zText(), QStringLiteral("Comment") + QChar(0) + QString(5000, u'z') + QChar(0));
    EXPECT_EQ(png.ModiTime(), QStringLiteral("07.03.2026 08:09:10"));
    EXPECT_DOUBLE_EQ(png.gama(), 0.45455);
    EXPECT_TRUE(png.HasBKGDChunk());
    EXPECT_EQ(png.BkgdColor(), qRgb(0x12, 0xAB, 0x00));   // 16-bit: the high bytes

    // A second file with the same decoder shows only its own chunks.
    png.DecodePNG(SmallPicture());
    EXPECT_TRUE(png.Text().isEmpty());
    EXPECT_TRUE(png.ModiTime().isEmpty());
    EXPECT_FALSE(png.HasBKGDChunk());
}

TEST(LoadPng, BackgroundColourOfEveryColourType)
{
    struct Case {
        int colorType, depth;
        QByteArray bkgd;
        QRgb colour;
    } cases[] = {
        {0, 2, sim::PngU16(2), qRgb(170, 170, 170)},
        {0, 8, sim::PngU16(77), qRgb(77, 77, 77)},
        {4, 16, sim::PngU16(0xFE01), qRgb(0xFE, 0xFE, 0xFE)},
        {3, 8, QByteArray(1, char(1)), 0},   // palette entry 1, filled in below
        {6, 8, sim::PngU16(1) + sim::PngU16(2) + sim::PngU16(3), qRgb(1, 2, 3)},
    };
    for (Case& c : cases) {
        sim::PngPicture pic = RandomPicture(c.colorType, c.depth, 3, 3, false, false, 4);
        pic.bkgd = c.bkgd;
        if (c.colorType == 3) c.colour = qRgb(pic.palette[1][0], pic.palette[1][1], pic.palette[1][2]);
        LoadPNG png;
        png.DecodePNG(sim::WritePng(pic));
        EXPECT_EQ(png.BkgdColor(), c.colour) << c.colorType;
    }
}

// The background colour reads the header's bit depth: a file whose header is missing or does not
// hold gives no colour (before, a depth of 0 divided by zero and one of 31 or more overflowed a
// shift), and the header's fields stay as a failed call left them.
TEST(LoadPng, ABackgroundChunkWithoutAUsableHeaderGivesNoColour)
{
    const QByteArray bkgd = PngChunk("bKGD", sim::PngU16(3) + sim::PngU16(3) + sim::PngU16(3));
    const QByteArray files[] = {
        sim::PngSignature + bkgd + PngChunk("IEND", {}),                                      // no header at all
        sim::PngSignature + bkgd + Header(4, 4, 0, 0) + PngChunk("IEND", {}),                 // depth 0
        sim::PngSignature + bkgd + Header(4, 4, 31, 2) + PngChunk("IEND", {}),                // depth 31
        sim::PngSignature + bkgd + Header(4, 4, 200, 0) + PngChunk("IEND", {}),               // depth 200
    };
    for (const QByteArray& file : files) {
        LoadPNG png;
        png.DecodePNG(file);
        EXPECT_NE(png.ErrorNumber(), 0);
        EXPECT_TRUE(png.HasBKGDChunk());
        EXPECT_EQ(png.BkgdColor(), QRgb(0));
        EXPECT_EQ(png.Bitdepht(), 0);
    }
}

// The zTXt text is capped for the whole file: a small file of many small streams that each
// inflate to the cap (over 100 MB in all) keeps one cap of text.
TEST(LoadPng, CompressedTextStopsAtOneCapForTheWholeFile)
{
    const QByteArray stream = qCompress(QByteArray(LoadPNG::MaxTextBytes, 'z'), 9).mid(4);   // zlib without Qt's length
    sim::PngPicture pic = RandomPicture(0, 8, 2, 2, false, false, 5);
    QByteArray file = sim::WritePng(pic);
    const QByteArray iend = PngChunk("IEND", {});
    file.chop(iend.size());
    for (int i = 0; i < 100; ++i)
        file += PngChunk("zTXt", QByteArray("Comment") + '\0' + '\0' + stream);
    file += iend;
    ASSERT_LT(file.size(), 200 * 1024);
    LoadPNG png;
    png.DecodePNG(file);
    EXPECT_EQ(png.ErrorNumber(), 0);
    EXPECT_LE(png.zText().size(), LoadPNG::MaxTextBytes + 100 * 9);   // the keywords and NULs besides
    EXPECT_GE(png.zText().size(), LoadPNG::MaxTextBytes);
}

TEST(LoadPng, TransparentPixelsAreComposedOverTheChosenBackground)
{
    // Truecolour with alpha: pixel 0 transparent, pixel 1 half, pixel 2 opaque.
    sim::PngPicture pic;
    pic.width = 3;
    pic.height = 1;
    pic.colorType = 6;
    pic.samples = {200, 100, 50, 0, 200, 100, 50, 128, 200, 100, 50, 255};
    pic.bkgd = sim::PngU16(0) + sim::PngU16(0) + sim::PngU16(255);
    const QByteArray withBkgd = sim::WritePng(pic);
    pic.bkgd.clear();
    const QByteArray plain = sim::WritePng(pic);

    LoadPNG png;
    png.DecodePNG(withBkgd);   // over the bKGD colour
    EXPECT_EQ(png.Picture().pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_EQ(png.Picture().pixel(1, 0), qRgb(100, 50, 152));
    EXPECT_EQ(png.OutputDepth(), 24);
    png.SetOwnBkgndColor(true, qRgb(255, 255, 255));   // the own colour wins over bKGD
    png.DecodePNG(withBkgd);
    EXPECT_EQ(png.Picture().pixel(0, 0), qRgb(255, 255, 255));
    png.SetOwnBkgndColor(false, 0);
    png.DecodePNG(plain);   // nothing to compose over: the alpha stays
    EXPECT_EQ(png.Picture().pixel(1, 0), qRgba(200, 100, 50, 128));
    EXPECT_EQ(png.OutputDepth(), 32);

    QImage back(5, 2, QImage::Format_RGB32);
    back.fill(qRgb(10, 20, 30));
    png.BackgroundPicture(back);
    png.SetToBkgrnd(true, 3, 1);   // onto the picture at 3,1: the last pixel falls outside
    QImage box;
    png.PicBox(&box);
    png.DecodePNG(plain);
    ASSERT_EQ(box.size(), QSize(5, 2));
    EXPECT_EQ(box.pixel(3, 1), qRgb(10, 20, 30));
    EXPECT_EQ(box.pixel(4, 1), qRgb(105, 60, 40));
    EXPECT_EQ(box.pixel(0, 0), qRgb(10, 20, 30));
}

TEST(LoadPng, OpenPngReadsFilesAndRaisesWhenItCannot)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("myimg.gif"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(SmallPicture());
    file.close();
    LoadPNG png;
    QImage box;
    png.PicBox(&box);
    png.OpenPNG(path);
    EXPECT_EQ(png.ErrorNumber(), 0);
    EXPECT_EQ(box.size(), QSize(6, 5));
    EXPECT_THROW(png.OpenPNG(dir.filePath(QStringLiteral("missing.png"))), PngFileError);
}

}  // namespace
