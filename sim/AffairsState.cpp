// Quests, notifications, war reports and targets in the world's state file, so a restarted world
// keeps every offer, request and report where it was.
#include "sim/Affairs.h"
#include "sim/StateReader.h"

namespace sim {

namespace {

QJsonObject QuestJson(const Quest& q)
{
    return {{"id", q.id},
            {"stars", q.stars},
            {"state", q.state},
            {"durationMs", double(q.durationMs)},
            {"endsAt", double(q.endsAt)},
            {"awards", Each(q.awards, [](const Award& a) { return QJsonObject{{"name", a.name}, {"num", double(a.num)}}; })}};
}

Quest ReadQuest(const Reader& r)
{
    Quest q{r.text("id"), int(r.number("stars")), int(r.number("state")), r.number("durationMs"), r.number("endsAt"), {}};
    ForEach(r.list("awards"), "award", [&q](const Reader& a) { q.awards.push_back({a.text("name"), a.number("num")}); });
    return q;
}

QJsonObject OfferJson(const QuestOffer& o)
{
    return {{"quests", Each(o.quests, QuestJson)},
            {"refreshesToday", o.refreshesToday},
            {"refreshDay", o.refreshDay},
            {"renewAt", double(o.renewAt)}};
}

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
            {"rewards", Each(w.rewards, [](const std::pair<int, qint64>& r) {
                 return QJsonObject{{"type", r.first}, {"amount", double(r.second)}};
             })}};
}

WarReport ReadReport(const Reader& r)
{
    WarReport w{r.text("id"), int(r.number("kind")), r.text("title"), r.member("read").toBool(), r.member("lottery").toBool(),
                r.text("side"), r.text("enemy"), r.text("enemyOfficer"), r.text("result"), r.number("amount"), {}};
    ForEach(r.list("rewards"), "reward", [&w](const Reader& x) { w.rewards.emplace_back(int(x.number("type")), x.number("amount")); });
    return w;
}

QJsonObject PlayerJson(const PlayerAffairs& a)
{
    QJsonArray offers;
    for (const QuestOffer& o : a.quests)
        offers.append(OfferJson(o));
    return {{"quests", offers},
            {"hotspots", Each(a.hotspots, [](const Hotspot& h) {
                 return QJsonObject{{"id", h.id}, {"type", h.type}, {"text", h.text}, {"from", h.from}, {"done", h.done}};
             })},
            {"reports", Each(a.reports, ReportJson)},
            {"friends", TextList(a.friends)},
            {"bandits", Each(a.bandits, [](const Bandit& b) {
                 return QJsonObject{{"id", b.id}, {"level", b.level}, {"fight", double(b.fight)}};
             })},
            {"banditsUntil", double(a.banditsUntil)},
            {"surprise", Each(a.surprise, [](const SurpriseTarget& t) {
                 return QJsonObject{{"id", t.id}, {"name", t.name}, {"attacked", t.attacked}};
             })},
            {"surpriseUntil", double(a.surpriseUntil)},
            {"surpriseDone", a.surpriseDone},
            {"surpriseDay", a.surpriseDay},
            {"nextId", a.nextId}};
}

PlayerAffairs ReadPlayer(const Reader& r)
{
    PlayerAffairs a;
    const QJsonArray offers = r.list("quests");
    for (qsizetype k = 0; k < offers.size() && k < kQuestKinds; ++k) {
        if (!offers[k].isObject())
            throw std::runtime_error("quest offer: not an object");
        const QJsonObject o = offers[k].toObject();
        const Reader offer{o, "quest offer"};
        QuestOffer& q = a.quests[size_t(k)];
        ForEach(offer.list("quests"), "quest", [&q](const Reader& x) { q.quests.push_back(ReadQuest(x)); });
        q.refreshesToday = int(offer.number("refreshesToday"));
        q.refreshDay = offer.text("refreshDay");
        q.renewAt = offer.number("renewAt");
    }
    ForEach(r.list("hotspots"), "hotspot", [&a](const Reader& h) {
        a.hotspots.push_back({h.text("id"), int(h.number("type")), h.text("text"), h.text("from"), h.member("done").toBool()});
    });
    ForEach(r.list("reports"), "report", [&a](const Reader& w) { a.reports.push_back(ReadReport(w)); });
    for (const QJsonValue& f : r.list("friends"))
        a.friends << f.toString();
    ForEach(r.list("bandits"), "bandit", [&a](const Reader& b) {
        a.bandits.push_back({b.text("id"), int(b.number("level")), b.number("fight")});
    });
    a.banditsUntil = r.number("banditsUntil");
    ForEach(r.list("surprise"), "surprise target", [&a](const Reader& t) {
        a.surprise.push_back({t.text("id"), t.text("name"), t.member("attacked").toBool()});
    });
    a.surpriseUntil = r.number("surpriseUntil");
    a.surpriseDone = int(r.number("surpriseDone"));
    a.surpriseDay = r.text("surpriseDay");
    a.nextId = int(r.number("nextId"));
    return a;
}

}  // namespace

QJsonObject Affairs::toJson() const
{
    QJsonObject players;
    for (const auto& [key, affairs] : players_)
        players.insert(key, PlayerJson(affairs));
    return {{"players", players}};
}

Affairs Affairs::fromJson(const QJsonObject& json)
{
    Affairs out;
    const QJsonObject players = Reader{json, "affairs"}.object("players");
    for (auto it = players.begin(); it != players.end(); ++it) {
        if (!it.value().isObject())
            throw std::runtime_error("affairs of \"" + it.key().toStdString() + "\" are not an object");
        const QJsonObject o = it.value().toObject();
        out.players_.emplace(it.key(), ReadPlayer(Reader{o, "affairs"}));
    }
    return out;
}

}  // namespace sim
