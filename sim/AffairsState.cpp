// Quests, notifications, war reports and targets in the world's state file, so a restarted world
// keeps every offer, request and report where it was.
#include "sim/Affairs.h"
#include "sim/StateReader.h"

namespace sim {

namespace {

// ReadQuest looks up the same keys, so a key renamed here has to be renamed there too. Times are
// written as they stand, not as time left, and go out as doubles, which hold whole numbers exactly
// up to 2^53.
QJsonObject QuestJson(const Quest& q)
{
    return {{"id", q.id},
            {"stars", q.stars},
            {"state", q.state},
            {"durationMs", double(q.durationMs)},
            {"endsAt", double(q.endsAt)},
            {"awards", WriteEach(q.awards, [](const Award& a) { return QJsonObject{{"name", a.name}, {"num", double(a.num)}}; })}};
}

Quest ReadQuest(const StateReader& r)
{
    // The values fill Quest by position, so they must follow the order in which its fields are
    // declared. Swapping two fields of the same type there would still build and would load them
    // crosswise. The awards start empty and are appended one by one below.
    Quest q{r.text("id"), int(r.number("stars")), int(r.number("state")), r.number("durationMs"), r.number("endsAt"), {}};
    ReadEach(r.list("awards"), "award", [&q](const StateReader& a) { q.awards.push_back({a.text("name"), a.number("num")}); });
    return q;
}

// The offer doesn't say which kind it is for: its place in the array PlayerJson builds is the only
// record of that.
QJsonObject OfferJson(const QuestOffer& o)
{
    return {{"quests", WriteEach(o.quests, QuestJson)},
            {"refreshesToday", o.refreshesToday},
            {"refreshDay", o.refreshDay},
            {"renewAt", double(o.renewAt)}};
}

// Each reward is a pair, written with its first half as "type" and its second as "amount";
// ReadReport puts them back in that order.
QJsonObject ReportJson(const WarReport& w)
{
    return {{"id", w.id},
            {"kind", w.kind},
            {"title", w.title},
            {"read", w.read},
            {"lottery", w.lottery},
            {"side", w.side},
            {"enemy", w.enemy},
            {"enemyOfficer", w.enemyOfficer},
            {"result", w.result},
            {"amount", double(w.amount)},
            {"rewards", WriteEach(w.rewards, [](const std::pair<int, qint64>& r) {
                 return QJsonObject{{"type", r.first}, {"amount", double(r.second)}};
             })}};
}

WarReport ReadReport(const StateReader& r)
{
    // Filled by position like the quest above. Four texts stand side by side here (side, enemy,
    // enemyOfficer, result), so a changed order in WarReport would mix them up without an error.
    WarReport w{r.text("id"), int(r.number("kind")), r.text("title"), r.flag("read"), r.flag("lottery"),
                r.text("side"), r.text("enemy"), r.text("enemyOfficer"), r.text("result"), r.number("amount"), {}};
    ReadEach(r.list("rewards"), "reward", [&w](const StateReader& x) { w.rewards.emplace_back(int(x.number("type")), x.number("amount")); });
    return w;
}

// Writes the whole of one player's affairs as one object. A field added to PlayerAffairs has to be
// added both here and in ReadPlayer, or it falls back to its default after a restart.
QJsonObject PlayerJson(const PlayerAffairs& a)
{
    // Offers are appended in array order, because ReadPlayer gives the k-th entry back to slot k.
    QJsonArray offers;
    for (const QuestOffer& o : a.quests)
        offers.append(OfferJson(o));
    return {{"quests", offers},
            {"hotspots", WriteEach(a.hotspots, [](const Hotspot& h) {
                 return QJsonObject{{"id", h.id}, {"type", h.type}, {"text", h.text}, {"from", h.from}, {"fromId", h.fromId},
                                    {"done", h.done}};
             })},
            {"reports", WriteEach(a.reports, ReportJson)},
            {"bandits", WriteEach(a.bandits, [](const Bandit& b) {
                 return QJsonObject{{"id", b.id}, {"level", b.level}, {"fight", double(b.fight)}};
             })},
            {"banditsUntil", double(a.banditsUntil)},
            {"surprise", WriteEach(a.surprise, [](const SurpriseTarget& t) {
                 return QJsonObject{{"id", t.id}, {"name", t.name}, {"attacked", t.attacked}};
             })},
            {"surpriseUntil", double(a.surpriseUntil)},
            {"surpriseDone", a.surpriseDone},
            {"surpriseDay", a.surpriseDay},
            {"nextId", a.nextId}};
}

PlayerAffairs ReadPlayer(const StateReader& r)
{
    PlayerAffairs a;
    const QJsonArray offers = r.list("quests");
    // Stops at whichever ends first, the list or the slots. A shorter list leaves the remaining
    // slots at their defaults, and entries beyond kQuestKinds are ignored rather than written past
    // the end.
    for (qsizetype k = 0; k < offers.size() && k < kQuestKinds; ++k) {
        // toObject() turns anything that isn't an object into an empty one, so a damaged entry is
        // caught here, before that can hide it.
        if (!offers[k].isObject())
            throw std::runtime_error("quest offer: not an object");
        const QJsonObject o = offers[k].toObject();
        const StateReader offer{o, "quest offer"};
        QuestOffer& q = a.quests[size_t(k)];
        ReadEach(offer.list("quests"), "quest", [&q](const StateReader& x) { q.quests.push_back(ReadQuest(x)); });
        q.refreshesToday = int(offer.number("refreshesToday"));
        q.refreshDay = offer.text("refreshDay");
        q.renewAt = offer.number("renewAt");
    }
    ReadEach(r.list("hotspots"), "hotspot", [&a](const StateReader& h) {
        a.hotspots.push_back({h.text("id"), int(h.number("type")), h.text("text"), h.text("from"), h.text("fromId"), h.flag("done")});
    });
    ReadEach(r.list("reports"), "report", [&a](const StateReader& w) { a.reports.push_back(ReadReport(w)); });
    ReadEach(r.list("bandits"), "bandit", [&a](const StateReader& b) {
        a.bandits.push_back({b.text("id"), int(b.number("level")), b.number("fight")});
    });
    a.banditsUntil = r.number("banditsUntil");
    ReadEach(r.list("surprise"), "surprise target", [&a](const StateReader& t) {
        a.surprise.push_back({t.text("id"), t.text("name"), t.flag("attacked")});
    });
    a.surpriseUntil = r.number("surpriseUntil");
    a.surpriseDone = int(r.number("surpriseDone"));
    a.surpriseDay = r.text("surpriseDay");
    // Restored with the rest, so the counter goes on from its saved value instead of starting
    // over.
    a.nextId = int(r.number("nextId"));
    return a;
}

}  // namespace

// The map's keys become the member names, and fromJson uses them unchanged as keys again.
QJsonObject Affairs::toJson() const
{
    return {{"players", WriteEachMember(players_, PlayerJson)}};
}

// Builds a separate Affairs and returns it only when all players have been read. An exception on
// the way therefore leaves no half-loaded state with the caller.
Affairs Affairs::fromJson(const QJsonObject& json)
{
    Affairs out;
    ReadEachMember(StateReader{json, "affairs"}.object("players"), "affairs",
                   [&out](const QString& key, const QJsonObject& o) { out.players_.emplace(key, ReadPlayer(StateReader{o, "affairs"})); });
    return out;
}

}  // namespace sim
