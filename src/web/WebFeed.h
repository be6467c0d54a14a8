#pragma once
#include <QByteArray>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

// What the web page serves, handed over from the program's thread to the server's: the
// newest state (the status report as JSON) and the last log lines, each line numbered. The
// server's threads read copies and wait here for news; nothing of the program is touched.
class WebFeed {
public:
    struct Line {
        quint64 seq = 0;
        qint64 ms = 0;        // when it was written (ms since the epoch)
        QString text;         // as the log window shows it, without the line break
    };

    explicit WebFeed(size_t keptLines = 500) : keptLines_(keptLines) {}

    // The newest state; `changed` tells the waiting event streams to send it (a state that
    // differs only in its clock is kept without waking them).
    void setState(const QByteArray& json, bool changed);
    void addLine(qint64 ms, const QString& text);

    QByteArray state(quint64* version = nullptr) const;
    // The lines after seq, the newest `most` of them, oldest first.
    std::vector<Line> linesAfter(quint64 seq, size_t most) const;
    quint64 lastSeq() const;

    // Waits until a line after seq or a state after version is there, the time is up, or the
    // feed closes. False once it is closed.
    bool waitForNews(quint64 afterSeq, quint64 afterVersion, std::chrono::milliseconds timeout) const;
    // Ends every wait (the server is stopping); reopen() for the next start.
    void closeFeed();
    void reopen();

private:
    const size_t keptLines_;
    mutable std::mutex mutex_;
    mutable std::condition_variable news_;
    QByteArray state_;
    quint64 stateVersion_ = 0;
    std::deque<Line> lines_;
    quint64 lastSeq_ = 0;
    bool closed_ = false;
};
