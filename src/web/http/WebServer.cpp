#include "web/http/WebServer.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <httplib.h>

#include <chrono>

namespace {
using httplib::Request;
using httplib::Response;

constexpr auto KeepAliveEvery = std::chrono::seconds(15);
constexpr size_t MaxBodyBytes = 16 * 1024;

std::string Json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString(); }

void Reply(Response& res, int status, const QJsonObject& body)
{
    res.status = status;
    res.set_content(Json(body), "application/json; charset=utf-8");
}

void Refuse(Response& res, int status, const QString& error) { Reply(res, status, {{QStringLiteral("error"), error}}); }

QString Header(const Request& req, const char* name) { return QString::fromStdString(req.get_header_value(name)); }

struct PageFile {
    const char* path;
    const char* resource;
    const char* type;
};
const PageFile PageFiles[] = {
    {"/", ":/web/index.html", "text/html; charset=utf-8"},
    {"/app.js", ":/web/app.js", "text/javascript; charset=utf-8"},
    {"/style.css", ":/web/style.css", "text/css; charset=utf-8"},
    {"/icon.svg", ":/web/icon.svg", "image/svg+xml"},
};

std::string Resource(const char* name)
{
    QFile file(QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

std::string Event(const char* name, const std::string& data, quint64 id = 0)
{
    std::string out = std::string("event: ") + name + "\n";
    if (id)
        out += "id: " + std::to_string(id) + "\n";
    return out + "data: " + data + "\n\n";
}

QJsonObject LineJson(const WebFeed::Line& line)
{
    return {{QStringLiteral("seq"), static_cast<qint64>(line.seq)}, {QStringLiteral("ms"), line.ms}, {QStringLiteral("text"), line.text}};
}

quint64 Number(const std::string& text)
{
    bool ok = false;
    const quint64 n = QString::fromStdString(text).toULongLong(&ok);
    return ok ? n : 0;
}
}

WebServer::WebServer(WebFeed& feed, Perform perform) : feed_(feed), perform_(std::move(perform)) {}

WebServer::~WebServer() { stop(); }

QString WebServer::url() const { return url_; }

bool WebServer::start(const Options& o, QString* error)
{
    stop();
    const bool tls = !o.certPath.isEmpty() && !o.keyPath.isEmpty();
    if (tls) {
        http_ = std::make_unique<httplib::SSLServer>(o.certPath.toLocal8Bit().constData(), o.keyPath.toLocal8Bit().constData());
        if (!http_->is_valid()) {
            http_.reset();
            *error = QStringLiteral("无法读取网页的 TLS 证书或私钥（%1，%2）").arg(o.certPath, o.keyPath);
            return false;
        }
    } else {
        http_ = std::make_unique<httplib::Server>();
    }
    http_->new_task_queue = [] { return new httplib::ThreadPool(16); };
    http_->set_payload_max_length(MaxBodyBytes);
    http_->set_read_timeout(10, 0);
    http_->set_write_timeout(10, 0);
    const std::string host = o.address.host.toStdString();
    const int bound = o.address.port == 0 ? http_->bind_to_any_port(host)
                                          : (http_->bind_to_port(host, o.address.port) ? o.address.port : -1);
    if (bound <= 0) {
        http_.reset();
        *error = QStringLiteral("网页无法在 %1 上开启：地址不可用或端口已被占用").arg(o.address.authority(o.address.port));
        return false;
    }
    port_ = static_cast<quint16>(bound);
    const WebAddress shown = o.address.wildcard() ? WebAddress{QStringLiteral("127.0.0.1"), port_} : o.address;
    url_ = (tls ? QStringLiteral("https://") : QStringLiteral("http://")) + shown.authority(port_) + u'/';
    access_ = std::make_unique<WebAccess>(o.token, port_, tls, o.clock);
    origins_ = std::make_unique<WebOrigins>(tls, o.address.host, port_, o.extraOrigins);
    route();
    httplib::Server* http = http_.get();
    listener_ = std::thread([http] { http->listen_after_bind(); });
    for (int waited = 0; !http->is_running() && waited < 5000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void WebServer::stop()
{
    if (!http_)
        return;
    feed_.closeFeed();   // the event streams end, so the server's threads can
    http_->stop();
    if (listener_.joinable())
        listener_.join();
    feed_.reopen();
    http_.reset();
    access_.reset();
    origins_.reset();
    url_.clear();
    port_ = 0;
}

void WebServer::route()
{
    httplib::Server& s = *http_;
    s.set_default_headers({
        {"X-Content-Type-Options", "nosniff"},
        {"X-Frame-Options", "DENY"},
        {"Referrer-Policy", "no-referrer"},
        {"Cache-Control", "no-store"},
        {"Content-Security-Policy",
         "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; connect-src 'self'; "
         "manifest-src 'self'; frame-ancestors 'none'; base-uri 'none'; form-action 'none'"},
    });
    s.set_pre_routing_handler([this](const Request& req, Response& res) {
        return allowedHost(req, res) ? httplib::Server::HandlerResponse::Unhandled : httplib::Server::HandlerResponse::Handled;
    });
    for (const PageFile& f : PageFiles) {
        const std::string body = Resource(f.resource);
        const std::string type = f.type;
        s.Get(f.path, [body, type](const Request&, Response& res) { res.set_content(body, type.c_str()); });
    }
    s.Get("/api/session", [this](const Request& req, Response& res) {
        if (const auto id = session(req, res))
            Reply(res, 200, {{QStringLiteral("csrf"), access_->csrfOf(*id)}});
    });
    s.Post("/api/login", [this](const Request& req, Response& res) { login(req, res); });
    s.Post("/api/logout", [this](const Request& req, Response& res) {
        if (const auto id = changeAllowed(req, res)) {
            access_->logout(*id);
            res.set_header("Set-Cookie", access_->clearedCookie().toStdString());
            Reply(res, 200, {{QStringLiteral("ok"), true}});
        }
    });
    s.Get("/api/state", [this](const Request& req, Response& res) {
        if (session(req, res))
            res.set_content(feed_.state().toStdString(), "application/json; charset=utf-8");
    });
    s.Get("/api/log", [this](const Request& req, Response& res) {
        if (!session(req, res))
            return;
        QJsonArray lines;
        for (const WebFeed::Line& line : feed_.linesAfter(Number(req.get_param_value("after")), LinesOnLoad))
            lines.append(LineJson(line));
        Reply(res, 200, {{QStringLiteral("lines"), lines}, {QStringLiteral("last"), static_cast<qint64>(feed_.lastSeq())}});
    });
    s.Get("/api/events", [this](const Request& req, Response& res) { events(req, res); });
    s.Post("/api/play/start", [this](const Request& req, Response& res) { act(req, res, WebAction::Start); });
    s.Post("/api/play/stop", [this](const Request& req, Response& res) { act(req, res, WebAction::Stop); });
    s.Post(R"(/api/roles/(\d{1,3})/(tick|untick))", [this](const Request& req, Response& res) {
        act(req, res, req.matches[2] == "tick" ? WebAction::Tick : WebAction::Untick, std::stoi(req.matches[1]));
    });
    s.Post(R"(/api/roles/(\d{1,3})/tasks/(\d{1,2})/run)", [this](const Request& req, Response& res) {
        act(req, res, WebAction::RunTask, std::stoi(req.matches[1]), std::stoi(req.matches[2]));
    });
    s.set_error_handler([](const Request&, Response& res) {
        if (res.body.empty())
            Refuse(res, res.status, res.status == 404 ? QStringLiteral("没有这个网页") : QStringLiteral("请求无法处理"));
    });
}

// A page of another site whose name was made to point here (DNS rebinding) names its own host.
bool WebServer::allowedHost(const Request& req, Response& res) const
{
    if (origins_->hostAllowed(Header(req, "Host")))
        return true;
    Refuse(res, 421, QStringLiteral("这个地址不能打开本网页"));
    return false;
}

std::optional<QString> WebServer::session(const Request& req, Response& res)
{
    if (auto id = access_->sessionOf(Header(req, "Cookie")))
        return id;
    Refuse(res, 401, QStringLiteral("请输入访问令牌"));
    return std::nullopt;
}

// A state-changing request: sent by the page itself (its Origin), in a session, with the
// session's CSRF token.
std::optional<QString> WebServer::changeAllowed(const Request& req, Response& res)
{
    if (!origins_->originAllowed(Header(req, "Origin"), Header(req, "Host"))) {
        Refuse(res, 403, QStringLiteral("请求不是从本网页发出的"));
        return std::nullopt;
    }
    const auto id = session(req, res);
    if (!id)
        return std::nullopt;
    if (!access_->csrfMatches(*id, Header(req, "X-CSRF-Token"))) {
        Refuse(res, 403, QStringLiteral("网页已过期，请刷新后再试"));
        return std::nullopt;
    }
    return id;
}

void WebServer::login(const Request& req, Response& res)
{
    if (!origins_->originAllowed(Header(req, "Origin"), Header(req, "Host"))) {
        Refuse(res, 403, QStringLiteral("请求不是从本网页发出的"));
        return;
    }
    const QString token = QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object().value(QStringLiteral("token")).toString();
    const QString client = QString::fromStdString(req.remote_addr);
    const WebAccess::Login result = access_->login(client, token);
    switch (result.outcome) {
    case WebAccess::Login::Ok:
        perform_({WebAction::LoggedIn, 0, 0, client});
        res.set_header("Set-Cookie", access_->sessionCookie(result.session).toStdString());
        Reply(res, 200, {{QStringLiteral("csrf"), result.csrf}});
        return;
    case WebAccess::Login::Wrong:
        perform_({WebAction::LoginRefused, 0, 0, client});
        Refuse(res, 401, QStringLiteral("访问令牌不正确"));
        return;
    case WebAccess::Login::TooSoon:
        res.set_header("Retry-After", std::to_string(result.retryAfterSeconds));
        Refuse(res, 429, QStringLiteral("尝试过于频繁，请 %1 秒后再试").arg(result.retryAfterSeconds));
        return;
    }
}

void WebServer::act(const Request& req, Response& res, WebAction::Kind kind, int role, int task)
{
    if (!changeAllowed(req, res))
        return;
    const WebReply reply = perform_({kind, role, task, QString::fromStdString(req.remote_addr)});
    Reply(res, reply.status, reply.body);
}

// Server-sent events: the state whenever it changes and every new log line, from the line
// after Last-Event-ID (a reconnecting browser) or ?after= on.
void WebServer::events(const Request& req, Response& res)
{
    const auto id = session(req, res);
    if (!id)
        return;
    if (++streams_ > MaxEventStreams) {
        --streams_;
        Refuse(res, 503, QStringLiteral("打开本网页的窗口过多"));
        return;
    }
    const std::string resume = req.has_header("Last-Event-ID") ? req.get_header_value("Last-Event-ID") : req.get_param_value("after");
    res.set_header("X-Accel-Buffering", "no");   // a reverse proxy passes every event on at once
    struct Stream {
        QString session;
        quint64 seq;
        quint64 version = 0;
        bool first = true;
    };
    auto stream = std::make_shared<Stream>(Stream{*id, Number(resume)});
    res.set_chunked_content_provider(
        "text/event-stream",
        [this, stream](size_t, httplib::DataSink& sink) {
            if (!stream->first && !feed_.waitForNews(stream->seq, stream->version, KeepAliveEvery))
                return false;
            if (access_->csrfOf(stream->session).isEmpty())
                return false;   // logged out
            std::string out = stream->first ? std::string("retry: 3000\n\n") : std::string();
            quint64 version = 0;
            const QByteArray state = feed_.state(&version);
            if (stream->first || version != stream->version)
                out += Event("state", state.toStdString());
            stream->version = version;
            stream->first = false;
            for (const WebFeed::Line& line : feed_.linesAfter(stream->seq, LinesOnLoad)) {
                out += Event("log", Json(LineJson(line)), line.seq);
                stream->seq = line.seq;
            }
            if (out.empty())
                out = ": ping\n\n";
            return sink.is_writable() && sink.write(out.data(), out.size());
        },
        [this](bool) { --streams_; });
}
