#include "net/UrlEncoding.h"

#include <algorithm>

namespace {
void AppendEscaped(QString& out, const QByteArray& bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    for (const char c : bytes) {
        // char may be signed; without the cast a byte of 128 or more could give a negative index
        // into hex.
        const auto b = static_cast<unsigned char>(c);
        out += QLatin1Char('%');
        out += QLatin1Char(hex[b >> 4]);
        out += QLatin1Char(hex[b & 15]);
    }
}
}

QString EncodeNonAscii(const QString& text)
{
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 128; }))
        return text;   // the usual game request: nothing to encode
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i].unicode() < 128) {
            out += text[i++];
            continue;
        }
        // A run of non-ASCII characters is encoded at once, so a surrogate pair becomes the
        // four UTF-8 bytes of its character.
        const qsizetype from = i;
        while (i < text.size() && text[i].unicode() >= 128)
            ++i;
        AppendEscaped(out, QStringView(text).mid(from, i - from).toUtf8());
    }
    return out;
}

QString EncodeQueryValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    // Works on UTF-8 bytes; those of a non-ASCII character match no plain range, so each is
    // escaped.
    for (const char c : value.toUtf8()) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
            || c == '_' || c == '.' || c == '~';
        if (plain)
            out += QLatin1Char(c);
        else
            AppendEscaped(out, QByteArray(1, c));
    }
    return out;
}
