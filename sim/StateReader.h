#pragma once
// Reading and writing the world's state file: objects whose members must have the right kind
// (a member of the wrong kind fails with its name and place), and lists of records.
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

#include <stdexcept>
#include <string>
#include <vector>

namespace sim {

// Reads members of one object, failing with its name when a member has the wrong kind.
struct Reader {
    const QJsonObject& o;
    const char* what;

    QJsonValue member(const char* key) const { return o.value(QLatin1String(key)); }
    void fail(const char* key, const char* kind) const
    {
        throw std::runtime_error(std::string(what) + ": \"" + key + "\" is not " + kind);
    }
    qint64 number(const char* key) const
    {
        const QJsonValue v = member(key);
        if (v.isUndefined())
            return 0;
        if (!v.isDouble())
            fail(key, "a number");
        return static_cast<qint64>(v.toDouble());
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

template <class T, class F>
QJsonArray Each(const std::vector<T>& items, F toJson)
{
    QJsonArray out;
    for (const T& item : items)
        out.append(toJson(item));
    return out;
}

template <class F>
void ForEach(const QJsonArray& list, const char* what, F read)
{
    for (const QJsonValue& v : list) {
        if (!v.isObject())
            throw std::runtime_error(std::string(what) + ": an entry is not an object");
        const QJsonObject o = v.toObject();
        read(Reader{o, what});
    }
}

QJsonArray TextList(const auto& texts)
{
    QJsonArray out;
    for (const QString& t : texts)
        out.append(t);
    return out;
}

}  // namespace sim
