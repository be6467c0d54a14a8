#include "session/SessionKeeper.h"

#include "net/ActivityLog.h"
#include "net/WinInetHttp.h"
#include "session/ChannelLogin.h"
#include "session/GameEntry.h"
#include "session/LoginHttp.h"
#include "session/PlayerStatus.h"
#include "shell/GameError.h"
#include "shell/Host.h"
#include "shell/Program.h"
#include "shell/Wait.h"

namespace {

[[noreturn]] void LoginFailed() { throw GameError(ErrLogin, QStringLiteral("登录失败")); }

// The role list shows "name(nation)"; rebuild it when the login taught us something new.
void RefreshRoleListLine(Program& p, quint8 role)
{
    const RoleRecord& r = p.role(role);
    const QString shown = r.GamePlayerName + u'(' + r.GamePlayerNation + u')';
    if (!p.host->roleListLine(role).contains(shown))
        p.host->refreshRoleList();
}

}  // namespace

void EnsureLogin(Program& p, quint8 role, bool skipRefresh, qint16& nation)
{
    if (!p.GatewayUrl.isEmpty() && role == p.CurrentRole)
        return;
    WaitMs(p, 0);
    do {
        p.throwIfStopping();
        LoginRole(p, role, nation);
        WaitMs(p, 0);
        // A stop during the attempt cut it short: that is no failed login.
        p.throwIfStopping();
        if (p.Http->IsTimeOut == 2)
            LoginFailed();
        if (!p.GatewayUrl.isEmpty())
            break;
        WriteLog(p, role, QStringLiteral("登陆失败，正在重新登录！"));
        WaitMs(p, 0);
        if (++p.LoginFailures >= LoginAttemptLimit)
            LoginFailed();
        // Without unattended play one attempt is made, and what follows runs even if it failed.
    } while (p.GatewayUrl.isEmpty() && p.Running);

    p.LoginFailures = 0;
    p.CurrentRole = role;
    if (!p.GatewayUrl.isEmpty())
        WriteLog(p, role, QStringLiteral("登录成功"));   // unattended play shows each role coming in
    RefreshPlayerStatus(p, role);
    if (!skipRefresh) {
        for (const auto& refresh : p.PostLoginRefreshes)
            refresh(p, role);
        WaitMs(p, 0);
        RefreshRoleListLine(p, role);
    }
    WaitMs(p, 0);
}

void EnsureLogin(Program& p, quint8 role, bool skipRefresh)
{
    qint16 nation = DefaultNation;
    EnsureLogin(p, role, skipRefresh, nation);
}

void LoginRole(Program& p, quint8 role, qint16& nation)
{
    const RoleRecord& r = p.role(role);
    p.GatewayUrl.clear();
    // The transport outcome read below is this attempt's: another role's failed request (its
    // proxy down, say) must not keep this role from its portal.
    p.Http->IsTimeOut = 0;
    // The role's proxy carries all of its session, from the portal login on.
    p.SessionProxy = HttpProxy{r.ProxyUrl.trimmed(), r.ProxyUser, r.ProxyPwd};
    p.Http->SetProxy(p.SessionProxy);
    if (!r.GameUrl.isEmpty())
        EnterFromStoredUrl(p, role, nation);
    if (r.GameCop != UrlOnlyChannel && p.GatewayUrl.isEmpty() && p.Http->IsTimeOut != 2)
        ChannelLogin(p, role, nation);
}

void EnterFromStoredUrl(Program& p, quint8 role, qint16& nation)
{
    try {
        FreshHttpClient(p);
        QString page = GetPageWithCredential(p, p.role(role).GameUrl);
        p.Http->RefreshCookie();
        EnterGame(p, page, role, nation);
    } catch (const std::exception&) {
        p.GatewayUrl.clear();
    }
}
