/*
 * Seals texts with libsodium's secretbox under one key kept in a file, and opens them again. Seal
 * gets the key from ReadKey and falls back to MakeKey when there is no key file; Open uses ReadKey
 * alone, so opening never creates a key. Both functions share a cache for the whole process,
 * filled by whichever of ReadKey and MakeKey last got a key. StartSodium has to run before random
 * bytes are drawn or a box is made. KeyFileError leaves Seal as an exception, while Open and
 * CheckKeyFile turn it into their results.
 */
#include "store/SecretBox.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <optional>
#include <sodium.h>

namespace SecretBox {
namespace {
// The path is kept beside the key so that a different key file path misses the cache. An empty key
// means nothing is cached yet.
struct CachedKey {
    QString path;
    QByteArray key;
};
CachedKey& Cache()
{
    static CachedKey cache;
    return cache;
}

QString Native(const QString& path) { return QDir::toNativeSeparators(path); }

// The key in the key file; nullopt when there is no key file. Throws KeyFileError when it is
// there but unusable.
std::optional<QByteArray> ReadKey(const QString& path)
{
    // A hit does not touch the disk: a key file replaced during the run goes unnoticed while the
    // path stays the same.
    if (Cache().path == path && !Cache().key.isEmpty())
        return Cache().key;
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one. The link test keeps that case from
    // passing as "no key file", which would let Seal make a new key; the open below fails and
    // throws instead.
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    if (info.isDir())
        throw KeyFileError("the key file " + Native(path).toStdString() + " is a folder");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KeyFileError("cannot read the key file " + Native(path).toStdString() + ": "
                           + file.errorString().toStdString());
    // One byte more than a key is asked for, so a longer file gives 33 bytes and fails the size
    // check. Reading exactly 32 would accept the start of any longer file.
    const QByteArray key = file.read(crypto_secretbox_KEYBYTES + 1);
    if (key.size() != crypto_secretbox_KEYBYTES)
        throw KeyFileError("the key file " + Native(path).toStdString() + " is damaged ("
                           + (key.isEmpty() ? std::string("empty") : std::to_string(info.size()) + " bytes")
                           + "; a key has " + std::to_string(crypto_secretbox_KEYBYTES) + " bytes)");
    Cache() = {path, key};
    return key;
}

// Call this only after StartSodium and after ReadKey has returned nullopt: replacing a key in use
// makes every value sealed under it unopenable. QSaveFile writes to a temporary file and renames
// it in commit(), so a failed write leaves no partial key behind.
QByteArray MakeKey(const QString& path)
{
    QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
    randombytes_buf(key.data(), static_cast<size_t>(key.size()));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        throw KeyFileError("cannot make the key file " + Native(path).toStdString());
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(key);
    // A failed write above also surfaces here, since commit() returns false after a write error.
    // The key is cached only once it is on disk.
    if (!out.commit())
        throw KeyFileError("cannot write the key file " + Native(path).toStdString());
    Cache() = {path, key};
    return key;
}

// Anyone who can read the key can open every stored password: a key file others may read or
// write (copied over with its permissions, say) is made the owner's only. What was done, or
// empty when nothing needed doing.
QString TightenKeyFile(const QString& path)
{
#ifdef Q_OS_UNIX
    constexpr auto Others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Mode 0644 has group and other read bits and is narrowed to 0600; 0600 or 0400 matches
    // nothing and stays as it is.
    if (!(QFile::permissions(path) & Others))
        return {};
    if (QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return QStringLiteral("the key file %1 could be read by others; it is now readable by its owner only").arg(Native(path));
    return QStringLiteral("the key file %1 can be read by others and its permissions cannot be changed: "
                          "anyone who reads it can open the stored passwords (chmod 600 it)")
        .arg(Native(path));
#else
    (void)path;
    return {};
#endif
}

void StartSodium()
{
    // sodium_init returns 1 when the library is already running, so calling it for each Seal and
    // Open does no harm.
    if (sodium_init() < 0)
        throw KeyFileError("libsodium cannot start");
}
}

QString KeyFilePath()
{
    const QByteArray env = qgetenv("QUILLMOOR_KEY_FILE");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/quillmoor/secret.key");
}

bool CheckKeyFile(QString* error, QString* notice)
{
    try {
        const QString path = KeyFilePath();
        // With no key file, notice is left untouched; with a usable one it is overwritten, with
        // empty text if nothing was done. A failed tightening still counts as success here.
        if (ReadKey(path)) {
            const QString tightened = TightenKeyFile(path);
            if (notice)
                *notice = tightened;
        }
        return true;
    } catch (const KeyFileError& e) {
        if (error)
            *error = QString::fromStdString(e.what());
        return false;
    }
}

bool IsSealed(const QString& stored) { return stored.startsWith(QLatin1String(Prefix)); }

QString Seal(const QString& plain)
{
    if (plain.isEmpty())
        return {};
    StartSodium();
    const QString path = KeyFilePath();
    // A damaged key file throws here, so MakeKey never overwrites it.
    const std::optional<QByteArray> existing = ReadKey(path);
    const QByteArray key = existing ? *existing : MakeKey(path);
    const QByteArray message = plain.toUtf8();
    // Layout: 24 bytes of nonce, 16 of authentication tag, then the ciphertext, as long as the
    // message. Five bytes of text make a box of 45, which is 60 base64 characters after the
    // prefix.
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    // Each call needs a fresh nonce: repeating one under the same key would break the encryption.
    // It is stored in front because Open needs it.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          static_cast<unsigned long long>(message.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key.constData()));
    return QLatin1String(Prefix) + QString::fromLatin1(box.toBase64());
}

QString Open(const QString& stored, bool* ok)
{
    if (ok)
        *ok = true;
    if (!IsSealed(stored))
        return stored;
    // From here on the value counts as failed until decryption succeeds, so the early returns need
    // not set ok.
    if (ok)
        *ok = false;
    std::optional<QByteArray> key;
    try {
        StartSodium();
        key = ReadKey(KeyFilePath());
    } catch (const KeyFileError&) {
        return {};
    }
    // sizeof(Prefix) includes the terminating null, hence the minus one: 5 characters are skipped.
    const QByteArray box = QByteArray::fromBase64(stored.mid(int(sizeof(Prefix)) - 1).toLatin1());
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // A box of exactly the overhead is a valid empty message; a shorter one would give a negative
    // message size below.
    if (!key || box.size() < overhead)
        return {};
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    QByteArray message(box.size() - overhead, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(box.size() - crypto_secretbox_NONCEBYTES),
                                   nonce, reinterpret_cast<const unsigned char*>(key->constData())) != 0)
        return {};
    if (ok)
        *ok = true;
    return QString::fromUtf8(message);
}
}
