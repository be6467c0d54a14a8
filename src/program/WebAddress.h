#pragma once
#include <QString>

#include <optional>

// The setting of "UserInfo" ("其他设置") that names the address; empty: no web page.
inline const QString WebAddressKey = QStringLiteral("WebAddress");

// Where the web page of play listens: a host (an address, "localhost" or a name) and a port
// (0: any free one).
struct WebAddress {
    QString host;        // as given, without brackets ("::1")
    quint16 port = 0;

    bool loopback() const;
    // Listening on every address of the machine ("0.0.0.0", "::").
    bool wildcard() const;
    // host:port as a URL writes it ("[::1]:8480").
    QString authority(quint16 actualPort) const;
};

// "127.0.0.1:8480", "localhost:8480", "[::1]:8480", "0.0.0.0:8480". Nothing, with a reason
// for the user, when the text is not such an address.
std::optional<WebAddress> ParseWebAddress(const QString& text, QString* problem = nullptr);
// The reason a typed address cannot be used; empty for a usable one and for an empty text
// (no web page).
QString WebAddressProblem(const QString& text);
