// Notices to the user's webhook: JSON {"text": ...} on the wire, sent without holding up the
// caller, one log line for a failed post and no second try.
#include "ops/Ops.h"
#include "ops/Webhook.h"
#include "program/Settings.h"
#include "support/RecordingServer.h"
#include "support/TestProgram.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <future>

namespace {
// A body that is not a JSON object parses to an empty object and so to an empty string; a
// malformed post fails the text comparison and does not crash.
QString PostedText(const RecordedRequest& r) { return QJsonDocument::fromJson(r.body).object().value(QStringLiteral("text")).toString(); }

TEST(Webhook, PostsTheTextAsJsonWithoutWaitingForTheReceiver)
{
    // Declared before the hook and so destroyed after it: whatever the hook still does on its way
    // out finds the receiver there.
    RecordingServer receiver;
    std::promise<void> release;
    // Both posts pass through the rule below and wait on this. A shared_future allows repeated
    // waits, and once the value is set the second post is not held at all.
    std::shared_future<void> released = release.get_future().share();
    receiver.addRule([released](const RecordedRequest&) -> std::optional<Reply> {
        released.wait();   // the receiver holds the post until the test lets it go
        return Reply::Text("ok");
    });
    Webhook hook(receiver.url(QStringLiteral("/hook/T0KEN")));
    // Quotes, a line break and Chinese text all have to survive the JSON encoding; the check below
    // compares the text after parsing, not the raw bytes.
    hook.post(QStringLiteral("多次登录失败，等待10分钟后继续！ \"quoted\"\n"));
    hook.post(QStringLiteral("停止挂机"));
    release.set_value();   // reached only because post() did not wait
    ASSERT_TRUE(hook.waitIdle(20000));

    const std::vector<RecordedRequest> posts = receiver.requests();
    // An ASSERT, because the lines below index both elements.
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].method, "POST");
    EXPECT_EQ(posts[0].path(), "/hook/T0KEN");
    EXPECT_EQ(posts[0].header("Content-Type"), "application/json");
    EXPECT_EQ(PostedText(posts[0]), QStringLiteral("多次登录失败，等待10分钟后继续！ \"quoted\"\n"));
    EXPECT_EQ(PostedText(posts[1]), QStringLiteral("停止挂机"));
    EXPECT_TRUE(hook.takeFailures().isEmpty());
}

TEST(Webhook, AFailedPostIsOneFailureLineAndIsNotTriedAgain)
{
    RecordingServer receiver;
    // An empty reply does double duty: it selects the address below and the number of requests the
    // receiver is expected to see.
    const struct {
        const char* what;
        std::optional<Reply> reply;   // none: nothing listens
    } cases[] = {
        {"server error", Reply::Text("down", 500)},
        {"connection dropped", Reply::Drop()},
        {"redirect elsewhere", Reply::Redirect("http://127.0.0.1:1/other")},
        {"nobody listening", std::nullopt},
    };
    for (const auto& c : cases) {
        // One receiver serves all the cases. Without clearing, the second case would count 2
        // requests where 1 is expected, and an old rule could answer for a new one.
        receiver.clearRules();
        receiver.clearRequests();
        if (c.reply)
            receiver.on("/hook/T0KEN", *c.reply);
        // The receiver keeps running in the last case too, so the post has to go to an unused port
        // to find nobody there.
        const QString url = c.reply ? receiver.url(QStringLiteral("/hook/T0KEN"))
                                    : QStringLiteral("http://127.0.0.1:%1/hook/T0KEN").arg(RecordingServer::UnusedPort());
        Webhook hook(url);
        hook.post(QStringLiteral("停止挂机"));
        ASSERT_TRUE(hook.waitIdle(20000)) << c.what;
        const QStringList failures = hook.takeFailures();
        ASSERT_EQ(failures.size(), 1) << c.what;
        EXPECT_TRUE(failures[0].startsWith(QStringLiteral("通知发送失败："))) << failures[0].toStdString();
        // The path of a webhook address works as its password, and failure lines end up in the
        // log, so the line may not quote the address.
        EXPECT_FALSE(failures[0].contains(QStringLiteral("T0KEN"))) << failures[0].toStdString();
        // A second try would show here as 2 requests.
        EXPECT_EQ(receiver.requestCount(), c.reply ? 1 : 0) << c.what;
        // Taking the failures also removes them; this is what lets a caller poll repeatedly and
        // still log a failure once.
        EXPECT_TRUE(hook.takeFailures().isEmpty());
    }
}

TEST(Webhook, QueuedNoticesAreSentBeforeItGoes)
{
    RecordingServer receiver;
    receiver.on("/hook", Reply::Text("ok", 200));
    {
        // The inner scope has no waitIdle(): the count of 3 holds only if the destructor sends
        // what is queued before it returns. The receiver lives outside the scope so it can be
        // asked afterwards.
        Webhook hook(receiver.url(QStringLiteral("/hook")));
        for (int i = 0; i < 3; ++i)
            hook.post(QString::number(i));
    }
    EXPECT_EQ(receiver.requestCount(), 3);
}

TEST(Webhook, OnlyHttpsOrThisMachine)
{
    // UrlProblem() returns an empty string for a usable address. The host has to match as a whole:
    // 127.0.0.1.example.com starts like the loopback address but names another machine, so a
    // prefix test would let it through. An address without a scheme is refused as well.
    const struct {
        const char* url;
        bool usable;
    } cases[] = {
        {"https://hooks.example.com/services/T0KEN", true},
        {"http://127.0.0.1:9000/hook", true},
        {"http://localhost/hook", true},
        {"http://[::1]:9000/hook", true},
        {"http://hooks.example.com/hook", false},   // the notice would cross the network in the clear
        {"http://127.0.0.1.example.com/hook", false},
        {"ftp://hooks.example.com/", false},
        {"hooks.example.com/hook", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Webhook::UrlProblem(QString::fromLatin1(c.url)).isEmpty(), c.usable) << c.url;
}

// The program's side: the setting, sealed at rest; the failures in the log.
TEST(Notices, TheWebhookSettingIsSealedAndItsFailuresAreLoggedOnce)
{
    RecordingServer receiver;
    receiver.on("/hook/T0KEN", Reply::Text("no", 403));
    TestProgram t;
    // Written before InstallOps(), which sets up the webhook from the stored setting.
    WriteIniSecret(t.p, UserInfoSection, WebhookUrlKey, receiver.url(QStringLiteral("/hook/T0KEN")));
    // Reads the raw settings file, not the setting through its accessor, so a token stored as
    // plain text would be found.
    EXPECT_FALSE(ReadFileText(t.p.settingsPath()).contains(QStringLiteral("T0KEN")));
    InstallOps(t.p);
    ASSERT_TRUE(t.p.ops->webhook);

    Notify(t.p, QStringLiteral("停止挂机"));
    // The post has to be finished before the ticks; a tick that ran earlier would find no failure
    // to log yet.
    ASSERT_TRUE(t.p.ops->webhook->waitIdle(20000));
    TickOps(t.p);
    // The second tick must add nothing: the first one has already taken the failure, so the log
    // keeps one line.
    TickOps(t.p);
    EXPECT_EQ(t.host.logLines.filter(QStringLiteral("通知发送失败：HTTP 403")).size(), 1) << t.host.logLines.join('\n').toStdString();
    EXPECT_TRUE(t.host.logLines.filter(QStringLiteral("T0KEN")).isEmpty());
    ASSERT_EQ(receiver.requestCount(), 1);
    // Only the end is compared, since Notify() puts a lead-in before the text, closed by a
    // full-width colon.
    EXPECT_TRUE(PostedText(receiver.last()).endsWith(QStringLiteral("：停止挂机")));
}

TEST(Notices, AWebhookThatIsNotHttpsIsTurnedOffWithAWarning)
{
    TestProgram t;
    WriteIniSecret(t.p, UserInfoSection, WebhookUrlKey, QStringLiteral("http://hooks.example.com/T0KEN"));
    InstallOps(t.p);
    // A refused address leaves the pointer null, so code that uses the webhook has to test it
    // first.
    EXPECT_FALSE(t.p.ops->webhook);
    EXPECT_EQ(t.warnings.filter(QStringLiteral("通知已关闭")).size(), 1) << t.warnings.join('\n').toStdString();
    EXPECT_TRUE(t.warnings.filter(QStringLiteral("T0KEN")).isEmpty());
}
}  // namespace
