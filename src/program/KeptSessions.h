#pragma once
// The game sessions of the roles served earlier, kept while other roles are served, so that
// coming back to a role is a switch instead of a login. Only memory holds them: no cookie,
// session password or game link of a kept session is written anywhere.
#include "ground/Dates.h"
#include "net/HttpProxy.h"

#include <QString>

#include <map>
#include <memory>

class WinInetHttp;
struct RoleRecord;

// How long sessions are kept ([UserInfo] KeepSessions, SessionIdleMinutes, SessionMaxHours).
struct SessionPolicy {
    // Game servers of this kind end a session unused for half an hour (the servlet default):
    // a session is let go a little before that.
    static constexpr qint32 DefaultIdleMinutes = 25;
    static constexpr qint32 DefaultMaxHours = 12;

    bool keep = true;                                  // false: one shared session, every switch a login
    double idleLimit = DefaultIdleMinutes * OneMinute; // unused this long: closed
    double maxAge = DefaultMaxHours * 60 * OneMinute;  // opened this long ago: logged in afresh
};

// What a login reads besides the gateway (the player status, buildings, backpack, garrison)
// is read again on a switch once it is older than this.
inline constexpr double SessionRefreshAge = 10 * OneMinute;

// One role's session: its own client (cookies, referer, proxy) and gateway.
struct KeptSession {
    std::shared_ptr<WinInetHttp> http;
    QString gateway;
    QString account;        // whose session it is (KeptSessionAccount when it was opened)
    HttpProxy proxy;        // the role's proxy it was opened through
    double openedAt = 0;
    double lastUsedAt = 0;  // the last answer the game gave in it
    double statusAt = 0;    // the player status was last read
    double refreshedAt = 0; // the refreshes after a login last ran
    // Switched to without a login, and not answered since: an ended session shows here.
    bool untried = false;
};

// Whose session a role would open: its channel, account and server. A role whose login data
// changed under its number (edited, or the list shifted) no longer owns the kept session.
QString KeptSessionAccount(const RoleRecord& role);
HttpProxy RoleProxy(const RoleRecord& role);

class KeptSessions {
public:
    SessionPolicy policy;

    // The role's session if it may serve now: its owner and proxy unchanged, neither idle too
    // long nor too old. One that may not is closed. Null when there is none.
    KeptSession* usable(quint8 role, const RoleRecord& record, double now);
    // Whether usable() would give one (nothing is closed).
    bool serves(quint8 role, const RoleRecord& record, double now) const;
    KeptSession* find(quint8 role);
    const KeptSession* find(quint8 role) const;
    KeptSession& keep(quint8 role, KeptSession session);
    void forget(quint8 role);
    void forgetAll();
    // Closes the sessions (but `live`'s) unused longer than the idle limit or older than the
    // age limit.
    void closeStale(quint8 live, double now);
    // The role was removed from the list: the roles after it move up one number.
    void roleRemoved(quint8 role);
    size_t keptCount() const { return sessions_.size(); }

private:
    bool stale(const KeptSession& s, double now) const;
    bool fits(const KeptSession& s, const RoleRecord& record, double now) const;
    std::map<quint8, KeptSession> sessions_;
};
