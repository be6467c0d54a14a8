#pragma once
// Portal passwords are kept as salted PBKDF2-HMAC-SHA256 digests, never in clear (the state
// file is a file on disk like any other).
#include <QString>

namespace sim {

class Rng;

// "pbkdf2-sha256$<iterations>$<salt hex>$<digest hex>"
QString HashPassword(const QString& password, Rng& rng);
bool VerifyPassword(const QString& stored, const QString& password);

}  // namespace sim
