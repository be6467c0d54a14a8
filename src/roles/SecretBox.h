#pragma once
#include <QString>

// Encrypts secrets (passwords) before they reach the settings file. The key is 32 random bytes
// in an owner-only key file: $QUILLMOOR_KEY_FILE, else quillmoor/secret.key in the user's
// config folder. It is created on first use.
namespace SecretBox {
inline constexpr char Prefix[] = "enc1:";

QString KeyFilePath();
// "enc1:" + base64(nonce + ciphertext); empty text stays empty. Throws std::runtime_error when
// the key file cannot be read or created.
QString Seal(const QString& plain);
// Opens a sealed value. A value without the prefix is an old plain one and is returned as is.
// ok is false when a sealed value cannot be opened (other key, damaged text): the result is empty.
QString Open(const QString& stored, bool* ok = nullptr);
bool IsSealed(const QString& stored);
}
