#include "sim/Gateway.h"

#include <stdexcept>

namespace sim {

Json Refusal(int code, const QString& message)
{
    return Json::object({{"error", code}, {"message", message}});
}

void Gateway::add(const QString& serverType, int eventId, Needs needs, GatewayHandler handler)
{
    if (!handlers_.emplace(std::pair(serverType, eventId), Entry{needs, std::move(handler)}).second)
        throw std::logic_error("gateway handler added twice: " + serverType.toStdString());
}

void Gateway::addOperation(const QString& serverType, int eventId, const QString& operateName, Needs needs,
                           GatewayHandler handler)
{
    if (!operations_.emplace(std::tuple(serverType, eventId, operateName), Entry{needs, std::move(handler)}).second)
        throw std::logic_error("gateway operation added twice: " + operateName.toStdString());
}

QString Gateway::kindOf(const Request& req)
{
    QString kind = QStringLiteral("serverType=") + req.param(QStringLiteral("serverType"));
    if (req.has(QStringLiteral("eventID")))
        kind += QStringLiteral("&eventID=") + req.param(QStringLiteral("eventID"));
    return kind;
}

Reply Gateway::handle(World& world, const Request& req, const GameServer& server,
                      const QString& baseUrl) const
{
    const QString serverType = req.param(QStringLiteral("serverType"));
    bool numeric = false;
    const int eventId = req.param(QStringLiteral("eventID")).toInt(&numeric);
    auto it = numeric ? handlers_.find({serverType, eventId}) : handlers_.end();
    if (it == handlers_.end()) it = handlers_.find({serverType, kAnyEvent});
    const auto operation = operations_.find({serverType, eventId, req.param(QStringLiteral("operateName"))});
    const Entry* entry = numeric && operation != operations_.end() ? &operation->second
                         : it != handlers_.end()                   ? &it->second
                                                                   : nullptr;
    if (!entry)
        return Reply::json(Refusal(1, QStringLiteral("未知的请求：") + kindOf(req)));

    Player* player = nullptr;
    if (entry->needs == Needs::Player) {
        player = world.playerById(server.id, req.param(QStringLiteral("playerID")));
        if (!player) return Reply::json(Refusal(1, QStringLiteral("角色不存在，请重新登录")));
    }
    GatewayCall call{world, req, server, player, baseUrl};
    return Reply::json(entry->handler(call));
}

}  // namespace sim
