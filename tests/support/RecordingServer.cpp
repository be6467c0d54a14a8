/*
 * Runs a small threaded HTTP/1.1 server on loopback that records requests and answers them from
 * scripted rules. One accept thread starts a thread for each connection, and that thread loops:
 * read a request, ask the rules for a reply, write it out. Rules, recorded requests, the
 * connection lists and the stop flag are shared under one mutex, which is not held while a
 * connection receives, sends or sleeps. The destructor sets the flag and wakes the blocked threads
 * before it joins them.
 */
#include "support/RecordingServer.h"

#include "support/LoopbackSockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace {
QByteArray ReasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Splits a head into request line fields and headers, keeping order and case.
void ParseHead(RecordedRequest& r)
{
    const QList<QByteArray> lines = r.head.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (line.endsWith('\r'))
            line.chop(1);
        // For "GET /a?b=1 HTTP/1.1" the method is "GET" and the target "/a?b=1". value() gives an
        // empty array for a missing part, so a short line does not index out of range.
        if (i == 0) {
            const QList<QByteArray> parts = line.split(' ');
            r.method = parts.value(0);
            r.target = parts.value(1);
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        // Splits at the first colon only: "Host: a:80" becomes "Host" and "a:80". Lines without a
        // colon, or starting with one, are left out of headers but stay in head.
        if (colon > 0)
            r.headers.append({line.left(colon), line.mid(colon + 1).trimmed()});
    }
}
}

QByteArray RecordedRequest::path() const
{
    const qsizetype q = target.indexOf('?');
    return q < 0 ? target : target.left(q);
}

QByteArray RecordedRequest::header(const QByteArray& name) const
{
    for (const auto& [n, v] : headers)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

QList<QByteArray> RecordedRequest::headerNames() const
{
    QList<QByteArray> names;
    for (const auto& h : headers)
        names << h.first;
    return names;
}

Reply& Reply::header(const QByteArray& name, const QByteArray& value)
{
    headers.append({name, value});
    return *this;
}

Reply Reply::Text(const QByteArray& body, int status)
{
    Reply r;
    r.status = status;
    r.body = body;
    return r;
}

Reply Reply::Redirect(const QByteArray& location, int status)
{
    Reply r;
    r.status = status;
    r.header("Location", location);
    return r;
}

Reply Reply::Never()
{
    Reply r;
    r.never = true;
    return r;
}

Reply Reply::Drop()
{
    Reply r;
    r.drop = true;
    return r;
}

RecordingServer::RecordingServer()
{
    listenFd_ = ListenOnLoopback(port_);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

RecordingServer::~RecordingServer()
{
    {
        // acceptLoop tests the flag under this same lock, so no connection can be added once this
        // loop has run. The shutdown makes a blocked recv return; each connection thread then
        // closes its own descriptor.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        for (int fd : connectionFds_)
            if (fd >= 0)
                ::shutdown(fd, SHUT_RDWR);
    }
    stopSignal_.notify_all();
    ::shutdown(listenFd_, SHUT_RDWR);
    // Only the accept thread appends to connectionThreads_, so after this join the vector can be
    // walked without the lock. Holding the lock here would deadlock, as serve() takes it on its
    // way out.
    acceptThread_.join();
    ::close(listenFd_);
    for (auto& t : connectionThreads_)
        t.join();
}

QString RecordingServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
}

void RecordingServer::on(const QByteArray& path, const Reply& reply, int times, const QByteArray& bodyPart)
{
    addRule(
        [path, reply, bodyPart](const RecordedRequest& r) -> std::optional<Reply> {
            // The query is ignored: a rule for "/a" also answers "/a?x=1". An empty bodyPart
            // accepts every body.
            if (r.path() != path || (!bodyPart.isEmpty() && !r.body.contains(bodyPart)))
                return std::nullopt;
            return reply;
        },
        times);
}

void RecordingServer::addRule(Rule rule, int times)
{
    std::lock_guard lock(mutex_);
    rules_.push_back({std::move(rule), times});
}

void RecordingServer::clearRules()
{
    std::lock_guard lock(mutex_);
    rules_.clear();
}

std::vector<RecordedRequest> RecordingServer::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

RecordedRequest RecordingServer::last() const
{
    std::lock_guard lock(mutex_);
    return requests_.empty() ? RecordedRequest{} : requests_.back();
}

int RecordingServer::requestCount() const
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(requests_.size());
}

void RecordingServer::clearRequests()
{
    std::lock_guard lock(mutex_);
    requests_.clear();
}

int RecordingServer::connectionCount() const
{
    std::lock_guard lock(mutex_);
    // Finished threads stay in the vector until the destructor, so this counts the connections
    // accepted so far, closed ones included.
    return static_cast<int>(connectionThreads_.size());
}

quint16 RecordingServer::UnusedPort()
{
    quint16 port = 0;
    ::close(ListenOnLoopback(port));
    return port;
}

void RecordingServer::acceptLoop()
{
    for (;;) {
        const int fd = ::accept(listenFd_, nullptr, nullptr);
        // Taken before the flag is tested, so a connection that arrives during the stop is closed
        // here and not added behind the destructor's back.
        std::lock_guard lock(mutex_);
        if (fd < 0 || stopping_) {
            if (fd >= 0)
                ::close(fd);
            return;
        }
        // Without this, Nagle's algorithm could gather dripped single bytes into larger packets.
        const int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        connectionFds_.push_back(fd);
        connectionThreads_.emplace_back([this, fd] { serve(fd); });
    }
}

bool RecordingServer::sleepUnlessStopped(int ms)
{
    std::unique_lock lock(mutex_);
    // The wait releases the mutex, so other connections go on meanwhile. A negative time waits
    // until the server stops; the result is false once it is stopping.
    if (ms < 0)
        stopSignal_.wait(lock, [this] { return stopping_; });
    else
        stopSignal_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
    return !stopping_;
}

Reply RecordingServer::answerFor(const RecordedRequest& request)
{
    std::lock_guard lock(mutex_);
    // Recorded before any reply goes out, so a client that has its answer can count on finding the
    // request here. Unmatched, dropped and never answered requests are recorded too.
    requests_.push_back(request);
    // Newest rule first. With times 2, remaining goes 2, 1, 0 and older rules then take over; -1
    // is not counted down. A rule that returns nothing uses up no turn. Rules run with the mutex
    // held, so they must not call this server's locking methods.
    for (auto it = rules_.rbegin(); it != rules_.rend(); ++it) {
        if (it->remaining == 0)
            continue;
        if (std::optional<Reply> reply = it->rule(request)) {
            if (it->remaining > 0)
                --it->remaining;
            return *reply;
        }
    }
    return Reply::Text("not found", 404);
}

void RecordingServer::serve(int fd)
{
    QByteArray buffer;
    auto readMore = [&]() {
        char chunk[16384];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        buffer.append(chunk, n);
        return true;
    };
    auto readRequest = [&]() -> std::optional<RecordedRequest> {
        qsizetype end;
        // Bytes read past this request stay in buffer, which outlives the call, and begin the next
        // request on the connection.
        while ((end = buffer.indexOf("\r\n\r\n")) < 0)
            if (!readMore())
                return std::nullopt;
        RecordedRequest request;
        request.head = buffer.left(end);
        buffer.remove(0, end + 4);
        ParseHead(request);
        // A missing header converts to 0, so the request gets an empty body without further
        // reading.
        const qsizetype length = request.header("Content-Length").toLongLong();
        while (buffer.size() < length)
            if (!readMore())
                return std::nullopt;
        request.body = buffer.left(length);
        buffer.remove(0, length);
        return request;
    };

    bool open = true;
    while (open) {
        const std::optional<RecordedRequest> request = readRequest();
        if (!request)
            break;
        const Reply reply = answerFor(*request);
        if (reply.never) {
            sleepUnlessStopped(-1);
            break;
        }
        if (reply.drop || (reply.delayMs > 0 && !sleepUnlessStopped(reply.delayMs)))
            break;
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + ReasonPhrase(reply.status) + "\r\n";
        bool hasLength = false;
        for (const auto& [name, value] : reply.headers) {
            out += name + ": " + value + "\r\n";
            hasLength = hasLength || name.compare("Content-Length", Qt::CaseInsensitive) == 0;
        }
        // On a kept-alive connection the client needs the length to find the end of the body. A
        // length named by the reply goes out as given, even if it differs from the body's size.
        if (!hasLength)
            out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        out += "\r\n";
        // The head goes out whole, then each byte follows its own wait: 5 bytes at 100 ms take
        // about half a second. A stop or a lost peer ends the loop early.
        if (reply.dripMs > 0) {
            open = SendAll(fd, out);
            for (qsizetype i = 0; open && i < reply.body.size(); ++i)
                open = sleepUnlessStopped(reply.dripMs) && SendAll(fd, reply.body.mid(i, 1));
        } else {
            open = SendAll(fd, out + reply.body);
        }
        open = open && request->header("Connection").compare("close", Qt::CaseInsensitive) != 0;
    }
    std::lock_guard lock(mutex_);
    // Forgotten under the lock before the close: the system may give the same number to a new
    // socket, which the destructor would otherwise shut down by mistake.
    for (int& known : connectionFds_)
        if (known == fd)
            known = -1;
    ::close(fd);
}
