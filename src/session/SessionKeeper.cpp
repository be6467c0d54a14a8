#include "session/SessionKeeper.h"

#include "ground/Clock.h"
#include "ground/GameError.h"
#include "ground/Host.h"
#include "ground/Wait.h"
#include "net/WinInetHttp.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "program/Settings.h"
#include "session/ChannelLogin.h"
#include "session/GameEntry.h"
#include "session/LoginHttp.h"
#include "session/PlayerStatus.h"

#include <algorithm>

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

// The refreshes that follow a login. A kept session notes when they ran, so that a switch to
// it repeats them only once they are old.
void RefreshAfterLogin(Program& p, quint8 role, bool skipRefresh)
{
    const std::shared_ptr<WinInetHttp> http = p.Http;
    const auto kept = [&]() -> KeptSession* {
        KeptSession* s = p.Sessions.find(role);
        return s && s->http == http ? s : nullptr;   // a request that failed let it go
    };
    RefreshPlayerStatus(p, role);
    if (KeptSession* s = kept())
        s->statusAt = p.clock->now();
    if (skipRefresh)
        return;
    for (const auto& refresh : p.PostLoginRefreshes)
        refresh(p, role);
    WaitMs(p, 0);
    RefreshRoleListLine(p, role);
    if (KeptSession* s = kept())
        s->refreshedAt = p.clock->now();
}

// The live session may go on serving its role: it is not kept (the shared session of one
// role at a time), or it is and is neither idle too long nor too old.
bool LiveSessionFits(const Program& p)
{
    const auto role = static_cast<quint8>(p.CurrentRole);
    return !p.Sessions.policy.keep || !p.Sessions.find(role) || p.Sessions.serves(role, p.Roles[role], p.clock->now());
}

bool LiveSessionServes(Program& p)
{
    if (LiveSessionFits(p))
        return true;
    p.Sessions.forget(static_cast<quint8>(p.CurrentRole));
    p.GatewayUrl.clear();
    return false;
}

// The live session stays kept for its role while another is served; its connections close.
// False when the live client is no kept session's.
bool PutLiveSessionAside(Program& p)
{
    KeptSession* live = p.Sessions.find(static_cast<quint8>(p.CurrentRole));
    if (!live || live->http != p.Http)
        return false;
    live->http->CloseConnections();
    return true;
}

void KeepLiveSession(Program& p, quint8 role)
{
    if (!p.Sessions.policy.keep)
        return;
    const double now = p.clock->now();
    const RoleRecord& r = p.role(role);
    // The game keeps one session per account: entering here ended the one it had elsewhere.
    for (int other = 1; other <= p.RoleCount; ++other) {
        const RoleRecord& o = p.role(other);
        if (other != role && !r.GamePlayerID.isEmpty() && o.GamePlayerID == r.GamePlayerID && o.GameCop == r.GameCop)
            p.Sessions.forget(static_cast<quint8>(other));
    }
    p.Sessions.closeStale(role, now);
    p.Sessions.keep(role, KeptSession{p.Http, p.GatewayUrl, KeptSessionAccount(r), p.SessionProxy, now, now});
}

// Makes the role's kept session the live one without a request; its refreshes run again when
// they are old. False when the role has no session to switch to, or the game has ended it.
bool SwitchToKeptSession(Program& p, quint8 role, bool skipRefresh)
{
    const double now = p.clock->now();
    KeptSession* kept = p.Sessions.usable(role, p.role(role), now);
    if (!kept)
        return false;
    PutLiveSessionAside(p);
    kept->http->SetTimeOut(p.HttpTimeOutMs);   // changed in the settings meanwhile, perhaps
    p.Http = kept->http;
    p.GatewayUrl = kept->gateway;
    p.SessionProxy = kept->proxy;
    p.CurrentRole = role;
    p.LoginFailures = 0;
    kept->untried = true;
    p.Sessions.closeStale(role, now);
    const bool statusOld = now - kept->statusAt > SessionRefreshAge;
    const bool refreshesOld = !skipRefresh && now - kept->refreshedAt > SessionRefreshAge;
    if (!statusOld && !refreshesOld)
        return true;
    try {
        RefreshAfterLogin(p, role, skipRefresh || !refreshesOld);
    } catch (const SessionEnded&) {
        return false;   // it has left the store: the role logs in
    }
    return true;
}

}  // namespace

bool KeptSessionLost(Program& p, const WinInetHttp& http)
{
    const auto role = static_cast<quint8>(p.CurrentRole);
    const KeptSession* kept = p.Sessions.find(role);
    if (!kept || kept->http.get() != &http)
        return false;
    const bool endedByTheGame = kept->untried && http.AnsweredTimeOut();
    p.Sessions.forget(role);
    return endedByTheGame;
}

void NoteSessionAnswered(Program& p, const WinInetHttp& http)
{
    KeptSession* kept = p.Sessions.find(static_cast<quint8>(p.CurrentRole));
    if (!kept || kept->http.get() != &http)
        return;
    kept->lastUsedAt = p.clock->now();
    kept->untried = false;
}

bool SessionAtHand(const Program& p, quint8 role)
{
    if (!p.GatewayUrl.isEmpty() && role == p.CurrentRole)
        return LiveSessionFits(p);
    return p.Sessions.policy.keep && p.Sessions.serves(role, p.Roles[role], p.clock->now());
}

void LoadSessionPolicy(Program& p)
{
    SessionPolicy& policy = p.Sessions.policy;
    policy.keep = ReadIniInt32(p, UserInfoSection, KeepSessionsKey, 1) != 0;
    policy.idleLimit = std::max(1, ReadIniInt32(p, UserInfoSection, SessionIdleMinutesKey, SessionPolicy::DefaultIdleMinutes)) * OneMinute;
    policy.maxAge = std::max(1, ReadIniInt32(p, UserInfoSection, SessionMaxHoursKey, SessionPolicy::DefaultMaxHours)) * 60 * OneMinute;
}

void ForgetKeptSession(Program& p, quint8 role)
{
    p.Sessions.forget(role);
    if (role == p.CurrentRole)
        p.GatewayUrl.clear();
}

void EnsureLogin(Program& p, quint8 role, bool skipRefresh, qint16& nation)
{
    if (!p.GatewayUrl.isEmpty() && role == p.CurrentRole && LiveSessionServes(p))
        return;
    if (p.Sessions.policy.keep && SwitchToKeptSession(p, role, skipRefresh))
        return;
    WaitMs(p, 0);
    PutLiveSessionAside(p);
    p.Sessions.forget(role);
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
    if (!p.GatewayUrl.isEmpty()) {
        WriteLog(p, role, QStringLiteral("登录成功"));   // unattended play shows each role coming in
        KeepLiveSession(p, role);
    }
    RefreshAfterLogin(p, role, skipRefresh);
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
    // The role's proxy carries all of its session, from the portal login on. The attempt gets a
    // client of its own: a kept session's client keeps its proxy and cookies, and the transport
    // outcome read below is this attempt's (another role's proxy down must not keep this role
    // from its portal).
    p.SessionProxy = RoleProxy(r);
    FreshHttpClient(p);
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
