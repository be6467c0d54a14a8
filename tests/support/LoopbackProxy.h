#pragma once
// A tiny proxy on 127.0.0.1 for tests of the per-role proxy: HTTP (absolute-form requests,
// one per connection) or SOCKS5 (RFC 1928, with the user/password method of RFC 1929). It
// checks the credentials, records what it was asked for, and connects every host name it
// is given to `target` (so a test host name that does not resolve works only through it).
#include <QByteArray>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class LoopbackProxy {
public:
    enum class Kind { Http, Socks5 };
    LoopbackProxy(Kind kind, QByteArray user, QByteArray password, quint16 targetPort);
    ~LoopbackProxy();
    LoopbackProxy(const LoopbackProxy&) = delete;
    LoopbackProxy& operator=(const LoopbackProxy&) = delete;

    quint16 port() const { return port_; }
    // "http://127.0.0.1:P" or "socks5h://127.0.0.1:P".
    QString url() const;
    // HTTP: "METHOD absolute-url" of every request; SOCKS5: "CONNECT host:port" per connection.
    QStringList requests() const;
    // Connections refused for missing or wrong credentials.
    int refused() const { return refused_; }

private:
    void acceptLoop();
    void serve(int client);
    bool serveHttp(int client, int& upstream);
    bool serveSocks(int client, int& upstream);
    int connectTarget() const;
    void note(const QString& request);

    Kind kind_;
    QByteArray user_;
    QByteArray password_;
    quint16 targetPort_;
    int listenFd_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> refused_{0};
    mutable std::mutex mutex_;
    QStringList requests_;
    std::vector<int> fds_;
    std::vector<std::thread> threads_;
    std::thread acceptThread_;
};
