#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// One request as it arrived on the wire.
struct RecordedRequest {
    QByteArray head;      // request line and header lines exactly as sent, without the blank line
    QByteArray body;
    QByteArray method;
    QByteArray target;    // path and query, as sent
    QList<QPair<QByteArray, QByteArray>> headers;   // in order, names in the case sent

    QByteArray path() const;                        // target without the query
    // First header of that name (case-insensitive), or a null array.
    QByteArray header(const QByteArray& name) const;
    QList<QByteArray> headerNames() const;
};

// What the server answers. Headers go out in the order given, after the status line; a
// Content-Length is added unless the reply names one itself.
struct Reply {
    int status = 200;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int delayMs = 0;       // wait before answering
    int dripMs = 0;        // send the body one byte at a time, this long apart
    bool never = false;    // keep the connection open and never answer
    bool drop = false;     // close the connection without answering

    Reply& header(const QByteArray& name, const QByteArray& value);

    static Reply Text(const QByteArray& body, int status = 200);
    static Reply Redirect(const QByteArray& location, int status = 302);
    static Reply Never();
    static Reply Drop();
};

// A loopback HTTP/1.1 server for wire-level tests: records every request byte for byte and
// answers from a script of rules. Keep-alive connections are served one request after
// another, like a real server. Unmatched requests get 404.
class RecordingServer {
public:
    using Rule = std::function<std::optional<Reply>(const RecordedRequest&)>;

    RecordingServer();
    ~RecordingServer();
    RecordingServer(const RecordingServer&) = delete;
    RecordingServer& operator=(const RecordingServer&) = delete;

    quint16 port() const { return port_; }
    QString url(const QString& path = QStringLiteral("/")) const;

    // Answers requests whose path is `path` (and whose body contains `bodyPart`, when given).
    // The rule serves `times` requests (-1: all). Rules added later are tried first.
    void on(const QByteArray& path, const Reply& reply, int times = -1, const QByteArray& bodyPart = {});
    // Any rule at all: return a reply to answer, nothing to let older rules decide.
    void addRule(Rule rule, int times = -1);
    void clearRules();

    std::vector<RecordedRequest> requests() const;
    RecordedRequest last() const;
    int requestCount() const;
    void clearRequests();
    int connectionCount() const;

    // A port on 127.0.0.1 where nothing listens (for "cannot connect" cases).
    static quint16 UnusedPort();

private:
    struct ScriptedRule {
        Rule rule;
        int remaining;
    };
    void acceptLoop();
    void serve(int fd);
    Reply answerFor(const RecordedRequest& request);
    bool sleepUnlessStopped(int ms);

    int listenFd_ = -1;
    quint16 port_ = 0;
    std::thread acceptThread_;
    std::vector<std::thread> connectionThreads_;
    std::vector<int> connectionFds_;
    std::vector<ScriptedRule> rules_;
    std::vector<RecordedRequest> requests_;
    bool stopping_ = false;
    mutable std::mutex mutex_;
    std::condition_variable stopSignal_;
};
