/*
 * Drives a headless Chromium through chromedriver, speaking the W3C WebDriver protocol over HTTP.
 * The constructor starts the driver, reads the port from its output and opens a session, whose id
 * is part of the later command paths; the destructor ends the session, then the process. Commands
 * go through call(), which unwraps the answer's value and throws std::runtime_error on failure.
 * Elements are handled as the id strings that find() returns.
 */
#include "support/WebDriver.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <httplib.h>
#include <unistd.h>

#include <stdexcept>

namespace {
// The key W3C WebDriver names an element by.
const QString ElementKey = QStringLiteral("element-6066-11e4-a52e-4f735466cecf");

QString Program(const char* name)
{
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (path.isEmpty())
        throw std::runtime_error(std::string(name) + " is not installed (scripts/bootstrap installs chromium and chromium-driver)");
    return path;
}

QJsonArray BrowserArguments(const QString& profile, int width, int height)
{
    QJsonArray args{QStringLiteral("--headless"), QStringLiteral("--disable-gpu"), QStringLiteral("--no-first-run"),
                    QStringLiteral("--disable-background-networking"), QStringLiteral("--disable-component-update"),
                    QStringLiteral("--disable-sync"), QStringLiteral("--disable-dev-shm-usage"),
                    QStringLiteral("--user-data-dir=") + profile, QStringLiteral("--window-size=%1,%2").arg(width).arg(height)};
    // Chromium refuses to start as root with its sandbox on; users are never root.
    if (::geteuid() == 0)
        args.append(QStringLiteral("--no-sandbox"));
    return args;
}
}

WebDriver::WebDriver(int width, int height, const QString& timeZone)
{
    const QString chromium = Program("chromium");
    // The browser inherits the driver's environment, so TZ set here reaches the pages. The system
    // environment is copied first because the process gets exactly the set it is given.
    if (!timeZone.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TZ"), timeZone);
        driver_.setProcessEnvironment(env);
    }
    driver_.setProgram(Program("chromedriver"));
    // Port 0 lets the driver choose a free port, which it prints; the loop below reads it from
    // there.
    driver_.setArguments({QStringLiteral("--port=0")});
    driver_.setProcessChannelMode(QProcess::MergedChannels);
    driver_.start();
    QString said;
    static const QRegularExpression started(QStringLiteral("started successfully on port (\\d+)"));
    QRegularExpressionMatch port;
    const qint64 until = QDateTime::currentMSecsSinceEpoch() + 20000;
    // Output can arrive in pieces, so it is gathered in said and matched as a whole. The loop
    // gives up after 20 seconds, or as soon as the process has ended, with the output in the
    // message.
    while (!(port = started.match(said)).hasMatch()) {
        if (QDateTime::currentMSecsSinceEpoch() > until || driver_.state() == QProcess::NotRunning)
            throw std::runtime_error("chromedriver did not start: " + said.toStdString());
        driver_.waitForReadyRead(100);
        said += QString::fromUtf8(driver_.readAll());
    }
    http_ = std::make_unique<httplib::Client>("127.0.0.1", port.captured(1).toInt());
    http_->set_read_timeout(60, 0);
    const QJsonObject options{{QStringLiteral("binary"), chromium},
                              {QStringLiteral("args"), BrowserArguments(profile_.path(), width, height)}};
    const QJsonObject capabilities{
        {QStringLiteral("alwaysMatch"),
         QJsonObject{{QStringLiteral("browserName"), QStringLiteral("chrome")}, {QStringLiteral("goog:chromeOptions"), options}}}};
    const QJsonValue session = call("POST", QStringLiteral("/session"), {{QStringLiteral("capabilities"), capabilities}});
    session_ = session.toObject().value(QStringLiteral("sessionId")).toString();
    if (session_.isEmpty())
        throw std::runtime_error("chromium did not start: " + QJsonDocument(session.toObject()).toJson().toStdString());
}

WebDriver::~WebDriver()
{
    // An exception must not leave a destructor, so a failed DELETE is swallowed and the process is
    // still stopped. The session goes first, while the driver is there to close the browser.
    try {
        if (!session_.isEmpty())
            call("DELETE", QStringLiteral("/session/") + session_);
    } catch (const std::exception&) {
    }
    driver_.terminate();
    // Five seconds to end by itself, then it is killed. The last wait collects a killed process
    // and returns at once for one already finished.
    if (!driver_.waitForFinished(5000))
        driver_.kill();
    driver_.waitForFinished(5000);
}

QJsonValue WebDriver::call(const char* method, const QString& path, const QJsonObject& body)
{
    const std::string target = path.toStdString();
    const std::string json = QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString();
    // The body is sent with POST only; GET and DELETE ignore it.
    httplib::Result r = std::string(method) == "GET"  ? http_->Get(target.c_str())
                      : std::string(method) == "DELETE" ? http_->Delete(target.c_str())
                                                        : http_->Post(target.c_str(), json, "application/json");
    if (!r)
        throw std::runtime_error("chromedriver did not answer " + target);
    const QJsonObject answer = QJsonDocument::fromJson(QByteArray::fromStdString(r->body)).object();
    const QJsonValue value = answer.value(QStringLiteral("value"));
    // A missing element is an ordinary result, not a failure: the error object is returned, find()
    // sees no element key in it and gives an empty string. Other answers than 200 throw with the
    // driver's error in the text, which clickOn() searches.
    if (r->status != 200 && !(r->status == 404 && value.toObject().value(QStringLiteral("error")).toString() == QLatin1String("no such element")))
        throw std::runtime_error(target + ": " + QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact).toStdString());
    return value;
}

void WebDriver::go(const QString& url) { call("POST", QStringLiteral("/session/%1/url").arg(session_), {{QStringLiteral("url"), url}}); }

QString WebDriver::find(const QString& css)
{
    const QJsonValue found = call("POST", QStringLiteral("/session/%1/element").arg(session_),
                                  {{QStringLiteral("using"), QStringLiteral("css selector")}, {QStringLiteral("value"), css}});
    return found.toObject().value(ElementKey).toString();
}

void WebDriver::type(const QString& element, const QString& text)
{
    call("POST", QStringLiteral("/session/%1/element/%2/value").arg(session_, element), {{QStringLiteral("text"), text}});
}

void WebDriver::click(const QString& element)
{
    call("POST", QStringLiteral("/session/%1/element/%2/click").arg(session_, element));
}

bool WebDriver::clickOn(const QString& css)
{
    // The page may redraw between find and click, which makes the element id stale, so the element
    // is looked up afresh, up to five times. Other errors pass on to the caller. False means
    // nothing matched or all five attempts were stale.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const QString element = find(css);
        if (element.isEmpty())
            return false;
        try {
            click(element);
            return true;
        } catch (const std::runtime_error& e) {
            if (std::string(e.what()).find("stale element") == std::string::npos)
                throw;
        }
    }
    return false;
}

QJsonValue WebDriver::script(const QString& body, const QJsonArray& args)
{
    // The body runs as the body of a function: it needs its own return to give a value, and finds
    // args as arguments[0] and so on.
    return call("POST", QStringLiteral("/session/%1/execute/sync").arg(session_),
                {{QStringLiteral("script"), body}, {QStringLiteral("args"), args}});
}

QString WebDriver::text(const QString& css)
{
    // The selector travels as an argument and is not pasted into the script, so quotes in it need
    // no escaping. A missing element reads as empty text.
    return script(QStringLiteral("const e = document.querySelector(arguments[0]); return e ? e.innerText : '';"), {css}).toString();
}

void WebDriver::resize(int width, int height)
{
    call("POST", QStringLiteral("/session/%1/window/rect").arg(session_),
         {{QStringLiteral("width"), width}, {QStringLiteral("height"), height}});
}

QByteArray WebDriver::screenshot()
{
    return QByteArray::fromBase64(call("GET", QStringLiteral("/session/%1/screenshot").arg(session_)).toString().toLatin1());
}

bool WebDriver::waitUntil(const std::function<bool()>& check, int timeoutMs)
{
    // Counts only the sleeps, so a slow check makes the real wait longer. A timeout of 100 checks
    // at 0, 50 and 100; a timeout of 0 still checks once.
    for (int waited = 0; waited <= timeoutMs; waited += 50) {
        if (check())
            return true;
        QThread::msleep(50);
    }
    return false;
}
