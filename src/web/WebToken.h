#pragma once
#include <QString>

// The access token of the web page of play: made at first use, kept in the data folder
// readable by its owner only, and told to the user once. Deleting the file makes a new one at
// the next start.
QString WebTokenPath(const QString& dataDir);

struct WebTokenFile {
    QString token;
    bool made = false;   // made just now: the caller tells it to the user, once
    QString error;       // the file is there but cannot be used; nothing was written
};
WebTokenFile LoadOrMakeWebToken(const QString& dataDir);

// The token as typed: blanks, dashes and letter case do not matter.
QString NormalizedWebToken(const QString& typed);
// The token as shown to the user: groups of four letters and digits.
QString GroupedWebToken(const QString& token);

// Fresh random text for session ids and CSRF tokens (base64url, 256 bits).
QString RandomWebSecret();
// Whether two secrets are equal, in a time that does not tell how much of them matched.
bool SameWebSecret(const QString& a, const QString& b);
