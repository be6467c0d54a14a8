/*
 * Builds a tree of JSON values and writes it as compact text. An object keeps its names in keys_
 * and its values in items_, matched by index, while an array uses items_ alone. dump() makes one
 * buffer, and write() goes down the tree appending to it.
 */
#include "sim/Json.h"

namespace sim {

Json Json::object(std::initializer_list<std::pair<const char*, Json>> members)
{
    Json json;
    json.kind_ = Kind::Object;
    // Going through set() means a repeated key keeps its first place and takes its last value.
    for (const auto& [key, value] : members)
        json.set(QString::fromUtf8(key), value);
    return json;
}

Json Json::array(std::initializer_list<Json> items)
{
    Json json;
    json.kind_ = Kind::Array;
    json.items_.assign(items.begin(), items.end());
    return json;
}

Json& Json::set(const QString& key, Json value)
{
    // Checked in debug builds only; callers must start from object() before setting members.
    Q_ASSERT(kind_ == Kind::Object);
    // A linear search keeps insertion order: setting a to 3 in {"a":1,"b":2} gives {"a":3,"b":2}.
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == key) {
            items_[i] = std::move(value);
            return *this;
        }
    }
    // Both vectors must grow together, as write() reads them with the same index.
    keys_.push_back(key);
    items_.push_back(std::move(value));
    return *this;
}

Json& Json::append(Json item)
{
    Q_ASSERT(kind_ == Kind::Array);
    items_.push_back(std::move(item));
    return *this;
}

QByteArray Json::dump() const
{
    QByteArray out;
    write(out);
    return out;
}

static void WriteText(QByteArray& out, const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': escaped += u"\\\""; break;
        case '\\': escaped += u"\\\\"; break;
        case '\n': escaped += u"\\n"; break;
        case '\r': escaped += u"\\r"; break;
        case '\t': escaped += u"\\t"; break;
        default:
            if (c.unicode() < 0x20)
                escaped += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
            else
                escaped += c;   // non-ASCII stays raw UTF-8, as the game writes it
        }
    }
    escaped += u'"';
    out += escaped.toUtf8();
}

void Json::write(QByteArray& out) const
{
    switch (kind_) {
    case Kind::Null: out += "null"; break;
    // A Bool has no field of its own; its constructor stores 0 or 1 in integer_.
    case Kind::Bool: out += integer_ ? "true" : "false"; break;
    case Kind::Integer: out += QByteArray::number(integer_); break;
    case Kind::Text: WriteText(out, text_); break;
    case Kind::Array:
        out += '[';
        for (size_t i = 0; i < items_.size(); ++i) {
            if (i) out += ',';
            items_[i].write(out);
        }
        out += ']';
        break;
    case Kind::Object:
        out += '{';
        for (size_t i = 0; i < items_.size(); ++i) {
            if (i) out += ',';
            WriteText(out, keys_[i]);
            out += ':';
            items_[i].write(out);
        }
        out += '}';
        break;
    }
}

}  // namespace sim
