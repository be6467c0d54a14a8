#pragma once
// The web page of play in a running program (the window or headless play): it feeds the page
// the program's state and log lines from the program's thread, runs the page's actions there,
// and starts the server on the address the user chose.
#include "web/WebFeed.h"
#include "web/WebPlay.h"
#include "web/http/WebServer.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>

struct Program;

// Settings of "UserInfo" besides the address: for an address other than this machine's, the
// TLS certificate and key files, and the origins of a reverse proxy.
inline const QString WebTlsCertKey = QStringLiteral("WebTlsCert");
inline const QString WebTlsKeyKey = QStringLiteral("WebTlsKey");
inline const QString WebOriginKey = QStringLiteral("WebOrigin");

class WebService : public QObject {
    Q_OBJECT
public:
    WebService(Program& p, PlayControl control, QObject* parent = nullptr);
    ~WebService() override;

    struct Started {
        bool ok = false;
        QString url;
        QString newToken;   // the token was made just now: tell it once
        QString tokenPath;
        QString error;
    };
    // Serves the page on the address, instead of where it was served before; an empty address
    // stops it.
    Started serve(const QString& address);
    void stop();
    bool serving() const { return server_ != nullptr; }
    // The address of 其他设置 takes effect as it is saved (Program::serveWebPage).
    void followAddressChanges();
    QString url() const;

    // What the user is told: the address and, the first time, the token; or what went wrong.
    static QString Describe(const Started& started);
    // The token made just now, where it is kept, and that it is shown only this once.
    static QString TokenNotice(const Started& started);

    // How often the page's state is brought up to date.
    static constexpr int RefreshMs = 1000;
    // How long a request of the page waits for the program (busy inside a dialog, say).
    static constexpr int ActionWaitMs = 10000;

    // Tests move the access's clock by hand.
    void setAccessClock(WebAccess::MsClock clock) { accessClock_ = std::move(clock); }

private:
    WebReply perform(const WebAction& action);   // any thread
    WebReply performHere(const WebAction& action);
    void refreshState();

    Program& p_;
    PlayControl control_;
    WebFeed feed_;
    std::unique_ptr<WebServer> server_;
    QTimer refresh_;
    QJsonObject lastState_;
    std::atomic<bool> closing_{false};
    WebAccess::MsClock accessClock_;
};
