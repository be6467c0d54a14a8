// A role's proxy carries every request of its session, from the portal login to the game.
#include "ground/GameError.h"
#include "net/HttpProxy.h"
#include "program/Settings.h"
#include "session/PlayerStatus.h"
#include "session/PortalSettings.h"
#include "session/SessionKeeper.h"
#include "store/SecretBox.h"
#include "store/ValueCodec.h"
#include "support/LoopbackProxy.h"
#include "support/SimPortals.h"
#include "support/TestProgram.h"

#include <gtest/gtest.h>
#include <mutex>

namespace {
struct ProxyCase {
    LoopbackProxy::Kind kind;
    const char* name;
};
void PrintTo(const ProxyCase& c, std::ostream* os) { *os << c.name; }

class ProxyLogin : public ::testing::TestWithParam<ProxyCase> {
protected:
    void SetUp() override
    {
        portals.server.setLogSink([this](const QString& line) {
            std::lock_guard lock(mutex);
            simLog << line;
        });
        // A host name only the proxy knows: a request that bypassed it could not even be sent.
        WriteIniValue(p, UserInfoSection, OfficialPortalKey,
                      QStringLiteral("http://www.sanguo.invalid:%1").arg(portals.server.port()));
        addRole(1, QStringLiteral("官网三国时代"), QStringLiteral("zhao"), QStringLiteral("demo-zhao"));
        addRole(2, QStringLiteral("360三国时代"), QStringLiteral("li"), QStringLiteral("demo-li"));
    }
    void addRole(int n, const QString& channel, const QString& user, const QString& password)
    {
        p.RoleCount = static_cast<qint16>(n);
        RoleRecord& r = p.role(n);
        r.GameCop = channel;
        r.GameUser = user;
        r.GamePwd = password;
        r.GameServer = QStringLiteral("1区");
        SaveRoleSettings(p, static_cast<quint8>(n), SaveResetDefaults);
    }
    void useProxy(const char* password)
    {
        RoleRecord& r = p.role(1);
        r.ProxyUrl = proxy.url();
        r.ProxyUser = QStringLiteral("bob");
        r.ProxyPwd = QString::fromLatin1(password);
    }
    int simRequests()
    {
        std::lock_guard lock(mutex);
        return static_cast<int>(simLog.size());
    }

    TestProgram tp;
    Program& p = tp.p;
    SimPortals portals{p};
    LoopbackProxy proxy{GetParam().kind, "bob", "s3cret", portals.server.port()};
    std::mutex mutex;
    QStringList simLog;
};

TEST_P(ProxyLogin, EveryRequestOfTheRoleGoesThroughItsProxyAndNoOtherRoles)
{
    useProxy("s3cret");
    EnsureLogin(p, 1);
    ASSERT_FALSE(p.GatewayUrl.isEmpty());
    EXPECT_EQ(p.role(1).GamePlayerName, QStringLiteral("赵安"));
    const QStringList through = proxy.requests();
    if (GetParam().kind == LoopbackProxy::Kind::Http) {
        // One request per proxy connection: the proxy saw exactly what the world answered.
        EXPECT_EQ(through.size(), simRequests()) << through.join('\n').toStdString();
        EXPECT_TRUE(through.first().startsWith(QStringLiteral("GET http://www.sanguo.invalid:"))) << through.first().toStdString();
    } else {
        EXPECT_TRUE(through.contains(QStringLiteral("CONNECT www.sanguo.invalid:%1").arg(portals.server.port())))
            << through.join('\n').toStdString();
    }
    EXPECT_TRUE(through.filter(QStringLiteral("s1.sanguo.localhost")).size() > 0);   // the game's own pages and gateway

    // The next role has no proxy: its login goes straight to the world.
    const int before = static_cast<int>(proxy.requests().size());
    EnsureLogin(p, 2);
    EXPECT_FALSE(p.GatewayUrl.isEmpty());
    EXPECT_EQ(proxy.requests().size(), before);

    // Back to role 1, in the session it kept: its request goes through its proxy again (on a
    // connection of its own, the one it had being closed meanwhile), and no login.
    EnsureLogin(p, 1);
    RefreshPlayerStatus(p, 1);
    const QStringList back = proxy.requests().mid(before);
    ASSERT_EQ(back.size(), 1) << back.join('\n').toStdString();
    EXPECT_TRUE(back.first().contains(QStringLiteral("s1.sanguo.localhost"))) << back.first().toStdString();
    EXPECT_TRUE(back.first().startsWith(GetParam().kind == LoopbackProxy::Kind::Http ? QStringLiteral("POST ") : QStringLiteral("CONNECT ")));

    // Its proxy taken away meanwhile: the next visit logs in, without one.
    p.role(1).ProxyUrl.clear();
    const int direct = simRequests();
    EnsureLogin(p, 2);
    EnsureLogin(p, 1);
    EXPECT_EQ(proxy.requests().size(), before + 1);
    EXPECT_GT(simRequests(), direct);
    EXPECT_FALSE(p.GatewayUrl.isEmpty());
}

TEST_P(ProxyLogin, AProxyThatRefusesTheCredentialsLetsNothingThrough)
{
    useProxy("wrong");
    EXPECT_THROW(
        {
            p.Running = true;
            EnsureLogin(p, 1);
        },
        GameError);
    EXPECT_TRUE(p.GatewayUrl.isEmpty());
    EXPECT_GT(proxy.refused(), 0);
    EXPECT_EQ(simRequests(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ProxyLogin,
                         ::testing::Values(ProxyCase{LoopbackProxy::Kind::Http, "http"},
                                           ProxyCase{LoopbackProxy::Kind::Socks5, "socks5"}));

TEST(ProxySettings, PasswordIsSealedAtRestAndARoleWithoutProxyKeepsItsSection)
{
    TestProgram tp;
    Program& p = tp.p;
    p.RoleCount = 2;
    for (int n = 1; n <= 2; ++n) {
        p.role(n).GameCop = QStringLiteral("官网三国时代");
        p.role(n).GamePwd = QStringLiteral("pw");
    }
    p.role(1).ProxyUrl = QStringLiteral("socks5://10.1.2.3:1080");
    p.role(1).ProxyUser = QStringLiteral("bob");
    p.role(1).ProxyPwd = QStringLiteral("pr0xy-pass");
    SaveRoleSettings(p, 1, SaveResetDefaults);
    SaveRoleSettings(p, 2, SaveResetDefaults);

    const QString stored = DecodeIniText(p.settings.value(RoleSection(1), QStringLiteral("ProxyPwd")).value_or(QString()));
    EXPECT_TRUE(SecretBox::IsSealed(stored)) << stored.toStdString();
    EXPECT_FALSE(ReadFileText(p.settingsPath()).contains(EncodeIniText(QStringLiteral("pr0xy-pass"))));
    EXPECT_FALSE(p.settings.keys(RoleSection(2)).contains(QStringLiteral("ProxyUrl")));

    tp.reload();
    EXPECT_EQ(tp.p.role(1).ProxyUrl, QStringLiteral("socks5://10.1.2.3:1080"));
    EXPECT_EQ(tp.p.role(1).ProxyUser, QStringLiteral("bob"));
    EXPECT_EQ(tp.p.role(1).ProxyPwd, QStringLiteral("pr0xy-pass"));
    EXPECT_TRUE(tp.p.role(2).ProxyUrl.isEmpty());
    for (const char* key : {"ProxyPwd", "proxypwd", "WebhookUrl", "GamePwd"})
        EXPECT_TRUE(IsSecretKey(QString::fromLatin1(key))) << key;
    EXPECT_FALSE(IsSecretKey(QStringLiteral("ProxyUrl")));
}

TEST(ProxySettings, UrlsThatCannotBeUsedAreNamed)
{
    const struct {
        const char* url;
        bool usable;
    } cases[] = {
        {"http://10.0.0.2:3128", true},
        {"https://proxy.example:8443", true},
        {"socks5://127.0.0.1:1080", true},
        {"socks5h://proxy:1080", true},
        {"ftp://proxy:21", false},
        {"proxy:3128", false},
        {"socks5://bob:secret@proxy:1080", false},   // the password belongs in ProxyPwd
        {"http://proxy:3128/path", false},
        {"http://", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProxyUrlProblem(QString::fromLatin1(c.url)).isEmpty(), c.usable) << c.url;
}
}  // namespace
