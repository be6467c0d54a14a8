#pragma once
// One part of the world kept per player (a tavern, an armory, ...), made on first use and saved
// with the world. T provides `static T layOut(World&, const Player&)`, `QJsonObject toJson()
// const` and `static T fromJson(const QJsonObject&)` (throwing std::runtime_error).
#include <QJsonObject>
#include <QString>

#include <map>
#include <stdexcept>
#include <string>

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
        QJsonObject out;
        for (const auto& [k, state] : states_)
            out.insert(k, state.toJson());
        return out;
    }
    static PerPlayer fromJson(const QJsonObject& json, const char* what)
    {
        PerPlayer out;
        for (auto it = json.begin(); it != json.end(); ++it) {
            if (!it.value().isObject())
                throw std::runtime_error(std::string(what) + " \"" + it.key().toStdString() + "\" is not an object");
            out.states_.emplace(it.key(), T::fromJson(it.value().toObject()));
        }
        return out;
    }

private:
    static QString key(const QString& serverId, const QString& playerId) { return serverId + u'/' + playerId; }
    std::map<QString, T> states_;
};

}  // namespace sim
