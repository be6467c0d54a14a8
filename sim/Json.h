#pragma once
// Answers are written with their members in a fixed order: the game client searches the raw
// text (for "{\"serverlist\"", ",\"error\":\"timeout\",", "\"value\":\"" ...), so the order
// and the unescaped UTF-8 of the text matter, which QJsonObject (sorted keys) cannot keep.
#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

namespace sim {

class Json {
public:
    enum class Kind { Null, Bool, Integer, Text, Array, Object };

    Json() = default;
    Json(std::nullptr_t) {}
    Json(bool value) : kind_(Kind::Bool), integer_(value) {}
    Json(int value) : kind_(Kind::Integer), integer_(value) {}
    Json(qint64 value) : kind_(Kind::Integer), integer_(value) {}
    Json(const char* text) : kind_(Kind::Text), text_(QString::fromUtf8(text)) {}
    Json(const QString& text) : kind_(Kind::Text), text_(text) {}

    static Json object(std::initializer_list<std::pair<const char*, Json>> members = {});
    static Json array(std::initializer_list<Json> items = {});

    // Adds a member at the end, or replaces the value of an existing one in place.
    Json& set(const QString& key, Json value);
    Json& append(Json item);

    Kind kind() const { return kind_; }
    QByteArray dump() const;   // compact UTF-8

private:
    void write(QByteArray& out) const;

    Kind kind_ = Kind::Null;
    qint64 integer_ = 0;
    QString text_;
    std::vector<QString> keys_;   // objects: member names, parallel to items_
    std::vector<Json> items_;
};

}  // namespace sim
