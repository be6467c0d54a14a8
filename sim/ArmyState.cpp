// The armies in the world's state file, so a restarted world keeps every general, soldier and
// treasure where it was.
#include "sim/Army.h"

#include <QJsonArray>

#include <algorithm>
#include <stdexcept>

namespace sim {

namespace {

// A member of a saved army: absent members read as empty; a member of the wrong kind fails
// with its place in the file.
QJsonValue Member(const QJsonObject& o, const char* key, QJsonValue::Type type, const char* where)
{
    // An absent member stays undefined, which the Qt conversions in the callers turn into 0, an
    // empty text or an empty list. An explicit null is not undefined, so it fails as the wrong
    // kind.
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isUndefined() && v.type() != type)
        throw std::runtime_error(std::string("army ") + where + ": \"" + key + "\" has the wrong kind");
    return v;
}
qint64 Int(const QJsonObject& o, const char* key, const char* where)
{
    // JSON numbers are doubles, so whole numbers are exact up to 2^53 and a fraction is cut toward
    // zero: 2.9 reads as 2.
    return static_cast<qint64>(Member(o, key, QJsonValue::Double, where).toDouble());
}
QString Text(const QJsonObject& o, const char* key, const char* where)
{
    return Member(o, key, QJsonValue::String, where).toString();
}
QJsonArray Objects(const QJsonObject& o, const char* key, const char* where)
{
    const QJsonArray list = Member(o, key, QJsonValue::Array, where).toArray();
    // Checking each entry here lets callers use toObject() freely; on its own, that call would
    // turn a wrong entry into an empty object without an error.
    for (const QJsonValue& v : list)
        if (!v.isObject())
            throw std::runtime_error(std::string("army ") + where + ": an entry of \"" + key + "\" is not an object");
    return list;
}

QJsonObject GeneralJson(const General& g)
{
    QJsonArray troops;
    // Empty slots are written too, because ReadGeneral puts slots back by position and a skipped
    // one would shift those after it.
    for (const TroopSlot& s : g.troops)
        troops.append(QJsonObject{{"soldierId", s.soldierId}, {"count", double(s.count)}});
    // The keys must match those in ReadGeneral. A key renamed on one side only would not fail but
    // read back as 0 or empty.
    return {{"id", g.id},           {"name", g.name},       {"quality", g.quality},
            {"star", g.star},       {"level", g.level},     {"arm", g.arm},
            {"loyalty", g.loyalty}, {"capacity", double(g.capacity)},
            {"state", g.state},     {"status", g.status},   {"busyUntil", double(g.busyUntil)},
            {"troops", troops}};
}

General ReadGeneral(const QJsonObject& o)
{
    const char* where = "general";
    General g;
    g.id = Text(o, "id", where);
    g.name = Text(o, "name", where);
    g.quality = Text(o, "quality", where);
    g.star = int(Int(o, "star", where));
    g.level = int(Int(o, "level", where));
    g.arm = int(Int(o, "arm", where));
    g.loyalty = int(Int(o, "loyalty", where));
    g.capacity = Int(o, "capacity", where);
    g.state = Text(o, "state", where);
    g.status = Text(o, "status", where);
    g.busyUntil = Int(o, "busyUntil", where);
    const QJsonArray troops = Objects(o, "troops", where);
    // The second bound keeps a longer list from writing past the fixed slots; entries beyond it
    // are ignored. With a shorter list the remaining slots keep their default.
    for (qsizetype s = 0; s < troops.size() && s < kTroopSlots; ++s) {
        const QJsonObject slot = troops[s].toObject();
        g.troops[size_t(s)] = {int(Int(slot, "soldierId", "slot")), Int(slot, "count", "slot")};
    }
    return g;
}

QJsonObject ArmyJson(const Army& a)
{
    QJsonArray generals, treasures, free, cities, battles;
    for (const General& g : a.generals)
        generals.append(GeneralJson(g));
    for (const Treasure& t : a.treasures)
        treasures.append(QJsonObject{{"aid", t.aid}, {"name", t.name}, {"gain", t.gain}, {"num", t.num}});
    // Written by position, with the soldier id as the index, so the order carries the meaning and
    // zeros must stay in.
    for (qint64 f : a.free)
        free.append(double(f));
    for (const QString& c : a.dispatchCities)
        cities.append(c);
    for (const BattleRecord& b : a.battles)
        battles.append(b.toJson());
    return {{"generals", generals},   {"maxGenerals", a.maxGenerals},          {"nextOfficerId", a.nextOfficerId},
            {"treasures", treasures}, {"free", free},                          {"recruits", double(a.recruits)},
            {"recruitsAt", double(a.recruitsAt)}, {"dispatchCities", cities},
            {"battles", battles},     {"nextBattleId", a.nextBattleId}};
}

Army ReadArmy(const QJsonObject& o)
{
    const char* where = "army";
    Army a;
    for (const QJsonValue& v : Objects(o, "generals", where))
        a.generals.push_back(ReadGeneral(v.toObject()));
    a.maxGenerals = int(Int(o, "maxGenerals", where));
    a.nextOfficerId = int(Int(o, "nextOfficerId", where));
    for (const QJsonValue& v : Objects(o, "treasures", where)) {
        const QJsonObject t = v.toObject();
        a.treasures.push_back({Text(t, "aid", "treasure"), Text(t, "name", "treasure"), int(Int(t, "gain", "treasure")),
                               int(Int(t, "num", "treasure"))});
    }
    // Objects does not fit here because the entries are plain numbers. An entry of another kind
    // counts as 0.
    const QJsonArray free = Member(o, "free", QJsonValue::Array, where).toArray();
    // The limit is inclusive because soldier ids run from 1 to kSoldierKinds and index the array
    // directly. Further entries are dropped, and kinds missing from a short list keep their
    // default.
    for (qsizetype k = 0; k < free.size() && k <= kSoldierKinds; ++k)
        a.free[size_t(k)] = static_cast<qint64>(free[k].toDouble());
    a.recruits = Int(o, "recruits", where);
    a.recruitsAt = Int(o, "recruitsAt", where);
    for (const QJsonValue& c : Member(o, "dispatchCities", QJsonValue::Array, where).toArray())
        a.dispatchCities.push_back(c.toString());
    for (const QJsonValue& v : Objects(o, "battles", where))
        a.battles.push_back(BattleRecord::fromJson(v.toObject()));
    // A state without this member reads as 0 and is raised to 1, the lowest number the counter may
    // have.
    a.nextBattleId = std::max<int>(1, int(Int(o, "nextBattleId", where)));
    return a;
}

}  // namespace

QJsonObject Armies::toJson() const
{
    QJsonObject armies;
    for (const auto& [key, army] : armies_)
        armies.insert(key, ArmyJson(army));
    // The march pace belongs to the whole world, so it is saved once beside the armies and not
    // inside each of them.
    return {{"armies", armies}, {"marchMinuteMs", double(marchMinuteMs_)}};
}

Armies Armies::fromJson(const QJsonObject& json)
{
    Armies out;
    const QJsonObject armies = Member(json, "armies", QJsonValue::Object, "list").toObject();
    // A missing or zero pace keeps the one a new Armies starts with; other values must pass the
    // setter's own check.
    if (const qint64 pace = Int(json, "marchMinuteMs", "list"); pace != 0) {
        try {
            out.setMarchMinuteMs(pace);
        } catch (const std::invalid_argument& e) {
            // The setter's exception is changed to the type the other checks here throw, so a
            // caller handles one kind of error for a bad state.
            throw std::runtime_error(std::string("armies: ") + e.what());
        }
    }
    for (auto it = armies.begin(); it != armies.end(); ++it) {
        if (!it.value().isObject())
            throw std::runtime_error("army \"" + it.key().toStdString() + "\" is not an object");
        // Keys in a JSON object are unique, so no army is dropped by emplace for having the key of
        // an earlier one.
        out.armies_.emplace(it.key(), ReadArmy(it.value().toObject()));
    }
    return out;
}

}  // namespace sim
