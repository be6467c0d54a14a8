/*
 * Makes, stores and compares the secrets behind the web page. LoadOrMakeWebToken() reads the token
 * from the data directory or, when there is no file, creates one from RandomBytes() and Base32().
 * NormalizedWebToken() drops the hyphens that GroupedWebToken() puts in.
 */
#include "web/WebToken.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <sodium.h>

namespace {
// 160 random bits in base32 (lower case, no padding): 32 letters and digits that are easy to
// type on a phone, in groups of four.
constexpr int TokenBytes = 20;
// 20 bytes are 160 bits, and 160 / 5 gives 32 characters. It has to change along with TokenBytes,
// or WellFormed() would refuse a new token at the next load.
constexpr int TokenChars = 32;
const char Alphabet[] = "abcdefghijklmnopqrstuvwxyz234567";

QByteArray RandomBytes(int count)
{
    // sodium_init() returns 1 when it has run before, so only a negative value is a failure.
    if (sodium_init() < 0)
        qFatal("libsodium cannot start");
    QByteArray bytes(count, Qt::Uninitialized);
    randombytes_buf(bytes.data(), static_cast<size_t>(bytes.size()));
    return bytes;
}

// Bits enter the buffer from the right and leave five at a time from the top; the mask hides those
// already used. The bytes FF 00 give 31, 28, 0 and one padded bit, which is "74aa".
QString Base32(const QByteArray& bytes)
{
    QString out;
    quint32 buffer = 0;
    int bits = 0;
    for (const char c : bytes) {
        buffer = (buffer << 8) | static_cast<quint8>(c);
        bits += 8;
        while (bits >= 5) {
            out += QLatin1Char(Alphabet[(buffer >> (bits - 5)) & 31]);
            bits -= 5;
        }
    }
    if (bits > 0)
        out += QLatin1Char(Alphabet[(buffer << (5 - bits)) & 31]);
    return out;
}

bool WellFormed(const QString& token)
{
    if (token.size() != TokenChars)
        return false;
    return std::all_of(token.begin(), token.end(), [](QChar c) { return QLatin1String(Alphabet).contains(c); });
}

const auto OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

QString WebTokenPath(const QString& dataDir) { return QDir(dataDir).filePath(QStringLiteral("web-token")); }

WebTokenFile LoadOrMakeWebToken(const QString& dataDir)
{
    const QString path = WebTokenPath(dataDir);
    QFile file(path);
    if (file.exists()) {
        // An existing file is not overwritten: an unreadable or malformed one gives an error and
        // stays as it is.
        if (!file.open(QIODevice::ReadOnly))
            return {{}, false, QStringLiteral("无法读取网页访问令牌文件 %1").arg(QDir::toNativeSeparators(path))};
        const QString token = NormalizedWebToken(QString::fromLatin1(file.readAll()));
        if (!WellFormed(token))
            return {{}, false,
                    QStringLiteral("网页访问令牌文件 %1 已损坏：删除它，下次启动时会生成新的令牌").arg(QDir::toNativeSeparators(path))};
        file.setPermissions(OwnerOnly);
        return {token, false, {}};
    }
    QDir().mkpath(dataDir);
    const QString token = Base32(RandomBytes(TokenBytes));
    QSaveFile out(path);
    // The permissions are set before the token is written. QSaveFile puts the file in place only
    // at commit(), so a failed write leaves no partial token behind.
    if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(OwnerOnly) || out.write(token.toLatin1() + '\n') < 0
        || !out.commit())
        return {{}, false, QStringLiteral("无法写入网页访问令牌文件 %1").arg(QDir::toNativeSeparators(path))};
    return {token, true, {}};
}

QString NormalizedWebToken(const QString& typed)
{
    QString token;
    for (const QChar c : typed)
        if (c != u'-' && !c.isSpace())
            token += c.toLower();
    return token;
}

QString GroupedWebToken(const QString& token)
{
    QStringList groups;
    for (qsizetype at = 0; at < token.size(); at += 4)
        groups << token.mid(at, 4);
    return groups.join(u'-');
}

QString RandomWebSecret()
{
    // 32 bytes become 43 characters without padding, and the URL alphabet has no character that
    // would break up a cookie.
    return QString::fromLatin1(RandomBytes(32).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool SameWebSecret(const QString& a, const QString& b)
{
    // Hashing first gives both sides the same length, so the comparison's time says nothing.
    const QByteArray ha = QCryptographicHash::hash(a.toUtf8(), QCryptographicHash::Sha256);
    const QByteArray hb = QCryptographicHash::hash(b.toUtf8(), QCryptographicHash::Sha256);
    return sodium_memcmp(ha.constData(), hb.constData(), static_cast<size_t>(ha.size())) == 0;
}
