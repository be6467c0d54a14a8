// The web page of headless play in a real browser: headless Chromium opens the page of
// `quillmoor play --web` against the simulated world, gives the token, sees the roles and the
// log as it is written, runs a task, unticks a role and stops play.
#include "sim/Accounts.h"
#include "sim/Server.h"
#include "support/QuillmoorProcess.h"
#include "support/SimPortals.h"
#include "support/WebDriver.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {
class WebPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.start(0);
        PointAtSim(dir.path(), world);
        addRole("zhao", "demo-zhao", "1区");
        addRole("qian", "demo-qian", "2区");
        set("Role1", "TaskList", QStringLiteral("11"));
        set("Role2", "TaskList", QStringLiteral("1"));
    }
    void TearDown() override
    {
        if (play.state() != QProcess::NotRunning) {
            play.kill();
            play.waitForFinished(10000);
        }
    }
    void set(const char* section, const char* key, const QString& value)
    {
        const ProcessRun r = RunQuillmoor(dir.path(), {"settings", "set", QString::fromLatin1(section), QString::fromLatin1(key), value});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
    void addRole(const char* user, const char* password, const char* server)
    {
        const ProcessRun r = RunQuillmoor(dir.path(),
                                          {"roles", "add", "--channel", "官网三国时代", "--user", QString::fromUtf8(user),
                                           "--server", QString::fromUtf8(server)},
                                          QByteArray(password) + '\n');
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
    // Reads play's output until the pattern shows; its first group, or empty.
    QString awaitOutput(const QRegularExpression& pattern, int timeoutMs = 30000)
    {
        for (int waited = 0; waited < timeoutMs; waited += 50) {
            out += QString::fromUtf8(play.readAllStandardOutput());
            if (const QRegularExpressionMatch m = pattern.match(out); m.hasMatch())
                return m.captured(1);
            play.waitForReadyRead(50);
        }
        return {};
    }
    int logLines(WebDriver& browser) { return browser.script(QStringLiteral("return document.querySelectorAll('#log li').length;")).toInt(); }
    bool logShows(WebDriver& browser, const QString& text)
    {
        return browser.script(QStringLiteral("return [...document.querySelectorAll('#log li')].some(l => l.textContent.includes(arguments[0]));"),
                              {text})
            .toBool();
    }
    // Kept for the README when QUILLMOOR_WEB_SCREENSHOTS names a folder.
    void keepScreenshot(WebDriver& browser, const char* name)
    {
        const QString folder = qEnvironmentVariable("QUILLMOOR_WEB_SCREENSHOTS");
        if (folder.isEmpty())
            return;
        QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(browser.screenshot());
    }

    QTemporaryDir dir;
    sim::Server world{sim::MakeDemoWorld(7)};
    QProcess play;
    QString out;
};

TEST_F(WebPage, TheBrowserSeesPlayAndStopsIt)
{
    // The program on a server in China, the user's phone in Brazil.
    StartQuillmoor(play, dir.path(), {"play", "--web", "127.0.0.1:0"}, {QStringLiteral("TZ=Asia/Shanghai")});
    const QString url = awaitOutput(QRegularExpression(QStringLiteral("网页已开启：(http://127\\.0\\.0\\.1:\\d+/)")));
    ASSERT_FALSE(url.isEmpty()) << out.toStdString();
    const QString token = awaitOutput(QRegularExpression(QStringLiteral("网页访问令牌：([a-z2-7-]+)")));
    ASSERT_FALSE(token.isEmpty()) << out.toStdString();
    ASSERT_FALSE(awaitOutput(QRegularExpression(QStringLiteral("(2 \\[钱明\\] 登录成功)"))).isEmpty()) << out.toStdString();

    WebDriver browser(1280, 900, QStringLiteral("America/Sao_Paulo"));
    browser.go(url);
    ASSERT_TRUE(WebDriver::waitUntil([&] { return browser.script(QStringLiteral("return !document.getElementById('loginPanel').hidden;")).toBool(); }, 10000));
    browser.type(browser.find(QStringLiteral("#tokenInput")), QStringLiteral("wrong-token"));
    ASSERT_TRUE(browser.clickOn(QStringLiteral("#loginButton")));
    ASSERT_TRUE(WebDriver::waitUntil([&] { return browser.text(QStringLiteral("#loginError")) == QStringLiteral("访问令牌不正确"); }, 10000))
        << browser.text(QStringLiteral("#loginError")).toStdString();
    // A wrong token makes the next try wait a second.
    QThread::msleep(1100);
    browser.script(QStringLiteral("document.getElementById('tokenInput').value = '';"));
    browser.type(browser.find(QStringLiteral("#tokenInput")), token);
    ASSERT_TRUE(browser.clickOn(QStringLiteral("#loginButton")));

    // The roles as `status` shows them, with their tasks.
    ASSERT_TRUE(WebDriver::waitUntil([&] { return browser.text(QStringLiteral("#roles")).contains(QStringLiteral("钱明")); }, 15000))
        << browser.text(QStringLiteral("body")).toStdString();
    const QString first = browser.text(QStringLiteral(".role[data-role='1']"));
    EXPECT_TRUE(first.contains(QStringLiteral("赵安")) && first.contains(QStringLiteral("1区")) && first.contains(QStringLiteral("官网三国时代"))
                && first.contains(QStringLiteral("收资源")) && first.contains(QStringLiteral("收摇钱树")))
        << first.toStdString();
    EXPECT_EQ(browser.text(QStringLiteral("#state")), QStringLiteral("挂机中"));
    // Times as the window shows them, and in the browser's own zone beside them.
    EXPECT_TRUE(browser.text(QStringLiteral("#serverClock")).endsWith(QStringLiteral("（UTC+8）")))
        << browser.text(QStringLiteral("#serverClock")).toStdString();
    EXPECT_TRUE(browser.text(QStringLiteral("#localClock")).endsWith(QStringLiteral("（UTC-3）")))
        << browser.text(QStringLiteral("#localClock")).toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("本地 "))) << first.toStdString();
    ASSERT_TRUE(WebDriver::waitUntil([&] { return logShows(browser, QStringLiteral("2 [钱明] 登录成功")); }, 10000));
    keepScreenshot(browser, "web-page.png");

    // A task run from the page: new lines arrive as they are written.
    const int before = logLines(browser);
    ASSERT_TRUE(browser.clickOn(QStringLiteral(".role[data-role='1'] li[data-task='0'] button.run")));
    ASSERT_TRUE(WebDriver::waitUntil([&] { return logShows(browser, QStringLiteral("1 [赵安] 网页操作：立即执行“收资源”")); }, 10000));
    EXPECT_TRUE(WebDriver::waitUntil([&] { return logLines(browser) > before; }, 15000));
    EXPECT_FALSE(awaitOutput(QRegularExpression(QStringLiteral("(1 \\[赵安\\] 网页操作：立即执行)"))).isEmpty());
    // The role runs it in the session it keeps: the card says since when, and no login follows.
    EXPECT_TRUE(WebDriver::waitUntil([&] { return browser.text(QStringLiteral(".role[data-role='1'] .session")).startsWith(QStringLiteral("会话保持自 ")); }, 10000));

    // The second role unticked.
    ASSERT_TRUE(browser.clickOn(QStringLiteral(".role[data-role='2'] input.tick")));
    EXPECT_TRUE(WebDriver::waitUntil([&] { return !browser.find(QStringLiteral(".role.off[data-role='2']")).isEmpty(); }, 10000));

    // Stop: play stops and the page says so; the program keeps serving the page.
    ASSERT_TRUE(browser.clickOn(QStringLiteral("#stopButton")));
    ASSERT_TRUE(WebDriver::waitUntil([&] { return browser.text(QStringLiteral("#state")) == QStringLiteral("已停止"); }, 20000))
        << browser.text(QStringLiteral("#state")).toStdString();
    EXPECT_TRUE(browser.script(QStringLiteral("return !document.getElementById('stoppedBanner').hidden;")).toBool());
    EXPECT_FALSE(awaitOutput(QRegularExpression(QStringLiteral("\\d  (停止挂机)"))).isEmpty()) << out.toStdString();
    EXPECT_EQ(out.count(QStringLiteral("1 [赵安] 登录成功")), 1) << out.toStdString();
    EXPECT_EQ(play.state(), QProcess::Running);
    // On a phone, opened again: the cookie keeps the session, no token is asked for.
    browser.resize(390, 844);
    browser.go(url);
    ASSERT_TRUE(WebDriver::waitUntil([&] { return browser.text(QStringLiteral("#state")) == QStringLiteral("已停止"); }, 10000))
        << browser.text(QStringLiteral("body")).toStdString();
    EXPECT_TRUE(browser.script(QStringLiteral("return document.getElementById('loginPanel').hidden;")).toBool());
    keepScreenshot(browser, "web-page-phone.png");

    ::kill(static_cast<pid_t>(play.processId()), SIGTERM);
    ASSERT_TRUE(play.waitForFinished(30000));
    EXPECT_EQ(play.exitCode(), 0);
}
}  // namespace
