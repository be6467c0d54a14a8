// Entering the game, creating a character and the first tutorial steps.
#include "sim/Gateway.h"
#include "sim/GatewayHandlers.h"

#include <stdexcept>

namespace sim {

namespace {

// The city answer ("serverType=build&eventID=1"); the entry answer is the same one.
Json CityAnswer(const Player& p)
{
    return Json::object({{"error", 0},
                         {"playerID", p.id},
                         {"playerName", p.name},
                         {"step", p.step},
                         {"nation", NationName(p.nation)},
                         {"money", p.money},
                         {"ore", p.ore},
                         {"food", p.food},
                         {"wood", p.wood},
                         {"yuanbao", p.yuanbao},
                         {"block", Json::array()}});
}

}  // namespace

// With userName and pwd: the entry of an account (playerID "0" when it has no character on
// this server yet). Without: the city of an entered player.
Json BuildOverview(GatewayCall& c)
{
    if (!c.req.has(QStringLiteral("userName"))) {
        const Player* p = c.world.playerById(c.server.id, c.req.param(QStringLiteral("playerID")));
        return p ? CityAnswer(*p) : Refusal(1, QStringLiteral("角色不存在，请重新登录"));
    }
    const QString gameUser = c.req.param(QStringLiteral("userName"));
    const Account* account = c.world.accountByGameUser(gameUser);
    if (!account || account->sessionPassword.isEmpty()
        || account->sessionPassword != c.req.param(QStringLiteral("pwd")))
        return Refusal(1, QStringLiteral("登录验证失败，请重新登录"));
    if (const Player* p = c.world.player(gameUser, c.server.id)) {
        c.world.sessions().open(gameUser, c.server.id, p->id, NowMs(c.world));
        return CityAnswer(*p);
    }
    c.world.allowCreation(c.server.id, gameUser);
    return Json::object({{"error", 0}, {"playerID", "0"}, {"step", 0}});
}

namespace {

Json CreateRole(GatewayCall& c)
{
    const QString gameUser = c.req.param(QStringLiteral("userName"));
    if (!c.world.creationAllowed(c.server.id, gameUser))
        return Refusal(1, QStringLiteral("请先登录游戏"));
    if (c.world.player(gameUser, c.server.id))
        return Refusal(3, QStringLiteral("该帐号在本服已有角色"));
    const int nation = c.req.param(QStringLiteral("country")).toInt();
    if (nation < 1 || nation > 3) return Refusal(4, QStringLiteral("请选择国家"));
    const QString name = c.req.param(QStringLiteral("playerName")).trimmed();
    if (c.world.nameTaken(c.server.id, name)) return Refusal(2, QStringLiteral("该角色名已被使用"));
    try {
        const Player& p = c.world.createPlayer(gameUser, c.server.id, name, nation);
        c.world.endCreation(c.server.id, gameUser);
        return Json::object({{"error", 0}, {"playerID", p.id}, {"playerName", p.name}});
    } catch (const std::invalid_argument&) {
        return Refusal(2, QStringLiteral("角色名不合法"));
    }
}

}  // namespace

// Tutorial progress: "step=2", then "step=-1&newPlayer=1" when the newcomer skips the rest.
Json TutorialStep(GatewayCall& c)
{
    bool ok = false;
    const int step = c.req.param(QStringLiteral("step")).toInt(&ok);
    if (!ok) return Refusal(1, QStringLiteral("参数错误"));
    c.player->step = step;
    return Json::object({{"error", 0}});
}


void AddEntryHandlers(Gateway& gateway)
{
    gateway.add(QStringLiteral("createRole"), Gateway::kAnyEvent, Gateway::Needs::Nothing, CreateRole);
}

}  // namespace sim
