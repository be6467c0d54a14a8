#pragma once
#include <QString>
#include <stdexcept>

// Encrypts secrets (passwords, stored game links) before they reach the settings file. The key
// is 32 random bytes in an owner-only key file: $QUILLMOOR_KEY_FILE, else quillmoor/secret.key
// in the user's config folder. It is made when a secret is first sealed, never by a read.
namespace SecretBox {
inline constexpr char Prefix[] = "enc1:";

// The key file cannot be read or made; the message is one line naming the file.
struct KeyFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

QString KeyFilePath();
// True when there is no key file yet or it holds a usable key; else false with the reason. A key
// file that others may read or write is made its owner's only, and notice says so (or that it
// could not be).
bool CheckKeyFile(QString* error, QString* notice = nullptr);
// "enc1:" + base64(nonce + ciphertext); empty text stays empty. Makes the key file when there is
// none; throws KeyFileError when it cannot be read or made.
QString Seal(const QString& plain);
// Opens a sealed value. A value without the prefix is an old plain one and is returned as is.
// ok is false when a sealed value cannot be opened (no key file, another key, damaged text):
// the result is empty. Never throws.
QString Open(const QString& stored, bool* ok = nullptr);
bool IsSealed(const QString& stored);
}
