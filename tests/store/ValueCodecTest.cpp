/*
 * Pins down the text form of stored values: its length and alphabet, lossless round trips, and how
 * decoding reports bad input.
 */
#include "store/ValueCodec.h"

#include <gtest/gtest.h>

TEST(ValueCodec, EncodesTwoCharactersPerCodePageByte)
{
    EXPECT_EQ(EncodeIniText(QString()), QString());
    EXPECT_EQ(EncodeIniText(QStringLiteral("A")).size(), 2);
    // This character takes two bytes in the code page, so 2 x 2 = 4 characters.
    EXPECT_EQ(EncodeIniText(QStringLiteral("中")).size(), 4);
    const QString alphabet = QString::fromLatin1(IniAlphabet);
    for (const QChar c : EncodeIniText(QStringLiteral("中文 abc,%2C;")))
        EXPECT_TRUE(alphabet.contains(c));
}

TEST(ValueCodec, RoundTripsAnyText)
{
    for (const QString& text : {QStringLiteral("1111111111"), QStringLiteral(",礼金宝箱,成就礼包,"),
                               QStringLiteral("50;回生丹,小回生丹"), QStringLiteral("http://127.0.0.1:8080/s1/sanguo/index.jsp?a=1&b=张"),
                               QStringLiteral("𠀀 outside the BMP")}) {
        // Starts as the opposite of the expected result, so the check below passes only if the
        // decoder sets it.
        bool ok = false;
        EXPECT_EQ(DecodeIniText(EncodeIniText(text), &ok), text);
        EXPECT_TRUE(ok);
    }
}

TEST(ValueCodec, UndecodableTextReadsAsEmpty)
{
    for (const QString& bad : {QStringLiteral("zz"), QStringLiteral("Q"), QStringLiteral("Q7m")}) {
        bool ok = true;
        EXPECT_EQ(DecodeIniText(bad, &ok), QString());
        EXPECT_FALSE(ok) << bad.toStdString();
    }
}

TEST(ValueCodec, DropsNulCharacters)
{
    // 0x00 0x41 -> "A"
    const QString a = EncodeIniText(QStringLiteral("A"));
    // The leading pair QQ is the zero byte; it vanishes without ending the text early.
    EXPECT_EQ(DecodeIniText(QStringLiteral("QQ") + a), QStringLiteral("A"));
}
