#pragma once
// A real browser for the tests of the web page: Debian's headless Chromium, driven over the
// W3C WebDriver protocol through chromedriver (both found on PATH, as scripts/bootstrap
// installs them).
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace httplib {
class Client;
}

class WebDriver {
public:
    // Starts chromedriver and a browser window of the given size, in the time zone given
    // (an IANA name; empty: this machine's). Throws std::runtime_error.
    WebDriver(int width, int height, const QString& timeZone = {});
    ~WebDriver();   // closes the browser and ends chromedriver
    WebDriver(const WebDriver&) = delete;
    WebDriver& operator=(const WebDriver&) = delete;

    void go(const QString& url);
    // The element a CSS selector finds first; empty when there is none.
    QString find(const QString& css);
    void type(const QString& element, const QString& text);
    void click(const QString& element);
    // Finds and clicks the element, again when the page drew it anew in between; false when
    // there is none.
    bool clickOn(const QString& css);
    // Runs a script in the page (its arguments are `arguments[0]` ...) and returns its value.
    QJsonValue script(const QString& body, const QJsonArray& args = {});
    QString text(const QString& css);   // the element's text as shown, or empty
    void resize(int width, int height);
    QByteArray screenshot();            // PNG of the window

    // Calls check every 50 ms until it is true or the time is up.
    static bool waitUntil(const std::function<bool()>& check, int timeoutMs);

private:
    QJsonValue call(const char* method, const QString& path, const QJsonObject& body = {});

    QTemporaryDir profile_;
    QProcess driver_;
    std::unique_ptr<httplib::Client> http_;
    QString session_;
};
