#include "program/KeptSessions.h"

#include "net/WinInetHttp.h"
#include "store/RoleRecord.h"

QString KeptSessionAccount(const RoleRecord& role)
{
    return role.GameCop + u'\n' + role.GameUser + u'\n' + role.GameServer + u'\n' + role.GamePlayerID;
}

HttpProxy RoleProxy(const RoleRecord& role) { return HttpProxy{role.ProxyUrl.trimmed(), role.ProxyUser, role.ProxyPwd}; }

bool KeptSessions::stale(const KeptSession& s, double now) const
{
    return now - s.lastUsedAt > policy.idleLimit || now - s.openedAt > policy.maxAge;
}

bool KeptSessions::fits(const KeptSession& s, const RoleRecord& record, double now) const
{
    return !stale(s, now) && s.account == KeptSessionAccount(record) && s.proxy == RoleProxy(record);
}

KeptSession* KeptSessions::usable(quint8 role, const RoleRecord& record, double now)
{
    KeptSession* s = find(role);
    if (s && !fits(*s, record, now)) {
        forget(role);
        return nullptr;
    }
    return s;
}

bool KeptSessions::serves(quint8 role, const RoleRecord& record, double now) const
{
    const KeptSession* s = find(role);
    return s && fits(*s, record, now);
}

KeptSession* KeptSessions::find(quint8 role)
{
    const auto it = sessions_.find(role);
    return it == sessions_.end() ? nullptr : &it->second;
}

const KeptSession* KeptSessions::find(quint8 role) const
{
    const auto it = sessions_.find(role);
    return it == sessions_.end() ? nullptr : &it->second;
}

KeptSession& KeptSessions::keep(quint8 role, KeptSession session)
{
    return sessions_[role] = std::move(session);
}

void KeptSessions::forget(quint8 role) { sessions_.erase(role); }

void KeptSessions::forgetAll() { sessions_.clear(); }

void KeptSessions::closeStale(quint8 live, double now)
{
    std::erase_if(sessions_, [&](const auto& entry) { return entry.first != live && stale(entry.second, now); });
}

void KeptSessions::roleRemoved(quint8 role)
{
    std::map<quint8, KeptSession> moved;
    for (auto& [n, s] : sessions_)
        if (n != role)
            moved.emplace(n > role ? static_cast<quint8>(n - 1) : n, std::move(s));
    sessions_ = std::move(moved);
}
