#pragma once
// Portal passwords are kept as salted PBKDF2-HMAC-SHA256 digests, never in clear (the state
// file is a file on disk like any other).
#include <QString>

namespace sim {

class Rng;

// "pbkdf2-sha256$<iterations>$<salt hex>$<digest hex>"
QString HashPassword(const QString& password, Rng& rng);
bool VerifyPassword(const QString& stored, const QString& password);

// What the 91 account service receives instead of a password: the lower-case hex MD5 of the
// password's characters (low eight bits each) followed by the salt bytes.
QString NineOneDigest(const QString& password, const QString& saltHex);

}  // namespace sim
