/*
 * Keeps sessions in a map keyed by account, so open() replaces whatever session the account had.
 * use() both checks and renews: it needs the same server and player within the idle limit, and
 * erases a session it finds expired. The caller passes in the time; nothing here reads a clock.
 */
#include "sim/Sessions.h"

#include <QJsonObject>

#include <stdexcept>

namespace sim {

void Sessions::open(const QString& gameUser, const QString& serverId, const QString& playerId, qint64 nowMs)
{
    byAccount_[gameUser] = Session{serverId, playerId, nowMs};
}

bool Sessions::use(const QString& gameUser, const QString& serverId, const QString& playerId, qint64 nowMs)
{
    if (everyoneIn_) return true;
    const auto it = byAccount_.find(gameUser);
    if (it == byAccount_.end() || it->second.serverId != serverId || it->second.playerId != playerId)
        return false;
    // Idle for exactly the limit still counts as live, as in describe().
    if (nowMs - it->second.lastUseMs > idleLimitMs_) {
        byAccount_.erase(it);
        return false;
    }
    // An earlier nowMs never moves the last use backwards.
    it->second.lastUseMs = std::max(it->second.lastUseMs, nowMs);
    return true;
}

bool Sessions::end(const QString& gameUser)
{
    return byAccount_.erase(gameUser) > 0;
}

void Sessions::setIdleLimitMs(qint64 ms)
{
    if (ms < 1000) throw std::invalid_argument("a session must last at least one second");
    idleLimitMs_ = ms;
}

QJsonArray Sessions::describe(qint64 nowMs) const
{
    QJsonArray out;
    for (const auto& [gameUser, s] : byAccount_)
        out.append(QJsonObject{{"gameUser", gameUser},
                               {"server", s.serverId},
                               {"playerID", s.playerId},
                               {"idleSeconds", double((nowMs - s.lastUseMs) / 1000)},
                               {"live", nowMs - s.lastUseMs <= idleLimitMs_}});
    return out;
}

}  // namespace sim
