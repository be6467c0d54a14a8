// A seeded random-mutation run over valid pictures: whatever the damage, the decoder ends with
// an error number or a picture of the header's size, never a crash. (Where clang is installed
// the libFuzzer target in tests/fuzz goes much further.)
#include "PngCorpus.h"

#include "captcha/LoadPNG.h"
#include "sim/Rng.h"

#include <gtest/gtest.h>

namespace {

void Mutate(QByteArray& file, sim::Rng& rng)
{
    if (file.isEmpty()) return;
    const auto at = [&] { return qsizetype(rng.next() % quint64(file.size())); };
    switch (rng.next() % 7) {
    case 0: {
        const qsizetype p = at();
        file[p] = char(file[p] ^ (1 << (rng.next() % 8)));
        break;
    }
    case 1: file[at()] = char(rng.next()); break;
    case 2: file.truncate(at()); break;
    case 3: {   // a chunk length or header field set to an extreme
        static const quint32 extremes[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 16 * 1024 * 1024, 4097};
        const qsizetype p = at();
        if (p + 4 <= file.size()) file.replace(p, 4, sim::PngU32(extremes[rng.next() % 7]));
        break;
    }
    case 4: file.insert(at(), file.mid(at(), qsizetype(rng.next() % 64))); break;
    case 5: file.remove(at(), qsizetype(rng.next() % 16)); break;
    default: {   // the IHDR fields: size, depth, colour type, methods
        const qsizetype p = 16 + qsizetype(rng.next() % 13);
        if (p < file.size()) file[p] = char(rng.next() % 4 == 0 ? rng.next() : rng.next() % 17);
    }
    }
}

TEST(PngMutation, DamagedPicturesEndInAnErrorOrAWholePicture)
{
    std::vector<QByteArray> seeds;
    for (const CorpusPicture& c : DecoderCorpus())
        if (c.file.size() < 4000) seeds.push_back(c.file);
    sim::Rng rng(20260311);
    int decoded = 0, refused = 0;
    for (int i = 0; i < 40000; ++i) {
        QByteArray file = seeds[rng.next() % seeds.size()];
        const int mutations = 1 + int(rng.next() % 4);
        for (int m = 0; m < mutations; ++m) Mutate(file, rng);
        LoadPNG png;
        png.SetTrans(i % 2);
        png.SetAlpha(i % 3);
        if (i % 5 == 0) png.SetOwnBkgndColor(true, qRgb(9, 9, 9));
        QImage box;
        png.PicBox(&box);
        png.DecodePNG(file);
        const int error = png.ErrorNumber();
        ASSERT_TRUE(error == 0 || error == 1 || (error >= 3 && error <= 7)) << "iteration " << i << " error " << error;
        if (error == 0) {
            ++decoded;
            ASSERT_EQ(box.size(), QSize(png.Width(), png.Height())) << "iteration " << i;
        } else {
            ++refused;
        }
    }
    // Both outcomes occur, so the run covers the decoding paths and the error paths.
    EXPECT_GT(decoded, 1000);
    EXPECT_GT(refused, 1000);
}

}  // namespace
