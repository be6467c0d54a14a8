/*
 * Makes chosen requests fail on purpose, according to rules read from JSON. FaultRule::fromJson
 * validates a rule, Faults::add stores it, and Faults::pick takes a request's kind and returns the
 * first rule due to fire. FaultReply then builds the faulty answer, except for the two kinds that
 * hold a request, which the caller must deal with itself. The rules and their counters are shared
 * under one mutex.
 */
#include "sim/Faults.h"

#include "sim/Pages.h"

#include <stdexcept>

namespace sim {

namespace {

struct KindName {
    FaultKind kind;
    const char* name;
};
// Used in both directions, by fromJson and toJson. A kind without an entry could not be read and
// would be written without its "kind"; the error text in fromJson repeats these names and has to
// be kept in step.
constexpr KindName kKindNames[] = {
    {FaultKind::NoAnswer, "noAnswer"},       {FaultKind::EmptyBody, "emptyBody"},
    {FaultKind::HtmlError, "htmlError"},     {FaultKind::GameTimeout, "gameTimeout"},
    {FaultKind::Refusal, "refusal"},         {FaultKind::SlowAnswer, "slowAnswer"},
    {FaultKind::BadJson, "badJson"},         {FaultKind::HugeCount, "hugeCount"},
    {FaultKind::LongText, "longText"},
};

// Only an absent key gives the fallback. A null, a text or a fraction such as 2.5 throws, as does
// a value below the minimum; the upper bound keeps the result within int.
int WholeNumber(const QJsonObject& json, const char* key, int fallback, int minimum)
{
    const QJsonValue v = json.value(QLatin1String(key));
    if (v.isUndefined()) return fallback;
    if (!v.isDouble() || v.toDouble() != double(v.toInteger()) || v.toInteger() < minimum
        || v.toInteger() > 1'000'000'000)
        throw std::invalid_argument(std::string("fault \"") + key + "\" must be a whole number of at least "
                                    + std::to_string(minimum));
    return int(v.toInteger());
}

}  // namespace

// Throws std::invalid_argument at the first bad setting, so a caller never receives a half-read
// rule.
FaultRule FaultRule::fromJson(const QJsonObject& json)
{
    FaultRule rule;
    const QString kind = json.value(QStringLiteral("kind")).toString();
    bool known = false;
    for (const KindName& k : kKindNames) {
        if (kind == QLatin1String(k.name)) {
            rule.kind = k.kind;
            known = true;
        }
    }
    if (!known)
        throw std::invalid_argument(
            "fault \"kind\" must be noAnswer, slowAnswer, emptyBody, htmlError, gameTimeout, refusal, badJson, "
            "hugeCount or longText");
    if (json.contains(QStringLiteral("match"))) {
        rule.match = json.value(QStringLiteral("match")).toString();
        if (rule.match.isEmpty()) throw std::invalid_argument("fault \"match\" must be a non-empty text");
    }
    rule.skip = WholeNumber(json, "skip", 0, 0);
    // Left unset, the rule may fire without limit. A count of 0 is refused, as the minimum is 1.
    if (json.contains(QStringLiteral("count"))) rule.count = WholeNumber(json, "count", 0, 1);
    if (json.contains(QStringLiteral("rate"))) {
        const QJsonValue v = json.value(QStringLiteral("rate"));
        if (!v.isDouble() || v.toDouble() < 0 || v.toDouble() > 1)
            throw std::invalid_argument("fault \"rate\" must be a number from 0 to 1");
        rule.rate = v.toDouble();
    }
    rule.holdMs = WholeNumber(json, "holdMs", rule.holdMs, 0);
    rule.text = json.value(QStringLiteral("text")).toString();
    rule.length = WholeNumber(json, "length", rule.length, 0);
    return rule;
}

// Settings that the kind does not use are left out, and so is an unset count, so that fromJson
// reads it back as unlimited.
QJsonObject FaultRule::toJson() const
{
    QJsonObject json;
    for (const KindName& k : kKindNames)
        if (k.kind == kind) json.insert(QStringLiteral("kind"), QLatin1String(k.name));
    json.insert(QStringLiteral("match"), match);
    json.insert(QStringLiteral("skip"), skip);
    if (count) json.insert(QStringLiteral("count"), *count);
    json.insert(QStringLiteral("rate"), rate);
    if (kind == FaultKind::NoAnswer || kind == FaultKind::SlowAnswer) json.insert(QStringLiteral("holdMs"), holdMs);
    if (kind == FaultKind::Refusal) json.insert(QStringLiteral("text"), text);
    if (kind == FaultKind::LongText) json.insert(QStringLiteral("length"), length);
    return json;
}

// Tries the wildcard and the exact kind, then the pattern for all gateway requests, then a prefix
// that must end at a boundary.
bool FaultMatches(const QString& match, const QString& requestKind)
{
    if (match == u"*" || match == requestKind) return true;
    if (match == QLatin1String(kEveryGatewayKind)) return requestKind.startsWith(QLatin1String("serverType="));
    if (!requestKind.startsWith(match)) return false;
    // "serverType=player" covers "serverType=player&eventID=1", not "serverType=playerX"
    return match.endsWith(u'/') || requestKind.at(match.size()) == u'&';
}

// Must not be called for NoAnswer or SlowAnswer; both fall out of the switch and throw.
Reply FaultReply(const FaultRule& rule)
{
    switch (rule.kind) {
    case FaultKind::EmptyBody:
        return Reply::html(QString());
    case FaultKind::HtmlError:
        return Reply::html(HtmlPage(QStringLiteral("500 Internal Server Error"),
                                    QStringLiteral("<h1>HTTP Status 500 - Internal Server Error</h1>\n")),
                           500);
    case FaultKind::GameTimeout:
        return Reply::json(Json::object({{"block", Json::array()}, {"error", "timeout"}, {"message", ""}}));
    case FaultKind::Refusal:
        return Reply::json(Json::object(
            {{"error", 1}, {"message", rule.text.isEmpty() ? QStringLiteral("系统繁忙，请稍后再试！") : rule.text}}));
    case FaultKind::BadJson: {
        // an object at first sight, but its list breaks off
        Reply reply = Reply::json(Json::object({{"error", 0}}));
        // The body is replaced as raw text, since a Json value could not express a broken list.
        reply.body = R"({"error":0,"block":[{"value":"x"},})";
        return reply;
    }
    case FaultKind::HugeCount: {
        // a list that says it holds two thousand million entries and holds none
        Reply reply = Reply::json(Json::object({{"error", 0}}));
        reply.body = R"({"error":0,"block":{"length":2000000000}})";
        return reply;
    }
    case FaultKind::LongText:
        return Reply::json(Json::object({{"error", 0}, {"block", QString(rule.length, u'x')}}));
    case FaultKind::NoAnswer:
    case FaultKind::SlowAnswer:
        break;
    }
    throw std::logic_error("no reply for a held request");
}

int Faults::add(const FaultRule& rule)
{
    std::lock_guard lock(mutex_);
    // The stored id and the returned one are the same number; the counter moves on afterwards.
    rules_.push_back({nextId_, rule});
    return nextId_++;
}

void Faults::clear()
{
    std::lock_guard lock(mutex_);
    // The id counter is not reset, so rules added later do not reuse the ids of removed ones.
    rules_.clear();
}

// Goes through the rules in the order they were added. The first to fire ends the search, so later
// rules do not count that request as seen. The rule is returned as a copy, which stays valid if
// the list is cleared afterwards.
std::optional<FaultRule> Faults::pick(const QString& requestKind)
{
    std::lock_guard lock(mutex_);
    for (Active& active : rules_) {
        const FaultRule& rule = active.rule;
        if (!FaultMatches(rule.match, requestKind)) continue;
        // Every matching request counts as seen, even if the rule does not fire: with a skip of 2,
        // the third match is the first that can.
        if (++active.seen <= rule.skip) continue;
        if (rule.count && active.fired >= *rule.count) continue;
        // Rolled after the limit check, and a failed roll does not use up the count. At a rate of
        // 1 no random number is drawn.
        if (rule.rate < 1.0 && rng_.uniform() >= rule.rate) continue;
        ++active.fired;
        return rule;
    }
    return std::nullopt;
}

// Adds the live counters to each rule's settings, under the lock so that they belong to the same
// moment.
QJsonArray Faults::describe() const
{
    std::lock_guard lock(mutex_);
    QJsonArray list;
    for (const Active& active : rules_) {
        QJsonObject json = active.rule.toJson();
        json.insert(QStringLiteral("id"), active.id);
        json.insert(QStringLiteral("seen"), active.seen);
        json.insert(QStringLiteral("fired"), active.fired);
        list.append(json);
    }
    return list;
}

}  // namespace sim
