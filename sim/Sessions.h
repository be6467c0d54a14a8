#pragma once
// The game sessions the servers hand out at entry: one per game account, on the server it
// entered last. A session ends when it has gone unused too long, or when its account enters
// again elsewhere (another server, or its owner in a browser). Short-lived: not saved.
#include <QJsonArray>
#include <QString>

#include <map>

namespace sim {

class Sessions {
public:
    static constexpr qint64 kDefaultIdleLimitMs = 30 * 60 * 1000;

    // The account entered the server as this player: any session it had elsewhere ends.
    void open(const QString& gameUser, const QString& serverId, const QString& playerId, qint64 nowMs);
    // Whether the player's account holds a live session on that server; a live one counts as
    // used now.
    bool use(const QString& gameUser, const QString& serverId, const QString& playerId, qint64 nowMs);
    // The account was entered somewhere else: its session ends. False when it had none.
    bool end(const QString& gameUser);

    // Every player counts as entered, for good: the world of tests that play a feature without
    // a login.
    void letEveryoneIn() { everyoneIn_ = true; }

    qint64 idleLimitMs() const { return idleLimitMs_; }
    void setIdleLimitMs(qint64 ms);   // throws std::invalid_argument below one second
    QJsonArray describe(qint64 nowMs) const;

private:
    struct Session {
        QString serverId;
        QString playerId;
        qint64 lastUseMs = 0;
    };
    std::map<QString, Session> byAccount_;
    qint64 idleLimitMs_ = kDefaultIdleLimitMs;
    bool everyoneIn_ = false;
};

}  // namespace sim
