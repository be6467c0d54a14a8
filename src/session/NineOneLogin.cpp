// The 91 portal: the account service checks a salted MD5 of the password, then the 91 game site,
// given the login's cookie, hands the account over to the game through a chain of redirects
// and a frame.
#include "ground/GameError.h"
#include "net/Js.h"
#include "net/UrlEncoding.h"
#include "net/WinInetHttp.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "session/ChannelLogin.h"
#include "session/LoginHttp.h"
#include "session/PageText.h"
#include "session/PortalForms.h"
#include "session/PortalSettings.h"

#include <QRegularExpression>

namespace {

const QString Gb2312 = QStringLiteral("gb2312");

[[noreturn]] void Refused() { throw GameError(ErrLogin, QString()); }

QString TimeStamp(Program& p) { return QString::number(static_cast<qint64>(p.JsSlots[0].getJsTime())); }

// The service prescribes the password's characters (low eight bits each) followed by its salt.
QString PasswordDigest(Program& p, const QString& password, const QString& saltHex)
{
    static const QRegularExpression hexPairs(QStringLiteral("^([0-9A-Fa-f]{2})+$"));
    if (!hexPairs.match(saltHex).hasMatch()) {
        WriteLog(p, 0, QStringLiteral("设置 ") + NineOneSaltKey + QStringLiteral(" 不是十六进制文本，无法登录91帐号"));
        throw LoginStepError("the 91 salt setting is not hex");
    }
    return Js::GetMd5(password + QString::fromLatin1(QByteArray::fromHex(saltHex.toLatin1()))).toLower();
}

bool Accepted(const QString& answer)
{
    return answer.contains(QStringLiteral("登录成功")) || answer.contains(QStringLiteral("登陆成功"));
}

// The account login: its address carries the digest, which works as the password. The check
// code is sent empty; a service that asks for one refuses, and the log says why.
QString SignIn(Program& p, const QString& user, const QString& password, const ChannelPortalSettings& portals)
{
    const QString digest = PasswordDigest(p, password, portals.nineOneSaltHex);
    const QString answer = GetPageWithCredential(
        p,
        portals.nineOneAccount + QStringLiteral("/AjaxAction/AC_userlogin.ashx?CallBack=jsonp") + TimeStamp(p)
            + QStringLiteral("&siteflag=255&nduseraction=login&txtUserName=") + EncodeQueryValue(user)
            + QStringLiteral("&txtPassword=") + digest + QStringLiteral("&checkcode="),
        Gb2312);
    if (!Accepted(answer) && answer.contains(QStringLiteral("验证码")))
        WriteLog(p, 0, QStringLiteral("91帐号 ") + user + QStringLiteral(" 登录需要验证码，无法自动登录，请先在浏览器中登录一次"));
    return answer;
}

}  // namespace

QString NineOneHomePage(Program& p) { return ReadChannelPortals(p).nineOneSite + QStringLiteral("/sgsd/"); }

QString Login91(Program& p, const QString& user, const QString& password)
{
    const ChannelPortalSettings portals = ReadChannelPortals(p);
    FreshHttpClient(p, {portals.nineOneAccount, portals.nineOneSite});
    if (!Accepted(SignIn(p, user, password, portals)))
        Refused();
    p.Http->RefreshCookie();

    const QString check = GetPage(p, portals.nineOneSite + QStringLiteral("/SGSD/RegCheckAjaxHandler.ashx?cmd=23&sc=0&cc=2&t=")
                                         + TimeStamp(p));
    const QString serverId = TextAfterMarker(check, QStringLiteral("LeftMenu=False|"), QStringLiteral(","));
    const QString handOver = GetPageAs(
        p,
        portals.nineOneSite + QStringLiteral("/SGSD/LoginGame.ashx?ServerID=") + EncodeQueryValue(serverId)
            + QStringLiteral("&Channel=5&LoginBack=") + EncodeUrlParam(NineOneHomePage(p)),
        true, Gb2312);
    const QString script = QStringLiteral("window.location.href=\"");
    const qsizetype next = handOver.lastIndexOf(script);
    if (next < 0)
        throw LoginStepError("the 91 hand-over page has no next address");
    GetPageAs(p, TextAfterMarker(handOver.mid(next), script, QStringLiteral("\"")), false, Gb2312);
    GetPageAs(p, RedirectTarget(p), false, Gb2312);
    const QString framePage = GetPageAs(p, RedirectTarget(p), true, Gb2312);
    const qsizetype src = framePage.lastIndexOf(QStringLiteral("src=\""));
    if (src < 0)
        throw LoginStepError("the 91 game page has no frame");
    const QString frame = TextAfterMarker(framePage.mid(src), QStringLiteral("src=\""), QStringLiteral("\""));
    return GetPage(p, LinkInFolder(UrlDirectory(p.Http->GetReferer()), frame));
}
