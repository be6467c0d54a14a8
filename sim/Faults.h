#pragma once
// Misbehaviour on demand, by rule: which requests (by kind), after how many, how often, and how
// (no answer, a late answer, empty body, HTML error page, the game's own time-out answer, a
// refusal, an answer that is not valid JSON, a list that claims an impossible length, a long
// text where a list belongs).
#include "sim/Http.h"
#include "sim/Rng.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <mutex>
#include <optional>
#include <vector>

namespace sim {

enum class FaultKind { NoAnswer, EmptyBody, HtmlError, GameTimeout, Refusal, SlowAnswer, BadJson, HugeCount, LongText };

struct FaultRule {
    FaultKind kind = FaultKind::EmptyBody;
    // Request kind to hit: "*" for all; "serverType=*" for every gateway request; a gateway kind
    // such as "serverType=player&eventID=1" or just "serverType=player" (every event of it); or
    // a path or path prefix ending in "/", such as "/official/".
    QString match = QStringLiteral("*");
    int skip = 0;                  // let this many matching requests pass first
    std::optional<int> count;      // fire at most this often; none = no limit
    double rate = 1.0;             // chance to fire for each matching request (seeded)
    int holdMs = 15000;            // NoAnswer, SlowAnswer: how long the connection is held unanswered
    QString text;                  // Refusal: the message; empty = a standard one
    int length = 3'000'000;        // LongText: characters of the text

    // Throws std::invalid_argument naming the bad member.
    static FaultRule fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
};

inline constexpr const char* kEveryGatewayKind = "serverType=*";
bool FaultMatches(const QString& match, const QString& requestKind);

// The answer a fired rule gives instead of the real one (not for NoAnswer and SlowAnswer).
Reply FaultReply(const FaultRule& rule);

// Thread-safe: requests are matched on the server's worker threads.
class Faults {
public:
    explicit Faults(quint64 seed = 1) : rng_(seed) {}

    int add(const FaultRule& rule);   // returns the rule's id
    void clear();
    // The rule that fires for this request, if any; counts the request against the rules.
    std::optional<FaultRule> pick(const QString& requestKind);
    QJsonArray describe() const;      // the rules with their counters

private:
    struct Active {
        int id;
        FaultRule rule;
        int seen = 0;
        int fired = 0;
    };
    mutable std::mutex mutex_;
    Rng rng_;
    std::vector<Active> rules_;
    int nextId_ = 1;
};

}  // namespace sim
