#pragma once
#include <QString>

// The proxy a client sends every request through: "scheme://host:port" with scheme http,
// https, socks5 or socks5h (the proxy resolves the names), and its user and password.
// An empty url means no proxy of the program's own.
struct HttpProxy {
    QString url;
    QString user;
    QString password;

    bool isSet() const { return !url.isEmpty(); }
    bool operator==(const HttpProxy&) const = default;
};

// Why a proxy URL cannot be used, in one line; empty when it is fine. A password inside the
// URL is refused: it belongs in the sealed ProxyPwd setting.
QString ProxyUrlProblem(const QString& url);
