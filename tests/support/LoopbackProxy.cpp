/*
 * Accepts connections on one thread and serves each on a thread of its own. A connection first
 * goes through the HTTP or SOCKS5 handshake, which checks the credentials, notes the request and
 * connects to the target; after that, bytes are only relayed. The mutex guards the noted requests
 * and, while connections are being accepted, the lists of sockets and threads. Client sockets stay
 * open until the destructor has joined every thread.
 */
#include "support/LoopbackProxy.h"

#include "support/LoopbackSockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {
// Loops because recv on a stream may return fewer bytes than asked for. A closed connection or an
// error gives false; n of 0 succeeds without reading, as for an empty user name.
bool ReadExactly(int fd, QByteArray& out, qsizetype n)
{
    out.resize(n);
    qsizetype got = 0;
    while (got < n) {
        const ssize_t r = ::recv(fd, out.data() + got, static_cast<size_t>(n - got), 0);
        if (r <= 0)
            return false;
        got += r;
    }
    return true;
}

// Bytes in both directions until either side closes.
void Relay(int a, int b)
{
    char buffer[16384];
    pollfd fds[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
    for (;;) {
        // An error, or 30 seconds without a byte from either side, also ends the relay.
        if (::poll(fds, 2, 30000) <= 0)
            return;
        for (int i = 0; i < 2; ++i) {
            // poll reports POLLHUP and POLLERR without being asked; the recv below then finds the
            // end or the error.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const ssize_t n = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
            // 1 - i is the opposite socket. fromRawData does not copy, which works because SendAll
            // is done with the buffer before the next recv fills it.
            if (n <= 0 || !SendAll(fds[1 - i].fd, QByteArray::fromRawData(buffer, n)))
                return;
        }
    }
}
}

LoopbackProxy::LoopbackProxy(Kind kind, QByteArray user, QByteArray password, quint16 targetPort)
    : kind_(kind), user_(std::move(user)), password_(std::move(password)), targetPort_(targetPort)
{
    // Listening starts and port_ is set before the thread runs, so a client may connect as soon as
    // the constructor returns.
    listenFd_ = ListenOnLoopback(port_);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

LoopbackProxy::~LoopbackProxy()
{
    // The order matters: the flag and the shutdown end the accept loop, and once its thread is
    // joined no socket or thread can be added to the lists walked below.
    stopping_ = true;
    ::shutdown(listenFd_, SHUT_RDWR);
    ::close(listenFd_);
    acceptThread_.join();
    {
        // Shutting the clients down wakes serving threads that are blocked reading from them.
        std::lock_guard lock(mutex_);
        for (int fd : fds_)
            ::shutdown(fd, SHUT_RDWR);
    }
    // Joined without the lock, since a serving thread may need it in note(). The sockets are
    // closed only afterwards, so that no descriptor number is reused while a thread still holds
    // it.
    for (std::thread& t : threads_)
        t.join();
    for (int fd : fds_)
        ::close(fd);
}

QString LoopbackProxy::url() const
{
    // The h in socks5h leaves resolving the host name to the proxy, so names that do not resolve
    // locally still arrive here.
    return (kind_ == Kind::Http ? QStringLiteral("http://127.0.0.1:%1") : QStringLiteral("socks5h://127.0.0.1:%1")).arg(port_);
}

QStringList LoopbackProxy::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

void LoopbackProxy::note(const QString& request)
{
    std::lock_guard lock(mutex_);
    requests_ << request;
}

void LoopbackProxy::acceptLoop()
{
    while (!stopping_) {
        const int client = ::accept(listenFd_, nullptr, nullptr);
        if (client < 0)
            return;
        std::lock_guard lock(mutex_);
        fds_.push_back(client);
        threads_.emplace_back([this, client] { serve(client); });
    }
}

int LoopbackProxy::connectTarget() const
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(targetPort_);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// upstream is filled in by the handshake and closed here even if the handshake fails after
// connecting. The client is only shut down, because the destructor closes it.
void LoopbackProxy::serve(int client)
{
    int upstream = -1;
    if (kind_ == Kind::Http ? serveHttp(client, upstream) : serveSocks(client, upstream))
        Relay(client, upstream);
    if (upstream >= 0)
        ::close(upstream);
    ::shutdown(client, SHUT_RDWR);
}

// One request per connection: its head is rewritten to the origin form with "Connection:
// close", so that the origin ends the connection after its answer.
bool LoopbackProxy::serveHttp(int client, int& upstream)
{
    QByteArray head;
    char c;
    // Read byte by byte so that nothing after the blank line is consumed: a request body stays in
    // the socket for Relay to pass on.
    while (!head.endsWith("\r\n\r\n")) {
        if (::recv(client, &c, 1, 0) != 1 || head.size() > 65536)
            return false;
        head.append(c);
    }
    QList<QByteArray> lines = head.trimmed().split('\n');
    const QList<QByteArray> requestLine = lines.takeFirst().trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[1].startsWith("http://"))
        return false;
    QByteArray credentials;
    QByteArray rewritten;
    for (const QByteArray& raw : lines) {
        const QByteArray line = raw.trimmed();
        const QByteArray name = line.left(line.indexOf(':')).toLower();
        // The credentials are meant for the proxy and are not forwarded; the connection headers
        // give way to the single "Connection: close" added at the end.
        if (name == "proxy-authorization")
            credentials = line.mid(line.indexOf(':') + 1).trimmed();
        else if (name != "connection" && name != "proxy-connection")
            rewritten += line + "\r\n";
    }
    // An empty user_ turns the check off. Otherwise user "a" with password "b" must arrive as
    // "Basic YTpi", the Base64 form of "a:b".
    if (!user_.isEmpty() && credentials != "Basic " + (user_ + ':' + password_).toBase64()) {
        ++refused_;
        SendAll(client, "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"test\"\r\n"
                        "Content-Length: 0\r\nConnection: close\r\n\r\n");
        return false;
    }
    note(QString::fromLatin1(requestLine[0] + ' ' + requestLine[1]));
    const QByteArray url = requestLine[1];
    const qsizetype pathAt = url.indexOf('/', 7);
    const QByteArray path = pathAt < 0 ? QByteArray("/") : url.mid(pathAt);
    upstream = connectTarget();
    return upstream >= 0
        && SendAll(upstream, requestLine[0] + ' ' + path + ' ' + requestLine[2] + "\r\n" + rewritten + "Connection: close\r\n\r\n");
}

bool LoopbackProxy::serveSocks(int client, int& upstream)
{
    QByteArray greeting;
    QByteArray methods;
    // The greeting is version 5, a count and that many method bytes. The count goes through quint8
    // because a char above 127 could turn negative.
    if (!ReadExactly(client, greeting, 2) || greeting[0] != 5 || !ReadExactly(client, methods, quint8(greeting[1])))
        return false;
    // Method 0 is no authentication, 2 is user name and password; the client must offer the one
    // this proxy needs.
    const char wanted = user_.isEmpty() ? 0 : 2;
    if (!methods.contains(wanted)) {
        ++refused_;
        SendAll(client, QByteArray("\x05\xff", 2));
        return false;
    }
    SendAll(client, QByteArray("\x05", 1) + wanted);
    if (wanted == 2) {
        QByteArray version, length, user, password;
        if (!ReadExactly(client, version, 1) || !ReadExactly(client, length, 1) || !ReadExactly(client, user, quint8(length[0]))
            || !ReadExactly(client, length, 1) || !ReadExactly(client, password, quint8(length[0])))
            return false;
        if (user != user_ || password != password_) {
            ++refused_;
            SendAll(client, QByteArray("\x01\x01", 2));
            return false;
        }
        SendAll(client, QByteArray("\x01\x00", 2));
    }
    QByteArray request, host, port;
    // Command 1 is CONNECT, the only one served.
    if (!ReadExactly(client, request, 4) || request[1] != 1)
        return false;
    // Address type 3 is a name preceded by its length, type 1 four IPv4 bytes, written out in
    // dotted form for the record; other types end the connection.
    if (request[3] == 3) {
        QByteArray length;
        if (!ReadExactly(client, length, 1) || !ReadExactly(client, host, quint8(length[0])))
            return false;
    } else if (request[3] == 1) {
        QByteArray ip;
        if (!ReadExactly(client, ip, 4))
            return false;
        host = QByteArray::number(quint8(ip[0])) + '.' + QByteArray::number(quint8(ip[1])) + '.'
            + QByteArray::number(quint8(ip[2])) + '.' + QByteArray::number(quint8(ip[3]));
    } else {
        return false;
    }
    if (!ReadExactly(client, port, 2))
        return false;
    // The port comes high byte first: bytes 1 and 187 give 1 * 256 + 187 = 443.
    note(QStringLiteral("CONNECT %1:%2").arg(QString::fromLatin1(host)).arg(quint8(port[0]) * 256 + quint8(port[1])));
    upstream = connectTarget();
    // Connecting comes before the reply, so the client learns the real result: 0 for success, 5
    // for a refused connection.
    const char reply = upstream >= 0 ? 0 : 5;
    // The explicit length of 8 is needed because the bytes contain zeros, at which a plain C
    // string would end.
    return SendAll(client, QByteArray("\x05", 1) + reply + QByteArray("\x00\x01\x7f\x00\x00\x01\x00\x00", 8)) && upstream >= 0;
}
