// The 91 login on the wire.
#include "PortalWire.h"
#include "support/QtPrint.h"

#include "ground/GameError.h"
#include "program/Settings.h"
#include "session/ChannelLogin.h"
#include "session/PageText.h"
#include "session/PortalSettings.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

class NineOneLogin : public PortalWireTest {
protected:
    void servePortal(const QString& loginAnswer = QStringLiteral("jsonp1({\"code\":\"1\",\"message\":\"登录成功\"})"))
    {
        server.on("/passport/AjaxAction/AC_userlogin.ashx",
                  Reply::Text(Gb2312(loginAnswer)).header("Set-Cookie", "ND91=L1; path=/"));
        server.on("/site91/SGSD/RegCheckAjaxHandler.ashx", Reply::Text("1|LeftMenu=False|7,7区|"));
        server.on("/site91/SGSD/LoginGame.ashx",
                  Reply::Text(Gb2312(QStringLiteral("<script>function b(){window.location.href=\"/home\";}\n"
                                                    "window.location.href=\"%1\";</script>进入游戏")
                                         .arg(url(QStringLiteral("/site91/SGSD/GameLogin.aspx?t=1"))))));
        server.on("/site91/SGSD/GameLogin.aspx", Reply::Redirect(urlBytes("/game91/sso.jsp?t=2")));
        server.on("/game91/sso.jsp", Reply::Redirect(urlBytes("/game91/web/index.jsp?s=3")));
        server.on("/game91/web/index.jsp", Reply::Text("<img src=\"../logo.png\"><iframe src=\"list.jsp?s=3\"></iframe>"));
        server.on("/game91/web/list.jsp", Reply::Text("SERVER LIST"));
    }
    // The requests so far with their time stamps (the clock's milliseconds) read as "T".
    QStringList stamped() const
    {
        static const QRegularExpression stamp(QStringLiteral("(jsonp|[?&]t=)1[0-9]{12}"));
        QStringList out = lines();
        for (QString& line : out) {
            EXPECT_TRUE(line.contains(stamp) || !line.contains(QStringLiteral("AjaxAction"))) << line;
            line.replace(stamp, QStringLiteral("\\1T"));
        }
        return out;
    }
    static QString loginTarget(const QString& digest, const QString& checkCode = QString())
    {
        return QStringLiteral("GET /passport/AjaxAction/AC_userlogin.ashx?CallBack=jsonpT")
            + QStringLiteral("&siteflag=255&nduseraction=login&txtUserName=ann%26co&txtPassword=") + digest
            + QStringLiteral("&checkcode=") + checkCode;
    }
    // The digest worked out independently: the password's bytes (one per character) and the salt.
    static QString Digest(const QByteArray& passwordBytes)
    {
        return QString::fromLatin1(
            QCryptographicHash::hash(passwordBytes + QByteArray::fromHex("c8fdb9fa7367736d2d706f7274616c"),
                                     QCryptographicHash::Md5).toHex());
    }
};

TEST_F(NineOneLogin, SignsInWithTheSaltedDigestAndFollowsTheHandOverToTheServerList)
{
    servePortal();
    EXPECT_EQ(Login91(tp.p, QStringLiteral("ann&co"), QStringLiteral("p@ss=1 +")), QStringLiteral("SERVER LIST"));
    const QString digest = Digest("p@ss=1 +");
    EXPECT_EQ(stamped(), (QStringList{
                           loginTarget(digest),
                           "GET /site91/SGSD/RegCheckAjaxHandler.ashx?cmd=23&sc=0&cc=2&t=T",
                           "GET /site91/SGSD/LoginGame.ashx?ServerID=7&Channel=5&LoginBack=http%3A%2F%2F127.0.0.1%3A"
                               + QString::number(server.port()) + "%2Fsite91%2Fsgsd%2F",
                           "GET /site91/SGSD/GameLogin.aspx?t=1",   // the last script redirect
                           "GET /game91/sso.jsp?t=2",
                           "GET /game91/web/index.jsp?s=3",
                           "GET /game91/web/list.jsp?s=3",          // the last frame, in the page's folder
                       }));
    // The login cookie goes to the game site, and only after the service accepted the login.
    const auto r = requests();
    EXPECT_TRUE(r[0].header("Cookie").isNull());
    for (size_t i = 1; i < r.size(); ++i)
        EXPECT_EQ(r[i].header("Cookie"), "ND91=L1") << i;
    EXPECT_FALSE(tp.p.LogText.contains(digest));
}

TEST_F(NineOneLogin, DigestTakesEachCharactersLowByteAndTheSaltFromItsSetting)
{
    servePortal();
    Login91(tp.p, QStringLiteral("ann&co"), QStringLiteral("密a"));   // 密 is U+5BC6: its low byte is 0xC6
    EXPECT_EQ(stamped().value(0), loginTarget(Digest("\xC6" "a")));

    const QString notHex[] = {QStringLiteral("c8fdb9f"), QStringLiteral("zz"), QString()};
    for (const QString& salt : notHex) {
        server.clearRequests();
        WriteIniValue(tp.p, UserInfoSection, NineOneSaltKey, salt);
        if (salt.isEmpty())
            continue;   // an empty setting reads as the default
        EXPECT_THROW(Login91(tp.p, QStringLiteral("ann"), QStringLiteral("pw")), LoginStepError);
        EXPECT_EQ(server.requestCount(), 0);
        EXPECT_TRUE(host.logLines.last().contains(NineOneSaltKey));
    }
}

TEST_F(NineOneLogin, EitherSuccessWordIsAcceptedAnythingElseRaisesTheLoginError)
{
    const struct {
        const char* answer;
        bool accepted;
    } answers[] = {
        {"jsonp1({\"code\":\"1\",\"message\":\"登录成功\"})", true},
        {"jsonp1({\"code\":\"1\",\"message\":\"登陆成功\"})", true},
        {"jsonp1({\"code\":\"-1\",\"message\":\"帐号或密码错误\"})", false},
        {"", false},
    };
    for (const auto& a : answers) {
        server.clearRules();
        server.clearRequests();
        servePortal(QString::fromUtf8(a.answer));
        if (a.accepted) {
            EXPECT_EQ(Login91(tp.p, QStringLiteral("ann"), QStringLiteral("pw")), QStringLiteral("SERVER LIST")) << a.answer;
            continue;
        }
        try {
            Login91(tp.p, QStringLiteral("ann"), QStringLiteral("pw"));
            ADD_FAILURE() << "accepted " << a.answer;
        } catch (const GameError& e) {
            EXPECT_EQ(e.code, ErrLogin);
            EXPECT_TRUE(e.description.isEmpty());
        }
        EXPECT_EQ(server.requestCount(), 1) << a.answer;
    }
}

TEST_F(NineOneLogin, AServiceThatAsksForACheckCodeRefusesWithALogLineAndNothingIsAsked)
{
    servePortal(QStringLiteral("jsonp1({\"code\":\"-3\",\"message\":\"请输入验证码\"})"));
    addRole(QStringLiteral("91三国时代"));
    qint16 nation = 5;
    ChannelLogin(tp.p, 1, nation);
    EXPECT_TRUE(tp.p.GatewayUrl.isEmpty());
    EXPECT_EQ(stamped(), QStringList{loginTarget(Digest("p@ss=1 +"))});   // the key sent empty, nothing else
    ASSERT_EQ(host.logLines.size(), 1);
    EXPECT_TRUE(host.logLines[0].contains(QStringLiteral("91帐号 ann&co 登录需要验证码，无法自动登录")))
        << host.logLines[0].toStdString();
}

}  // namespace
