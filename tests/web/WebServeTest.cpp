// Where the page is served: the address, TLS for any other than this machine's, the token file,
// the address of 其他设置 taking effect as it is saved, and headless play that stops and starts
// again from the page.
#include "WebClient.h"
#include "play/Player.h"
#include "roles/OtherForm.h"
#include "web/WebToken.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {
using WebServe = WebTest;

// WebServe is another name for the WebTest fixture, which gives these tests a suite name of their
// own.
TEST_F(WebServe, TheTokenIsMadeOnceAndKeptForItsOwnerOnly)
{
    // Port 0 lets the system choose a free port, so runs side by side do not collide; port() then
    // tells which one it was.
    const WebService::Started first = web.serve(QStringLiteral("127.0.0.1:0"));
    ASSERT_TRUE(first.ok) << first.error.toStdString();
    ASSERT_EQ(first.newToken.size(), 32);
    // The token is shown to the user in its grouped form, while newToken holds the plain 32
    // characters.
    EXPECT_TRUE(WebService::Describe(first).contains(GroupedWebToken(first.newToken)));
    QFile file(WebTokenPath(t.p.dataDir()));
    EXPECT_TRUE(file.permissions() & QFileDevice::ReadOwner);
    // The mask joins four permissions, so a single one of them granted to the group or to others
    // makes the result non-zero and fails the check.
    EXPECT_FALSE(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther));
    EXPECT_TRUE(t.host.logLines.last().endsWith(QStringLiteral("网页已开启：") + first.url)) << t.host.logLines.last();
    // The log gets the address of the page but must not get the token, since the token is what
    // opens it.
    EXPECT_FALSE(t.host.logLines.join(u'\n').contains(first.newToken));

    // Serving again without a stop in between has to work. The token now comes from the file, so
    // there is no new one to tell.
    const WebService::Started again = web.serve(QStringLiteral("127.0.0.1:0"));
    ASSERT_TRUE(again.ok);
    EXPECT_TRUE(again.newToken.isEmpty());   // told only once
    EXPECT_FALSE(WebService::Describe(again).contains(first.newToken));
    WebClient c(port());
    // The token of the first start still logs in to the page of the second, which shows that it
    // was kept and not made anew.
    EXPECT_EQ(c.login(first.newToken).status, 200);

    // A damaged file is not replaced behind the user's back.
    web.stop();
    // Opening with WriteOnly empties the file first, so "half" becomes its whole content.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("half");
    file.close();
    const WebService::Started damaged = web.serve(QStringLiteral("127.0.0.1:0"));
    EXPECT_FALSE(damaged.ok);
    EXPECT_TRUE(damaged.error.contains(QStringLiteral("已损坏"))) << damaged.error.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Reading the file back shows that the failed start neither repaired nor replaced it. A new
    // token would have locked out whoever still uses the old one.
    EXPECT_EQ(file.readAll(), QByteArray("half"));
}

TEST_F(WebServe, AnAddressOfAnotherMachineNeedsTls)
{
    // All three settings are written on each call, the empty ones too, so that a row does not
    // inherit the certificate or origin of the row before.
    auto serveWith = [this](const QString& address, const QString& cert, const QString& key, const QString& origins) {
        WriteIniValue(t.p, UserInfoSection, WebTlsCertKey, cert);
        WriteIniValue(t.p, UserInfoSection, WebTlsKeyKey, key);
        WriteIniValue(t.p, UserInfoSection, WebOriginKey, origins);
        return web.serve(address);
    };
    const struct {
        const char* address;
        const char* cert;
        const char* key;
        const char* origins;
        const char* error;   // a piece of it
    } refused[] = {
        {"192.0.2.7:8480", "", "", "", "SSH 隧道"},
        {"0.0.0.0:8480", "", "", "", "反向代理"},
        {"example.org:8480", "", "", "https://example.org", "WebTlsCert"},
        {"0.0.0.0:8480", "/c.pem", "/k.pem", "", "WebOrigin"},
        {"127.0.0.1:0", "/c.pem", "", "", "要一起设置"},
        {"127.0.0.1:0", "", "", "https://q.example.org/path", "不是网页的来源地址"},
        {"127.0.0.1:0", "/missing/cert.pem", "/missing/key.pem", "", "无法读取网页的 TLS 证书"},
        {"127.0.0.1", "", "", "", "地址:端口"},
    };
    for (const auto& r : refused) {
        const WebService::Started s = serveWith(QString::fromUtf8(r.address), QString::fromUtf8(r.cert),
                                                QString::fromUtf8(r.key), QString::fromUtf8(r.origins));
        EXPECT_FALSE(s.ok) << r.address;
        // The piece of the message tells which rule refused the row; a bare failure could come
        // from a different rule than the one meant.
        EXPECT_TRUE(s.error.contains(QString::fromUtf8(r.error))) << r.address << ": " << s.error.toStdString();
        EXPECT_FALSE(web.serving());
    }

    // With a certificate the page is served over TLS, its cookie for TLS only.
    const QString cert = QDir(t.dir()).filePath(QStringLiteral("cert.pem"));
    const QString key = QDir(t.dir()).filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    // This makes a self-signed certificate. -nodes leaves the key without a passphrase, which
    // nobody could type here, and the subjectAltName names the IP because the client below
    // connects by address and verifies it.
    openssl.start(QStringLiteral("openssl"), {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                                              "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key,
                                              "-out", cert});
    ASSERT_TRUE(openssl.waitForFinished(30000) && openssl.exitCode() == 0) << openssl.readAllStandardError().toStdString();
    const WebService::Started tls = serveWith(QStringLiteral("127.0.0.1:0"), cert, key, {});
    // This is the first start in this data folder to succeed, so newToken must be filled for the
    // login below. The refused starts must not have used up the one time it is told.
    ASSERT_TRUE(tls.ok) << tls.error.toStdString();
    ASSERT_TRUE(tls.url.startsWith(QStringLiteral("https://127.0.0.1:")));
    const std::string body = "{\"token\":\"" + tls.newToken.toStdString() + "\"}";
    // The port is read before the lambda runs, as both the client and the Origin header need the
    // one actually chosen.
    const quint16 at = port();
    const std::string origin = "https://127.0.0.1:" + std::to_string(at);
    // The client call blocks until its answer is there, which is why it goes through OffThisThread
    // instead of being made directly.
    const Answer in = OffThisThread([&] {
        httplib::SSLClient c("127.0.0.1", at);
        // A self-signed certificate is its own issuer, so the same file serves as the list of
        // authorities and verification can stay switched on.
        c.set_ca_cert_path(cert.toStdString().c_str());
        c.enable_server_certificate_verification(true);
        httplib::Result r = c.Post("/api/login", {{"Origin", origin}}, body, "application/json");
        // A failed connection gives an empty result. It becomes a default Answer, so the status
        // check below fails instead of an empty result being read.
        return r ? Answer{r->status, r->body, r->headers} : Answer{};
    });
    EXPECT_EQ(in.status, 200) << in.body;
    EXPECT_NE(in.header("Set-Cookie").find("; Secure"), std::string::npos) << in.header("Set-Cookie");
}

TEST_F(WebServe, TheAddressOfTheOtherSettingsMovesThePageAsItIsSaved)
{
    web.followAddressChanges();
    // The address is handed straight to serve(), which does not write it to the settings; that is
    // why the form read below has an empty one.
    ASSERT_TRUE(web.serve(QStringLiteral("127.0.0.1:0")).ok);
    const QString before = web.url();
    t.p.SelectedRole = 1;
    OtherForm form = ReadOtherForm(t.p, 1);
    EXPECT_EQ(form.webAddress, QString());

    form.webAddress = QStringLiteral("localhost:0");
    ASSERT_TRUE(CheckOtherForm(t.p, form).isEmpty());
    QString said;
    // The order matters: check the form, move the page, and save only if the move succeeded.
    // Saving first would leave an address in the file that cannot be served.
    ASSERT_TRUE(ServeChangedWebAddress(t.p, form, &said)) << said.toStdString();
    SaveOtherForm(t.p, form, {1});
    EXPECT_TRUE(said.startsWith(QStringLiteral("网页已开启：http://localhost:"))) << said.toStdString();
    EXPECT_EQ(ReadIniValue(t.p, UserInfoSection, WebAddressKey, {}), QStringLiteral("localhost:0"));
    EXPECT_NE(web.url(), before);
    EXPECT_EQ(WebClient(port()).get("/").status, 200);

    // Refused: nothing is saved and the page stays where it was.
    form.webAddress = QStringLiteral("192.0.2.7:8480");
    // The check of the form looks at the address's shape; whether it can be served shows only on
    // trying, so both results are needed before saving.
    EXPECT_TRUE(CheckOtherForm(t.p, form).isEmpty());   // a well-formed address...
    EXPECT_FALSE(ServeChangedWebAddress(t.p, form, &said));   // ...that needs TLS
    EXPECT_TRUE(said.contains(QStringLiteral("SSH 隧道")));
    // A refusal must leave the running page alone, or a mistyped address would cut off the user
    // who is working through that page.
    EXPECT_TRUE(web.serving());
    EXPECT_EQ(ReadIniValue(t.p, UserInfoSection, WebAddressKey, {}), QStringLiteral("localhost:0"));

    // Emptied: the page closes.
    form.webAddress.clear();
    // An empty address counts as a successful change, not as an error, and the message then says
    // that the page is closed.
    ASSERT_TRUE(ServeChangedWebAddress(t.p, form, &said));
    EXPECT_EQ(said, QStringLiteral("网页已关闭"));
    EXPECT_FALSE(web.serving());
}

// Headless play stopped from the page starts again from it; a start while the last tick
// still finishes is refused.
TEST(WebPlayer, HeadlessPlayStopsAndStartsAgainFromThePage)
{
    // The application object has to exist before the Player, whose work and finished signal depend
    // on the event loop pumped below.
    WebTestApp();
    TestProgram t;
    Program& p = t.p;
    p.RoleCount = 1;
    p.role(1).GamePlayerName = QStringLiteral("赵安");
    p.RoleTicked[1] = true;
    PrepareDataFolder(p);
    Player player(p);
    int finished = 0;
    QObject::connect(&player, &Player::finished, [&] { ++finished; });
    // An empty string means that play started; any other text is the reason why it did not.
    const PlayControl control{[&] { return player.start() ? QString() : QStringLiteral("还未真正停止挂机，请稍等几秒钟！"); },
                              [&] {
                                  // This only asks for a stop and returns at once. That play has
                                  // really ended is told later by the finished signal.
                                  player.requestStop();
                                  return QString();
                              }};
    // Handles events for at most 2000 rounds with a millisecond's sleep in each, so a hang ends in
    // a failure after some seconds. The condition is asked once more at the end, so one met in the
    // last round still counts.
    auto pumpUntil = [](const std::function<bool()>& done) {
        for (int k = 0; k < 2000 && !done(); ++k) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };

    ASSERT_EQ(StartPlayFromWeb(p, control).status, 200);
    EXPECT_TRUE(p.Running);
    // No events are pumped while the flag is down, so the state "stopping" holds still for the
    // checks that follow.
    p.SchedulerIdle = false;   // a tick is under way
    EXPECT_EQ(StopPlayFromWeb(p, control).body.value(QStringLiteral("message")).toString(),
              QStringLiteral("正在停止挂机：当前的请求完成后停止"));
    EXPECT_EQ(PlayState(p), QStringLiteral("stopping"));
    EXPECT_TRUE(p.StopRequested);
    EXPECT_EQ(StartPlayFromWeb(p, control).status, 409);
    // Once the flag is up again the pending stop can complete, and the finished signal arrives
    // through the pumped events.
    p.SchedulerIdle = true;
    ASSERT_TRUE(pumpUntil([&] { return finished == 1; }));
    EXPECT_EQ(PlayState(p), QStringLiteral("stopped"));

    ASSERT_EQ(StartPlayFromWeb(p, control).status, 200);
    EXPECT_TRUE(p.Running);
    // The stop of the first round must not carry over, or the new play would be asked to stop as
    // soon as it began.
    EXPECT_FALSE(p.StopRequested);
    StopPlayFromWeb(p, control);
    ASSERT_TRUE(pumpUntil([&] { return finished == 2; }));
    const QString log = t.host.logLines.join(u'\n');
    // Two starts and two stops, though start was asked for three times: the one refused with 409
    // leaves no line in the log.
    EXPECT_EQ(log.count(QStringLiteral("  开始挂机")), 2) << log;
    EXPECT_EQ(log.count(QStringLiteral("  停止挂机")), 2) << log;
}
}  // namespace
