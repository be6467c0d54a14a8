#include "session/AccountForm.h"

#include "ground/Browser.h"
#include "net/WinInetHttp.h"
#include "program/Program.h"
#include "program/Settings.h"
#include "session/ChannelLogin.h"
#include "session/GameEntry.h"
#include "session/SessionKeeper.h"

namespace {
const QString NotBuilt = QStringLiteral("暂不支持此渠道登录，此渠道的登录将在以后的版本中提供");
constexpr int LongestServerName = 4;

// The text after every occurrence of `marker`, up to `end`; pieces without `end` are skipped.
QStringList PiecesAfter(const QString& page, const QString& marker, const QString& end)
{
    QStringList pieces;
    for (qsizetype at = page.indexOf(marker); at >= 0; at = page.indexOf(marker, at)) {
        // Stepping past the marker keeps the loop from finding the same one again. For marker "a:"
        // and end ";", the page "a:x;a:y" gives only "x", because "y" has no end.
        at += marker.size();
        const qsizetype stop = page.indexOf(end, at);
        if (stop >= 0)
            pieces << page.mid(at, stop - at);
    }
    return pieces;
}
}  // namespace

QStringList AccountChannels()
{
    QStringList names;
    for (const Channel& c : Channels())
        names << c.name;
    return names << UrlOnlyChannel;
}

QStringList ServerNamesOnPage(const QString& page)
{
    QStringList names;
    // If a font element does not close with "-", its piece runs on to a later "-</font>" and picks
    // up markup. The length limit drops such long pieces.
    for (const QString& name : PiecesAfter(page, QStringLiteral("<font class=\"input_text\">"), QStringLiteral("-</font>")))
        if (name.size() <= LongestServerName)
            names << name;
    if (page.contains(QStringLiteral("{\"serverlist\"")))
        names << PiecesAfter(page, QStringLiteral("\"realname\":\""), QStringLiteral("\""));
    return names;
}

AccountForm::AccountForm(Program& p) : p_(p) {}

AccountForm::AccountForm(Program& p, int role) : p_(p), role_(role)
{
    const RoleRecord& r = p_.role(role);
    // This comes first because urlEntry looks at channel_. It also disables the server list, so
    // the confirm call below can only fetch servers and never reaches store.
    setChannel(r.GameCop);
    user_ = urlEntry() ? r.GameUrl : r.GameUser;
    if (!urlEntry()) {
        QString message;
        confirm(false, message);
        openingMessage_ = message;
    }
    // Set after the fetch, because fetchServers clears server_.
    server_ = r.GameServer;
}

void AccountForm::setChannel(const QString& channel)
{
    channel_ = channel;
    serverListEnabled_ = false;
}

void AccountForm::setUser(const QString& user)
{
    // Only a real change makes the list stale; setting the same text again keeps it.
    if (user != user_)
        serverListEnabled_ = false;
    user_ = user;
}

void AccountForm::setPassword(const QString& password)
{
    if (password != password_)
        serverListEnabled_ = false;
    password_ = password;
}

bool AccountForm::urlEntry() const { return channel_ == UrlOnlyChannel; }

QString AccountForm::portalAddress() const
{
    if (urlEntry())
        return UrlHint;
    const Channel* c = FindChannel(channel_);
    if (!c)
        return {};
    if (!c->login)
        return NotBuilt;
    if (const QString notReady = ChannelNotReady(p_, *c); !notReady.isEmpty())
        return notReady;
    return c->startPage ? c->startPage(p_) : QString();
}

QString AccountForm::typedPassword() const
{
    return keepsStoredPassword() ? p_.role(role_).GamePwd : password_;
}

bool AccountForm::confirm(bool dialogVisible, QString& message)
{
    message.clear();
    user_ = user_.trimmed();
    password_ = password_.trimmed();
    if (!(urlEntry() || !typedPassword().isEmpty()) || user_.isEmpty() || channel_.isEmpty()) {
        message = FillEverything;
        return false;
    }
    if (!urlEntry() && !serverListEnabled_) {
        fetchServers(dialogVisible, message);
        return false;
    }
    if (urlEntry() ? serverText_.trimmed().isEmpty() : server_.isEmpty()) {
        message = FillEverything;
        return false;
    }
    return storeAccount(message);
}

bool AccountForm::fetchServers(bool dialogVisible, QString& message)
{
    const Channel* c = FindChannel(channel_);
    if (!c || !c->login) {
        message = c ? NotBuilt : FillEverything;
        return false;
    }
    if (const QString notReady = ChannelNotReady(p_, *c); !notReady.isEmpty()) {
        message = notReady;
        return false;
    }
    servers_.clear();
    server_.clear();
    QString page;
    try {
        page = RunPortalLogin(p_, channel_, user_, typedPassword(), QString());
    } catch (const std::exception&) {
        // A portal page without what the walk needs: no servers to list.
    }
    // The portal login started a fresh client: whichever role was logged in is not any more.
    p_.GatewayUrl.clear();
    p_.CurrentRole = 0;
    servers_ = ServerNamesOnPage(page);
    if (servers_.isEmpty()) {
        message = p_.Http->IsTimeOut != 0 ? QStringLiteral("连接渠道网站失败，请检查网络后再试！") : CheckAccount;
        return false;
    }
    serverListEnabled_ = true;
    if (dialogVisible)
        message = PickServer;
    return true;
}

bool AccountForm::storeAccount(QString& message)
{
    if (urlEntry() && !IsWebAddress(user_)) {
        message = QStringLiteral("登录Url请填写进入游戏后浏览器地址栏中的网址（以 http:// 或 https:// 开头）");
        return false;
    }
    int n = role_;
    if (!changeMode()) {
        if (p_.RoleCount >= p_.capacity) {
            message = QStringLiteral("已达到帐号上限，不能再新增了。");
            return false;
        }
        n = p_.RoleCount + 1;
        p_.role(n) = RoleRecord{};
        p_.RoleCount = static_cast<qint16>(n);
    }
    RoleRecord& r = p_.role(n);
    r.GamePwd = typedPassword();
    r.GameCop = channel_;
    if (urlEntry()) {
        r.GameServer = serverText_.trimmed();
        r.GameUser.clear();
        // Another game link may be another account: the entry learns the account anew.
        if (r.GameUrl != user_)
            r.GamePlayerID.clear();
        r.GameUrl = user_;
    } else {
        r.GameServer = server_;
        r.GameUser = user_;
        r.GameUrl.clear();
        r.GamePlayerID.clear();
    }
    // One login; a failure is logged by the session keeper and the role is stored all the same.
    // The changed account starts a session of its own.
    ForgetKeptSession(p_, static_cast<quint8>(n));
    p_.CurrentRole = 0;
    try {
        qint16 nation = DefaultNation;
        EnsureLogin(p_, static_cast<quint8>(n), true, nation);
    } catch (const std::exception&) {
    }
    // Only a new role starts from the default settings; a changed one keeps its own.
    SaveRoleSettings(p_, static_cast<quint8>(n), changeMode() ? SaveRewrite : SaveResetDefaults);
    return true;
}
