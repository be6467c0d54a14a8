#pragma once
// Reading a feature's part of the world's state file: members of one object, failing with the
// object's name when a member has the wrong kind (an absent member reads as empty).
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace sim {

struct StateReader {
    const QJsonObject& o;
    const char* what;

    QJsonValue member(const char* key) const { return o.value(QLatin1String(key)); }
    [[noreturn]] void fail(const char* key, const char* kind) const
    {
        throw std::runtime_error(std::string(what) + ": \"" + key + "\" is not " + kind);
    }
    qint64 number(const char* key) const
    {
        const QJsonValue v = member(key);
        if (!v.isUndefined() && !v.isDouble())
            fail(key, "a number");
        return static_cast<qint64>(v.toDouble());
    }
    bool flag(const char* key) const
    {
        const QJsonValue v = member(key);
        if (!v.isUndefined() && !v.isBool())
            fail(key, "true or false");
        return v.toBool();
    }
    QString text(const char* key) const
    {
        const QJsonValue v = member(key);
        if (!v.isUndefined() && !v.isString())
            fail(key, "a text");
        return v.toString();
    }
    QJsonArray list(const char* key) const
    {
        const QJsonValue v = member(key);
        if (!v.isUndefined() && !v.isArray())
            fail(key, "a list");
        return v.toArray();
    }
    QJsonObject object(const char* key) const
    {
        const QJsonValue v = member(key);
        if (!v.isUndefined() && !v.isObject())
            fail(key, "an object");
        return v.toObject();
    }
};

// Every entry of a list read as an object; `read` gets a reader named `what`.
template <class F>
void ReadEach(const QJsonArray& list, const char* what, F read)
{
    for (const QJsonValue& v : list) {
        if (!v.isObject())
            throw std::runtime_error(std::string(what) + ": an entry is not an object");
        const QJsonObject o = v.toObject();
        read(StateReader{o, what});
    }
}

// Every member of a map of objects (such as the cities by player): read(key, object).
template <class F>
void ReadEachMember(const QJsonObject& all, const char* what, F read)
{
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (!it.value().isObject())
            throw std::runtime_error(std::string(what) + " \"" + it.key().toStdString() + "\" is not an object");
        read(it.key(), it.value().toObject());
    }
}

// A map of objects (key to value) written with `toJson`.
template <class Map, class F>
QJsonObject WriteEachMember(const Map& map, F toJson)
{
    QJsonObject out;
    for (const auto& [key, value] : map)
        out.insert(key, toJson(value));
    return out;
}

// Every item written with `toJson`.
template <class T, class F>
QJsonArray WriteEach(const std::vector<T>& items, F toJson)
{
    QJsonArray out;
    for (const T& item : items)
        out.append(toJson(item));
    return out;
}

}  // namespace sim
