/*
 * Puts a World behind an httplib server: a listener thread accepts connections, and pool workers
 * turn each one's requests into a Request, pick a fault, compute the reply under worldMutex and
 * log the exchange. Waits caused by faults happen outside worldMutex, so other requests are
 * answered meanwhile. start() binds first, then sets port and hosts, then runs the accept loop;
 * stop() undoes this in an order that lets held requests finish, after which start() can be called
 * again.
 */
#include "sim/Server.h"

#include "sim/Admin.h"

#include <httplib.h>

#include <QFile>

#include <chrono>
#include <condition_variable>
#include <thread>

namespace sim {

namespace {

// Enough workers that requests held unanswered do not starve the others.
constexpr size_t kWorkerThreads = 24;
// Idle keep-alive connections are closed soon, so that stop() never waits long for them.
constexpr time_t kKeepAliveSeconds = 1;
constexpr size_t kMaxBodyBytes = 1 << 20;
constexpr int kMaxLoggedChars = 2000;

Request ToRequest(const httplib::Request& in)
{
    Request req;
    req.method = QString::fromStdString(in.method);
    const QByteArray target = QByteArray::fromStdString(in.target);
    const qsizetype question = target.indexOf('?');
    // Decoding comes after the split, so an encoded "%3F" in the path does not begin a query. The
    // query stays raw for ParseForm.
    req.path = QString::fromUtf8(QByteArray::fromPercentEncoding(question < 0 ? target : target.left(question)));
    req.part = Hosts::prefixOf(QByteArray::fromStdString(in.get_header_value("Host")));
    // The host's prefix becomes the first path segment: "/http.do" on host part "s1" turns into
    // "/s1/http.do", which is how routes are written.
    if (!req.part.isEmpty()) req.path = u'/' + req.part + req.path;
    req.query = question < 0 ? QByteArray() : target.mid(question + 1);
    req.body = QByteArray::fromStdString(in.body);
    req.cookies = QByteArray::fromStdString(in.get_header_value("Cookie"));
    req.referer = QByteArray::fromStdString(in.get_header_value("Referer"));
    ParseForm(req.query, req.params);
    // Query and form body share one parameter set. Bodies of control requests are not parsed as a
    // form and stay available in req.body.
    if (!req.path.startsWith(QLatin1String(kAdminPrefix))) ParseForm(req.body, req.params);
    return req;
}

void WriteReply(httplib::Response& out, const Reply& reply, const QByteArray& date)
{
    out.status = reply.status;
    out.set_header("Date", date.toStdString());
    // httplib's set_header adds a header rather than replacing one of the same name, so several
    // cookies in one reply all go out.
    for (const auto& [name, value] : reply.headers)
        out.set_header(name.toStdString(), value.toStdString());
    out.set_content(reply.body.toStdString(), reply.contentType.toStdString());
}

QString Printable(QString text)
{
    // Line breaks and other control characters become spaces, which keeps each request on one log
    // line.
    for (QChar& c : text)
        if (c.unicode() < 0x20) c = u' ';
    if (text.size() > kMaxLoggedChars) text = text.left(kMaxLoggedChars) + QStringLiteral("…");
    return text;
}

// "2026-12-13T20:29:47Z POST /s1/http.do serverType=build&eventID=1&...&pwd=*** -> 200"
QString LogLine(const QDateTime& now, const Request& req, const QString& outcome)
{
    QString line = now.toString(Qt::ISODate) + u' ' + req.method + u' ' + req.path;
    if (!req.query.isEmpty()) line += u'?' + MaskSecrets(req.query);
    if (!req.body.isEmpty())
        line += u' ' + (req.path.startsWith(QLatin1String(kAdminPrefix)) ? QString::fromUtf8(req.body)
                                                                       : MaskSecrets(req.body));
    // The outcome is added after the text is cut to length, so even a very long request still
    // shows its status.
    return Printable(line) + QStringLiteral(" -> ") + outcome;
}

QString FaultName(const FaultRule& rule)
{
    return rule.toJson().value(QStringLiteral("kind")).toString();
}

}  // namespace

struct Server::Impl {
    // world is declared before faults and so is already built when its seed is read here; keep
    // that member order. Deriving the fault seed from the world's seed makes the same world start
    // with the same fault seed.
    explicit Impl(World w) : world(std::move(w)), faults(world.seed() ^ 0xFA17FA17FA17FA17ull) {}

    World world;
    std::mutex worldMutex;
    Site site;
    Faults faults;

    std::unique_ptr<httplib::Server> http;
    std::thread listener;
    quint16 port = 0;
    QString baseUrl;
    Hosts hosts;

    std::mutex logMutex;
    std::function<void(const QString&)> logSink;
    // Workers read this without a lock, hence the rule that it is set before start().
    Server::ExchangeSink exchangeSink;
    std::unique_ptr<QFile> logFile;

    std::mutex holdMutex;
    std::condition_variable holdReleased;
    // Guarded by holdMutex; hold() waits for it and start() clears it.
    bool stopping = false;

    void serve(const httplib::Request& in, httplib::Response& out);
    Reply answer(const Request& req, const std::optional<FaultRule>& fault, QDateTime& now);
    void hold(int ms);
    void log(const QString& line);
};

void Server::Impl::serve(const httplib::Request& in, httplib::Response& out)
{
    const Request req = ToRequest(in);
    const bool admin = req.part.isEmpty() && req.path.startsWith(QLatin1String(kAdminPrefix));
    // Control requests get no fault, so the rules can still be changed while faults are active.
    const std::optional<FaultRule> fault = admin ? std::nullopt : faults.pick(Site::kindOf(req));

    if (fault && fault->kind == FaultKind::NoAnswer) {
        QDateTime now;
        {
            // Locked only to read the clock. Holding it through the wait below would block every
            // other request.
            std::lock_guard lock(worldMutex);
            now = world.clock().now();
        }
        // Logged and reported before the wait, so the request is visible while its client is still
        // waiting.
        log(LogLine(now, req, QStringLiteral("no answer (fault)")));
        if (exchangeSink) {
            Reply none;
            none.status = 0;
            exchangeSink(req, none, now);
        }
        hold(fault->holdMs);
        // the client gave up long ago; close instead of keeping the connection
        out.status = 503;
        out.set_header("Connection", "close");
        return;
    }

    if (fault && fault->kind == FaultKind::SlowAnswer)
        hold(fault->holdMs);
    QDateTime now;
    const bool late = fault && fault->kind == FaultKind::SlowAnswer;
    // A slow answer is otherwise a normal one, so its fault is dropped here; other faults go on to
    // answer() and replace the reply.
    const Reply reply = answer(req, late ? std::nullopt : fault, now);
    WriteReply(out, reply, HttpDate(now));
    QString outcome = QString::number(reply.status);
    if (fault) outcome += QStringLiteral(" (fault ") + FaultName(*fault) + u')';
    // httplib sends the reply after serve() returns, so a client that has its answer can already
    // find the log line.
    log(LogLine(now, req, outcome));
    if (exchangeSink) exchangeSink(req, reply, now);
}

Reply Server::Impl::answer(const Request& req, const std::optional<FaultRule>& fault, QDateTime& now)
{
    // The time is read under the same lock as the dispatch, so the Date header fits the state the
    // reply was made from.
    std::lock_guard lock(worldMutex);
    now = world.clock().now();
    try {
        if (req.part.isEmpty() && req.path.startsWith(QLatin1String(kAdminPrefix))) return AdminReply(req, world, faults);
        if (fault) return FaultReply(*fault);
        return site.dispatch(world, req, hosts);
    } catch (const std::exception& e) {
        // log() runs here with worldMutex held. A log sink that called withWorld would deadlock,
        // as the mutex is not recursive.
        log(QStringLiteral("internal error: ") + QString::fromUtf8(e.what()));
        return Reply::html(HtmlPage(QStringLiteral("500"), QStringLiteral("<h1>500 Internal Server Error</h1>\n")), 500);
    }
}

void Server::Impl::hold(int ms)
{
    std::unique_lock lock(holdMutex);
    // Testing the flag covers a stop() that came before the wait began, and ignores spurious
    // wake-ups.
    holdReleased.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping; });
}

void Server::Impl::log(const QString& line)
{
    std::lock_guard lock(logMutex);
    if (logSink) logSink(line);
    if (logFile) {
        logFile->write(line.toUtf8() + '\n');
        // Flushed line by line, so the file can be followed while the server runs.
        logFile->flush();
    }
}

Server::Server(World world) : impl_(std::make_unique<Impl>(std::move(world))) {}

Server::~Server()
{
    stop();
}

void Server::start(quint16 port)
{
    if (running()) throw std::runtime_error("the sim server is already running");
    Impl& d = *impl_;
    d.http = std::make_unique<httplib::Server>();
    // Small answers go out at once instead of waiting for the client's delayed ACK.
    d.http->set_tcp_nodelay(true);
    // httplib takes ownership of the pool and deletes it.
    d.http->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    d.http->set_keep_alive_timeout(kKeepAliveSeconds);
    d.http->set_payload_max_length(kMaxBodyBytes);
    const auto handler = [&d](const httplib::Request& in, httplib::Response& out) { d.serve(in, out); };
    d.http->Get(".*", handler);
    d.http->Post(".*", handler);
    d.http->Delete(".*", handler);

    const int bound = port == 0 ? d.http->bind_to_any_port("127.0.0.1")
                                : (d.http->bind_to_port("127.0.0.1", port) ? port : -1);
    // Both ways of binding give -1 on failure. Dropping the http object leaves the server as if
    // never started, so start() can be tried again.
    if (bound <= 0) {
        d.http.reset();
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
    }
    // With port 0 the real port is known only now, so the addresses are built after binding and
    // before any request is accepted.
    d.port = quint16(bound);
    d.baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(d.port);
    d.hosts = Hosts(d.port);
    {
        std::lock_guard lock(d.holdMutex);
        // Without this, a server started again after stop() would release every hold at once.
        d.stopping = false;
    }
    httplib::Server* http = d.http.get();
    d.listener = std::thread([http] { http->listen_after_bind(); });
    // stop() only reaches the accept loop once it runs
    for (int waited = 0; !http->is_running(); ++waited) {
        // Each round sleeps at least 1 ms, so this gives up after five seconds or more.
        if (waited > 5000) {
            stop();
            throw std::runtime_error("the sim server did not start");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Server::stop()
{
    Impl& d = *impl_;
    // Makes a second stop(), or destroying a server that never started, do nothing.
    if (!d.http) return;
    {
        std::lock_guard lock(d.holdMutex);
        // Set before the join below: the listener waits for its workers, and a held one would
        // otherwise delay it for the rest of its hold.
        d.stopping = true;
    }
    d.holdReleased.notify_all();
    d.http->stop();
    if (d.listener.joinable()) d.listener.join();
    // Only after the join, because the listener thread uses this object through a raw pointer.
    d.http.reset();
}

bool Server::running() const
{
    return impl_->http && impl_->http->is_running();
}

quint16 Server::port() const
{
    return impl_->port;
}

QString Server::baseUrl() const
{
    return impl_->baseUrl;
}

QString Server::url(const QString& prefix) const
{
    return impl_->hosts.url(prefix);
}

const Hosts& Server::hosts() const
{
    return impl_->hosts;
}

std::vector<std::pair<QString, QString>> Server::clientSettings()
{
    // Takes worldMutex, so it must not be called from inside withWorld. The hosts are set by
    // start().
    return withWorld([this](World& w) { return ClientSettings(impl_->hosts, w); });
}

Faults& Server::faults()
{
    return impl_->faults;
}

Site& Server::site()
{
    return impl_->site;
}

void Server::setLogSink(std::function<void(const QString&)> sink)
{
    std::lock_guard lock(impl_->logMutex);
    impl_->logSink = std::move(sink);
}

void Server::setExchangeSink(ExchangeSink sink)
{
    impl_->exchangeSink = std::move(sink);
}


void Server::setLogFile(const QString& path)
{
    // Opened before the current file is replaced, so a failure leaves logging as it was.
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        throw std::runtime_error("cannot write " + path.toStdString() + ": " + file->errorString().toStdString());
    std::lock_guard lock(impl_->logMutex);
    impl_->logFile = std::move(file);
}

std::mutex& Server::worldMutex()
{
    return impl_->worldMutex;
}

World& Server::world()
{
    return impl_->world;
}

}  // namespace sim
