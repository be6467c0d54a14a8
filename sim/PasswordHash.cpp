/*
 * Turns a password into one string carrying scheme, iteration count, salt and digest, and checks a
 * password by deriving again with the count and salt read back from that string. Strings made
 * under another count therefore still verify. A separate function builds the MD5 form used towards
 * the 91 account service.
 */
#include "sim/PasswordHash.h"

#include "sim/Rng.h"

#include <QMessageAuthenticationCode>
#include <QStringList>

namespace sim {

namespace {

constexpr int kIterations = 4096;

// A single output block is enough: it yields the 32 bytes of one SHA-256 HMAC, so the block index
// is fixed at 1.
QByteArray Pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations)
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    mac.addData(salt + QByteArray("\x00\x00\x00\x01", 4));
    QByteArray u = mac.result();
    QByteArray out = u;
    for (int i = 1; i < iterations; ++i) {
        // Resetting drops the message but keeps the password as key.
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (qsizetype k = 0; k < out.size(); ++k)
            out[k] = char(out[k] ^ u[k]);
    }
    return out;
}

// Differences are gathered over the whole length, so the time taken does not tell where the first
// one lies.
bool SameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace

QString HashPassword(const QString& password, Rng& rng)
{
    const QByteArray salt = QByteArray::fromHex(rng.hex(16).toLatin1());
    const QByteArray digest = Pbkdf2Sha256(password.toUtf8(), salt, kIterations);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(digest.toHex()));
}

bool VerifyPassword(const QString& stored, const QString& password)
{
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != u"pbkdf2-sha256") return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // A count of 1 is valid: the loop is then skipped and the first HMAC is the digest.
    if (!ok || iterations < 1) return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray digest = QByteArray::fromHex(parts[3].toLatin1());
    return SameBytes(Pbkdf2Sha256(password.toUtf8(), salt, iterations), digest);
}

QString NineOneDigest(const QString& password, const QString& saltHex)
{
    QByteArray bytes;
    // The high byte is dropped: U+4E09 contributes 0x09.
    for (const QChar c : password)
        bytes.append(char(c.unicode() & 0xFF));
    bytes += QByteArray::fromHex(saltHex.toLatin1());
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

}  // namespace sim
