#pragma once
// One part of the world kept per player (a tavern, an armory, ...), made on first use and saved
// with the world. T provides `static T layOut(World&, const Player&)`, `QJsonObject toJson()
// const` and `static T fromJson(const QJsonObject&)` (throwing std::runtime_error).
#include "sim/StateReader.h"

#include <QJsonObject>
#include <QString>

#include <map>

namespace sim {

class World;
struct Player;

template <class T>
class PerPlayer {
public:
    T& of(World& world, const Player& player);
    T* find(const QString& serverId, const QString& playerId)
    {
        const auto it = states_.find(key(serverId, playerId));
        return it == states_.end() ? nullptr : &it->second;
    }

    QJsonObject toJson() const
    {
        return WriteEachMember(states_, [](const T& state) { return state.toJson(); });
    }
    static PerPlayer fromJson(const QJsonObject& json, const char* what)
    {
        PerPlayer out;
        ReadEachMember(json, what, [&out](const QString& k, const QJsonObject& o) { out.states_.emplace(k, T::fromJson(o)); });
        return out;
    }

private:
    static QString key(const QString& serverId, const QString& playerId) { return serverId + u'/' + playerId; }
    std::map<QString, T> states_;
};

}  // namespace sim
