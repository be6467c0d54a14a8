#pragma once
// The game gateway "http.do" of every server: a table of handlers keyed by the request kind
// ("serverType" and "eventID"), so each game feature adds its requests in its own file.
#include "sim/Http.h"
#include "sim/Json.h"
#include "sim/World.h"

#include <QString>

#include <functional>
#include <map>
#include <tuple>
#include <utility>

namespace sim {

struct GatewayCall {
    World& world;
    const Request& req;
    const GameServer& server;
    Player* player;          // the player named by "playerID"; null for requests that need none
    const QString& baseUrl;  // "http://127.0.0.1:P"
};

using GatewayHandler = std::function<Json(GatewayCall&)>;

// The game's answer to a request it refuses: {"error":code,"message":text}.
Json Refusal(int code, const QString& message);

class Gateway {
public:
    static constexpr int kAnyEvent = -1;   // handles every eventID (also none) of its serverType
    enum class Needs { Player, Nothing };

    void add(const QString& serverType, int eventId, Needs needs, GatewayHandler handler);
    // A request kind several features share, told apart by its "operateName" (such as the
    // item uses of "useArticle" event 2): this operation goes here, the others to add()'s.
    void addOperation(const QString& serverType, int eventId, const QString& operateName, Needs needs,
                      GatewayHandler handler);
    Reply handle(World& world, const Request& req, const GameServer& server, const QString& baseUrl) const;

    // "serverType=build&eventID=1", or "serverType=createRole" for a request without eventID.
    static QString kindOf(const Request& req);

private:
    struct Entry {
        Needs needs;
        GatewayHandler handler;
    };
    std::map<std::pair<QString, int>, Entry> handlers_;
    std::map<std::tuple<QString, int, QString>, Entry> operations_;
};

}  // namespace sim
