#include "ground/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
// ASCII is the same in the code page: most texts (settings values, keys, requests) need no
// converter at all.
bool IsAscii(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

bool IsAscii(const QByteArray& bytes)
{
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}
}

QByteArray ToCodePage(const QString& text)
{
    if (IsAscii(text))
        return text.toLatin1();
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

QString FromCodePage(const QByteArray& bytes)
{
    if (IsAscii(bytes))
        return QString::fromLatin1(bytes);
    QStringDecoder decoder("GB18030");
    return decoder.decode(bytes);
}

int CodePageWidth(const QString& text)
{
    // GB18030 writes ASCII in one byte and every BMP Chinese character in two; characters
    // outside GBK take four, which is what the encoder reports.
    return static_cast<int>(ToCodePage(text).size());
}

QString DecodeByCharset(const QByteArray& bytes, const QString& charset)
{
    const QString label = charset.trimmed().toLower();
    if (label.startsWith(QLatin1String("gb")) || label == QLatin1String("cp936"))
        return FromCodePage(bytes);
    if (label.isEmpty() || label == QLatin1String("utf-8") || label == QLatin1String("utf8"))
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(label.toLatin1().constData());
    if (!decoder.isValid())
        return {};   // a charset we cannot read gives no text rather than a wrong one
    return decoder.decode(bytes);
}

namespace {
struct Bom {
    TextFileEncoding encoding;
    QByteArray bytes;
    QStringConverter::Encoding converter;
};
const Bom Boms[] = {
    {TextFileEncoding::Utf8, QByteArrayLiteral("\xEF\xBB\xBF"), QStringConverter::Utf8},
    {TextFileEncoding::Utf16LE, QByteArrayLiteral("\xFF\xFE"), QStringConverter::Utf16LE},
    {TextFileEncoding::Utf16BE, QByteArrayLiteral("\xFE\xFF"), QStringConverter::Utf16BE},
};
}

TextFileEncoding EncodingOfTextFile(const QByteArray& head)
{
    for (const Bom& bom : Boms)
        if (head.startsWith(bom.bytes))
            return bom.encoding;
    return TextFileEncoding::CodePage;
}

QString DecodeTextFile(const QByteArray& bytes)
{
    for (const Bom& bom : Boms)
        if (bytes.startsWith(bom.bytes)) {
            QStringDecoder decoder(bom.converter);
            return decoder.decode(QByteArrayView(bytes).sliced(bom.bytes.size()));
        }
    return FromCodePage(bytes);
}

QByteArray EncodeForTextFile(const QString& text, TextFileEncoding encoding)
{
    for (const Bom& bom : Boms)
        if (bom.encoding == encoding) {
            QStringEncoder encoder(bom.converter);
            return encoder.encode(text);
        }
    return ToCodePage(text);
}
