#include "web/http/WebService.h"

#include "ground/Clock.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "program/Settings.h"
#include "program/WebAddress.h"
#include "web/WebOrigins.h"
#include "web/WebToken.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <chrono>
#include <future>

namespace {
QString Setting(Program& p, const QString& key) { return ReadIniValue(p, UserInfoSection, key, QString()).trimmed(); }

QString NoTlsMessage()
{
    return QStringLiteral("网页不加密时只在本机的地址上开启（127.0.0.1、localhost 或 ::1）。要从别的机器打开，"
                          "请在 [UserInfo] 的 WebTlsCert 和 WebTlsKey 设置 TLS 证书和私钥文件；或者让网页留在 "
                          "127.0.0.1 上，用 SSH 隧道（例如 ssh -L 8480:127.0.0.1:8480 用户@这台机器）或反向代理"
                          "（如 nginx，在 WebOrigin 写上它的地址）转发。");
}

WebService::Started Failed(const QString& error)
{
    WebService::Started s;
    s.error = error;
    return s;
}
}

WebService::WebService(Program& p, PlayControl control, QObject* parent) : QObject(parent), p_(p), control_(std::move(control))
{
    p_.onLogLine = [this](const QString& line) {
        QString text = line;
        while (text.endsWith(u'\n') || text.endsWith(u'\r'))
            text.chop(1);
        feed_.addLine(EpochMs(p_.clock->now()), text);
    };
    refresh_.setInterval(RefreshMs);
    connect(&refresh_, &QTimer::timeout, this, &WebService::refreshState);
}

WebService::~WebService()
{
    stop();
    p_.onLogLine = nullptr;
    p_.serveWebPage = nullptr;
}

void WebService::followAddressChanges()
{
    p_.serveWebPage = [this](const QString& address, QString* message) {
        const Started started = serve(address);
        if (message)
            *message = Describe(started);
        if (!started.ok)
            serve(p_.WebAddress);   // the page stays where it was
        return started.ok;
    };
}

QString WebService::url() const { return server_ ? server_->url() : QString(); }

WebService::Started WebService::serve(const QString& address)
{
    stop();
    if (address.trimmed().isEmpty())
        return {true, {}, {}, {}, {}};
    QString problem;
    const std::optional<WebAddress> at = ParseWebAddress(address, &problem);
    if (!at)
        return Failed(problem);
    WebServer::Options o{*at, {}, Setting(p_, WebTlsCertKey), Setting(p_, WebTlsKeyKey), {}, accessClock_};
    if (o.certPath.isEmpty() != o.keyPath.isEmpty())
        return Failed(QStringLiteral("网页的 TLS 证书（WebTlsCert）和私钥（WebTlsKey）要一起设置"));
    const bool tls = !o.certPath.isEmpty();
    if (!at->loopback() && !tls)
        return Failed(NoTlsMessage());
    o.extraOrigins = Setting(p_, WebOriginKey).split(u',', Qt::SkipEmptyParts);
    for (QString& origin : o.extraOrigins) {
        origin = origin.trimmed();
        if (const QString bad = WebOrigins::OriginProblem(origin); !bad.isEmpty())
            return Failed(bad);
    }
    if (at->wildcard() && o.extraOrigins.isEmpty())
        return Failed(QStringLiteral("在所有地址（%1）上开启网页时，请在 [UserInfo] 的 WebOrigin 写上浏览器打开网页用的地址，"
                                     "例如 https://名称:%2")
                          .arg(at->host)
                          .arg(at->port));
    const WebTokenFile token = LoadOrMakeWebToken(p_.dataDir());
    if (!token.error.isEmpty())
        return Failed(token.error);
    o.token = token.token;

    auto server = std::make_unique<WebServer>(feed_, [this](const WebAction& a) { return perform(a); });
    QString error;
    if (!server->start(o, &error)) {
        if (token.made)
            QFile::remove(WebTokenPath(p_.dataDir()));   // made again, and told, when the page opens
        return Failed(error);
    }
    server_ = std::move(server);
    lastState_ = {};
    refreshState();
    refresh_.start();
    WriteLog(p_, 0, QStringLiteral("网页已开启：") + server_->url());
    return {true, server_->url(), token.made ? token.token : QString(), WebTokenPath(p_.dataDir()), {}};
}

void WebService::stop()
{
    if (!server_)
        return;
    refresh_.stop();
    closing_ = true;   // requests waiting for the program give up
    server_->stop();
    server_.reset();
    closing_ = false;
}

QString WebService::Describe(const Started& s)
{
    if (!s.ok)
        return s.error;
    if (s.url.isEmpty())
        return QStringLiteral("网页已关闭");
    const QString text = QStringLiteral("网页已开启：") + s.url;
    return s.newToken.isEmpty() ? text : text + u'\n' + TokenNotice(s);
}

QString WebService::TokenNotice(const Started& s)
{
    return QStringLiteral("网页访问令牌：%1\n（只显示这一次；它保存在 %2，仅本人可读；删除该文件后，下次开启网页时会生成新的令牌）")
        .arg(GroupedWebToken(s.newToken), QDir::toNativeSeparators(s.tokenPath));
}

void WebService::refreshState()
{
    QJsonObject state = WebState(p_);
    const QJsonObject comparable = WithoutClock(state);
    const bool changed = comparable != lastState_;
    lastState_ = comparable;
    feed_.setState(QJsonDocument(state).toJson(QJsonDocument::Compact), changed);
}

// The server's threads wait here while the program's thread runs the action (within a
// scheduler tick's waits, as a click would).
WebReply WebService::perform(const WebAction& action)
{
    auto done = std::make_shared<std::promise<WebReply>>();
    std::future<WebReply> reply = done->get_future();
    QMetaObject::invokeMethod(this, [this, action, done] { done->set_value(performHere(action)); }, Qt::QueuedConnection);
    if (action.kind == WebAction::LoggedIn || action.kind == WebAction::LoginRefused)
        return {};
    const auto slice = std::chrono::milliseconds(20);
    for (int waited = 0; reply.wait_for(slice) != std::future_status::ready; waited += 20)
        if (closing_ || waited >= ActionWaitMs)
            return {503, {{QStringLiteral("error"), QStringLiteral("程序正忙，请稍后再试")}}};
    try {
        return reply.get();
    } catch (const std::future_error&) {
        return {503, {{QStringLiteral("error"), QStringLiteral("程序正在退出")}}};
    }
}

WebReply WebService::performHere(const WebAction& a)
{
    WebReply reply;
    switch (a.kind) {
    case WebAction::Start:
        reply = StartPlayFromWeb(p_, control_);
        break;
    case WebAction::Stop:
        reply = StopPlayFromWeb(p_, control_);
        break;
    case WebAction::Tick:
    case WebAction::Untick:
        reply = TickRoleFromWeb(p_, a.role, a.kind == WebAction::Tick);
        break;
    case WebAction::RunTask:
        reply = RunTaskNowFromWeb(p_, a.role, a.task);
        break;
    case WebAction::LoggedIn:
        WriteLog(p_, 0, QStringLiteral("网页：%1 输入访问令牌，已登录").arg(a.client));
        return {};
    case WebAction::LoginRefused:
        WriteLog(p_, 0, QStringLiteral("网页：%1 输入的访问令牌不正确").arg(a.client));
        return {};
    }
    if (server_)
        refreshState();
    return reply;
}
