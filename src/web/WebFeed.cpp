/*
 * Hands the newest state and a bounded log from writers to waiting readers under one mutex. A
 * reader gives waitForNews() the last line number and state version it has seen, then fetches
 * copies.
 */
#include "web/WebFeed.h"

void WebFeed::setState(const QByteArray& json, bool changed)
{
    {
        std::lock_guard lock(mutex_);
        state_ = json;
        if (changed)
            ++stateVersion_;
    }
    if (changed)
        news_.notify_all();
}

void WebFeed::addLine(qint64 ms, const QString& text)
{
    {
        std::lock_guard lock(mutex_);
        lines_.push_back(Line{++lastSeq_, ms, text});
        while (lines_.size() > keptLines_)
            lines_.pop_front();
    }
    news_.notify_all();
}

QByteArray WebFeed::state(quint64* version) const
{
    std::lock_guard lock(mutex_);
    if (version)
        *version = stateVersion_;
    return state_;
}

std::vector<WebFeed::Line> WebFeed::linesAfter(quint64 seq, size_t most) const
{
    std::lock_guard lock(mutex_);
    std::vector<Line> out;
    for (auto it = lines_.rbegin(); it != lines_.rend() && it->seq > seq && out.size() < most; ++it)
        out.push_back(*it);
    return {out.rbegin(), out.rend()};
}

quint64 WebFeed::lastSeq() const
{
    std::lock_guard lock(mutex_);
    return lastSeq_;
}

bool WebFeed::waitForNews(quint64 afterSeq, quint64 afterVersion, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    // The condition is tested before sleeping, so news that arrived between two calls is not
    // missed. A timeout also returns true.
    news_.wait_for(lock, timeout, [&] { return closed_ || lastSeq_ > afterSeq || stateVersion_ > afterVersion; });
    return !closed_;
}

void WebFeed::closeFeed()
{
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    news_.notify_all();
}

void WebFeed::reopen()
{
    std::lock_guard lock(mutex_);
    closed_ = false;
}
