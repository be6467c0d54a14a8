#pragma once
// The game gateway "http.do" of every server: a table of handlers keyed by the request kind
// ("serverType" and "eventID"), so each game feature adds its requests in its own file.
#include "sim/Http.h"
#include "sim/Json.h"
#include "sim/World.h"

#include <QString>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace sim {

struct GatewayCall {
    World& world;
    const Request& req;
    const GameServer& server;
    Player* player;          // the player named by "playerID"; null for requests that need none
};

using GatewayHandler = std::function<Json(GatewayCall&)>;

// The game's answer to a request it refuses: {"error":code,"message":text}.
Json Refusal(int code, const QString& message);

// The answer to a request whose session has ended (or was never opened): the game's own
// time-out answer, after which a client logs in again.
Json SessionOver();
// Whether the player's account holds a live session on the server (using it now).
bool InSession(World& world, const GameServer& server, const Player& player);

class Gateway {
public:
    static constexpr int kAnyEvent = -1;   // handles every eventID (also none) of its serverType
    enum class Needs { Player, Nothing };

    void add(const QString& serverType, int eventId, Needs needs, GatewayHandler handler);
    // Handles the kind only for requests whose parameter `param` is `value` (has any value
    // when `value` is empty), ahead of the kind's plain handler: kinds that several features
    // share ("useArticle" 2 by "operateName") register one variant each.
    void addWhen(const QString& serverType, int eventId, const QString& param, const QString& value, Needs needs,
                 GatewayHandler handler);
    // The variant of a kind several features share told apart by its "operateName" (such as
    // the item uses of "useArticle" event 2): this operation goes here, the others to add()'s.
    void addOperation(const QString& serverType, int eventId, const QString& operateName, Needs needs,
                      GatewayHandler handler);
    Reply handle(World& world, const Request& req, const GameServer& server) const;

    // "serverType=build&eventID=1", or "serverType=createRole" for a request without eventID.
    static QString kindOf(const Request& req);

private:
    struct Entry {
        Needs needs;
        GatewayHandler handler;
    };
    struct Variant {
        QString param;
        QString value;
        Entry entry;
    };
    const Entry* find(const Request& req) const;

    std::map<std::pair<QString, int>, Entry> handlers_;
    std::map<std::pair<QString, int>, std::vector<Variant>> variants_;
};

}  // namespace sim
