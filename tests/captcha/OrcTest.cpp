// The digit recognizer: its picture rules, its pattern tables, and the portal's captchas.
#include "captcha/LoadPNG.h"
#include "captcha/Orc.h"
#include "program/Settings.h"
#include "sim/Captcha.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>

namespace {

QImage Flat(int w, int h, int level)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(level, level, level));
    return image;
}

// The captcha picture as the gfan login decodes it.
QImage Decoded(const QByteArray& png)
{
    QImage box;
    LoadPNG decoder;
    decoder.PicBox(&box);
    decoder.SetOwnBkgndColor(false, 0);
    decoder.DecodePNG(png);
    EXPECT_EQ(decoder.ErrorNumber(), 0);
    return box;
}

TEST(OrcBitsRules, GreyThresholdAndBackground)
{
    QImage image = Flat(4, 3, 100);
    image.setPixel(0, 0, qRgb(255, 0, 0));   // 76.245 -> 76
    image.setPixel(1, 0, qRgb(0, 0, 255));   // 29.07 -> 29
    image.setPixel(2, 0, qRgb(10, 200, 30)); // 2.99 + 117.4 + 3.42 = 123.81 -> 124
    const OrcBits b = PrepareOrcBits(image);
    EXPECT_EQ(b.background, 100);   // 9 of 12 pixels
    // The rare levels (one pixel each) became the background before binarising.
    EXPECT_EQ(b.grey[0], 100);
    // round(0.75 x (9 x 100 + 76 + 29 + 124)) = 847, divided by (4 - 1) x (3 - 1) = 6: 141.
    EXPECT_EQ(b.threshold, 141);

    const OrcBits none = PrepareOrcBits(QImage(4, 2, QImage::Format_RGB32));
    EXPECT_EQ(none.width, 4);
    QImage halves = Flat(4, 2, 50);
    for (int x = 0; x < 4; ++x) halves.setPixel(x, 0, qRgb(60, 60, 60));
    EXPECT_EQ(PrepareOrcBits(halves).background, 0);   // exactly half is not more than half
}

// Only a pixel brighter than the threshold is a set bit: one exactly on it is not.
TEST(OrcBitsRules, APixelOnTheThresholdIsNotSet)
{
    // 7 x 8: 0.75 x 56 = 42 = (7 - 1) x (8 - 1), so a flat picture's threshold is its own level.
    const OrcBits b = PrepareOrcBits(Flat(7, 8, 120));
    ASSERT_EQ(b.threshold, 120);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 7; ++x)
            ASSERT_FALSE(b.bit(x, y)) << x << "," << y;
}

TEST(OrcBitsRules, LevelsOfTenPixelsOrFewerBecomeTheBackground)
{
    QImage image = Flat(10, 10, 200);
    for (int x = 0; x < 10; ++x) image.setPixel(x, 2, qRgb(30, 30, 30));   // ten: rare
    for (int x = 0; x < 10; ++x) image.setPixel(x, 6, qRgb(40, 40, 40));   // eleven: kept
    image.setPixel(0, 7, qRgb(40, 40, 40));
    const OrcBits b = PrepareOrcBits(image);
    EXPECT_EQ(b.grey[2 * 10 + 5], 200);
    EXPECT_EQ(b.grey[6 * 10 + 5], 40);
    EXPECT_TRUE(b.bit(5, 2));
    EXPECT_FALSE(b.bit(5, 6));
}

TEST(OrcBitsRules, SmoothingFlipsLonePixelsAndSpurs)
{
    // Bright background with dark shapes (11+ pixels each, so the noise step keeps them).
    QImage image = Flat(20, 12, 220);
    const QRgb dark = qRgb(20, 20, 20);
    image.setPixel(5, 5, dark);                               // alone: flips in the second pass
    for (int x = 10; x < 16; ++x)                             // a 2-row bar ...
        for (int y = 4; y < 6; ++y) image.setPixel(x, y, dark);
    image.setPixel(16, 3, dark);                              // ... with a spur touching one corner
    image.setPixel(0, 0, dark);                               // a corner pixel (3 neighbours)
    image.setPixel(19, 11, dark);
    image.setPixel(19, 10, dark);                             // and its edge neighbour (5 neighbours)
    const OrcBits b = PrepareOrcBits(image);
    EXPECT_TRUE(b.bit(5, 5));     // lone dark pixel gone
    EXPECT_TRUE(b.bit(16, 3));    // spur: all neighbours but one differ -> flipped
    EXPECT_TRUE(b.bit(0, 0));
    EXPECT_FALSE(b.bit(12, 4));   // the bar stays
    EXPECT_FALSE(b.bit(10, 5));
    // (19,11) has 3 neighbours, one dark: differing 2 = 3 - 1 -> flips; (19,10) has 5, one dark
    // -> differing 4 = 5 - 1 -> flips too.
    EXPECT_TRUE(b.bit(19, 11));
    EXPECT_TRUE(b.bit(19, 10));
}

class OrcTable : public ::testing::Test {
protected:
    // Cell 1 shows a 0, cell 2 a 1, cells 3 and 4 a 7, in the portal's font.
    void SetUp() override
    {
        sim::Rng rng(3);
        picture = Decoded(sim::DrawCaptcha(QStringLiteral("0177"), sim::CaptchaKind::Truecolour, false, rng));
        orc.SetPic(&picture);
        const auto entries = ParseOrcTable(sim::CaptchaPatternTable());
        ASSERT_EQ(entries.size(), 10u);
        for (const OrcEntry& e : entries) font[e.digit.unicode() - u'0'] = e.pattern;
    }
    QString entry(int digit, QChar as) const { return u';' + font[digit] + u',' + as; }

    TestProgram tp;
    Program& p = tp.p;
    QImage picture;
    Orc orc{p};
    QString font[10];
};

TEST_F(OrcTable, ExactPatternsOnlyAndTheFirstEntryWins)
{
    EXPECT_EQ(orc.GetOrc(), QString());   // an empty table recognises nothing
    WriteIniValue(p, OrcDeliveredSection, OrcKey, entry(7, u'7') + entry(0, u'8') + entry(0, u'0') + QStringLiteral(";junk,1"));
    EXPECT_EQ(orc.GetOrc(), QStringLiteral("877"));   // the first of two entries for one pattern; cell 2 unknown
    const auto cells = orc.CellPatterns();
    EXPECT_EQ(cells[0], font[0]);
    EXPECT_EQ(cells[1], font[1]);
}

TEST_F(OrcTable, LearnedPatternsTakePartInRecognition)
{
    WriteIniValue(p, OrcDeliveredSection, OrcKey, entry(0, u'0') + entry(7, u'7'));
    EXPECT_EQ(orc.GetOrc(), QStringLiteral("077"));
    EXPECT_TRUE(orc.SetTrue(QStringLiteral("0177")));
    EXPECT_EQ(ReadIniValue(p, OrcLearnedSection, OrcKey, QString()),
              entry(0, u'0') + entry(1, u'1') + entry(7, u'7'));   // the second 7 is there already
    EXPECT_EQ(orc.GetOrc(), QStringLiteral("0177"));
    // Learning the same text again changes nothing.
    orc.SetTrue(QStringLiteral("0177"));
    EXPECT_EQ(ParseOrcTable(ReadIniValue(p, OrcLearnedSection, OrcKey, QString())).size(), 3u);
}

TEST_F(OrcTable, OnlyFourConfirmedDigitsTeach)
{
    for (const char* text : {"017", "01777", "", "01a7", "０１７７"}) EXPECT_FALSE(orc.SetTrue(QString::fromUtf8(text))) << text;
    EXPECT_EQ(ReadIniValue(p, OrcLearnedSection, OrcKey, QStringLiteral("none")), QStringLiteral("none"));
}

TEST_F(OrcTable, LongTablesAreReadAndWrittenWhole)
{
    // 60 entries of 83 characters: far beyond the 2048 characters an old reader stopped at.
    QString learned;
    for (int i = 0; i < 60; ++i) learned += u';' + QString::number(i, 2).rightJustified(80, u'1') + QStringLiteral(",9");
    WriteIniValue(p, OrcLearnedSection, OrcKey, learned);
    orc.SetIniNumber(font[1] + QStringLiteral(",1"));
    tp.reload();
    Orc reloaded(tp.p);
    reloaded.SetPic(&picture);
    const QString table = ReadIniValue(tp.p, OrcLearnedSection, OrcKey, QString());
    EXPECT_EQ(table, learned + entry(1, u'1'));
    EXPECT_EQ(ParseOrcTable(table).size(), 61u);
    EXPECT_EQ(reloaded.GetOrc(), QStringLiteral("1"));
}

TEST(Orc, PicturesWithoutRoomForTheCellsFail)
{
    TestProgram tp;
    Orc orc(tp.p);
    for (const QSize size : {QSize(46, 20), QSize(50, 14), QSize(0, 0)}) {
        const QImage small = Flat(size.width(), size.height(), 200);
        orc.SetPic(&small);
        EXPECT_THROW(orc.GetOrc(), OrcError) << size.width() << "x" << size.height();
    }
    const QImage enough = Flat(47, 15, 200);
    orc.SetPic(&enough);
    EXPECT_EQ(orc.GetOrc(), QString());
}

TEST(Orc, ReadsEveryCaptchaThePortalDraws)
{
    TestProgram tp;
    WriteIniValue(tp.p, OrcDeliveredSection, OrcKey, sim::CaptchaPatternTable());
    sim::Rng rng(20260314);
    int read = 0, total = 0;
    for (int kind = 0; kind < sim::CaptchaKindCount; ++kind)
        for (bool interlaced : {false, true})
            for (int i = 0; i < 150; ++i) {
                const QString text = sim::RandomCaptchaText(rng);
                const QImage picture = Decoded(sim::DrawCaptcha(text, sim::CaptchaKind(kind), interlaced, rng));
                Orc orc(tp.p);
                orc.SetPic(&picture);
                const QString got = orc.GetOrc();
                ++total;
                if (got == text) ++read;
                else ADD_FAILURE() << "kind " << kind << (interlaced ? " interlaced" : "") << ": " << text.toStdString()
                                   << " read as " << got.toStdString();
            }
    std::printf("recognised %d of %d captchas\n", read, total);
    EXPECT_EQ(read, total);
}

}  // namespace
