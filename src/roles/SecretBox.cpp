/*
 * Seals text into a printable form with libsodium's secret-key box and opens it again. Seal and
 * Open both get their key from LoadOrCreateKey, which also starts libsodium and therefore runs
 * before their other library calls. The nonce is stored in front of the ciphertext, so opening
 * needs just the stored text and the same key file.
 */
#include "roles/SecretBox.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <sodium.h>
#include <stdexcept>

namespace SecretBox {
namespace {
QByteArray LoadOrCreateKey()
{
    static QByteArray cachedKey;
    static QString cachedPath;
    const QString path = KeyFilePath();
    // The cached key counts only for the path it came from; when the path changes, the key is
    // loaded again.
    if (!cachedKey.isEmpty() && cachedPath == path)
        return cachedKey;
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot start");
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("cannot read the key file " + path.toStdString());
        QByteArray key = file.readAll();
        // libsodium reads a fixed number of key bytes whatever the array holds, so a file of
        // another length must be stopped here.
        if (key.size() != crypto_secretbox_KEYBYTES)
            throw std::runtime_error("the key file " + path.toStdString() + " is damaged");
        cachedKey = key;
    } else {
        QByteArray key(crypto_secretbox_KEYBYTES, Qt::Uninitialized);
        randombytes_buf(key.data(), static_cast<size_t>(key.size()));
        QDir().mkpath(QFileInfo(path).absolutePath());
        // QSaveFile puts the file in place only on commit, so a failed write leaves no partial key
        // under the final name.
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot create the key file " + path.toStdString());
        // Set before the key bytes are written, not after.
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        out.write(key);
        if (!out.commit())
            throw std::runtime_error("cannot write the key file " + path.toStdString());
        // Cached only once the commit has succeeded, so nothing is sealed with a key that never
        // reached the disk.
        cachedKey = key;
    }
    cachedPath = path;
    return cachedKey;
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

bool IsSealed(const QString& stored) { return stored.startsWith(QLatin1String(Prefix)); }

QString Seal(const QString& plain)
{
    if (plain.isEmpty())
        return {};
    const QByteArray key = LoadOrCreateKey();
    const QByteArray message = plain.toUtf8();
    // Nonce, authentication tag and message in one buffer: 24 + 16 + 3 = 43 bytes for "abc".
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    // A new nonce for each call, because reusing one under the same key breaks the cipher. Sealing
    // the same text twice therefore gives different results.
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
    // sizeof counts the closing zero as well, so 6 - 1 = 5 characters of prefix are skipped.
    const QByteArray box = QByteArray::fromBase64(stored.mid(int(sizeof(Prefix)) - 1).toLatin1());
    // This can throw as in Seal; ok reports a box that does not open, not an unusable key file.
    const QByteArray key = LoadOrCreateKey();
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Must come before the subtraction below, which would otherwise give a negative message size.
    if (box.size() < overhead) {
        if (ok)
            *ok = false;
        return {};
    }
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    QByteArray message(box.size() - overhead, Qt::Uninitialized);
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(box.size() - crypto_secretbox_NONCEBYTES),
                                   nonce, reinterpret_cast<const unsigned char*>(key.constData())) != 0) {
        if (ok)
            *ok = false;
        return {};
    }
    return QString::fromUtf8(message);
}
}
