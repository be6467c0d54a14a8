// The notifications' and war reports' gateway requests: the hotspot list ("hotspot" 1), its
// dismissal (2), opening an entry (3), accepting a friend request (4), claiming an event's
// reward (5); the war report list ("junqing" 1) and one report (3); a battle report's lottery
// ("huodong" 3 with "junqingID"; the refresh after it is the daily rewards' "huodong" 5).
#include "sim/AffairsCall.h"
#include "sim/GatewayHandlers.h"
#include "sim/Society.h"
#include "sim/World.h"

namespace sim {

namespace {

constexpr qint64 kEventRewardCopper = 200;
constexpr qint64 kLotteryFood = 500;

// The eventID 3 in this query leads back to Open, so the two must stay in step with the
// registration below.
QString OpenQuery(const QString& id) { return QStringLiteral("serverType=hotspot&eventID=3&hotspotID=") + id; }

Json Entry(int type, const QString& id, const QString& text)
{
    // The row's cells are found by position: type, query, text, id.
    return Json::array({type, Json::object({{"value", OpenQuery(id)}}), Json::object({{"value", text}}),
                        Json::object({{"value", id}})});
}

// The list as the game shows it: the pending entries, and a war report alert while reports
// wait to be read or to have their lottery drawn.
Json HotspotList(AffairsCall& c)
{
    Json entries = Json::array();
    for (const Hotspot& h : c.affairs.hotspots)
        entries.append(Entry(h.type, h.id, h.text));
    // The alert is made for this answer and not stored in hotspots, so erasing entries there does
    // not remove it. It goes once warReportsPending() turns false.
    if (c.affairs.warReportsPending())
        entries.append(Entry(kWarReportAlert, kWarReportAlertId, QStringLiteral("您有新的军情")));
    return Json::object({{"error", 0}, {"block", entries}});
}

// Both List and Dismiss insist on hotFlag "1"; a missing flag is refused like a wrong one.
bool ListFlag(const AffairsCall& c) { return c.param("hotFlag") == QStringLiteral("1"); }

Json List(AffairsCall& c) { return ListFlag(c) ? HotspotList(c) : BadParameters(); }

Json Dismiss(AffairsCall& c)
{
    if (!ListFlag(c))
        return BadParameters();
    const QString id = c.param("hotspotID");
    // Without this check an unknown id would erase nothing and still be answered with the list, as
    // if it had worked.
    if (!c.affairs.hotspot(id))
        return NotFound(QStringLiteral("提醒"));
    std::erase_if(c.affairs.hotspots, [&id](const Hotspot& h) { return h.id == id; });
    // Answers with the shortened list, so no second request is needed to see it.
    return HotspotList(c);
}

// An opened entry: "block[0]" holds a message, two describing texts and the action's query.
Json Opened(int eventId, const QString& who, const QString& what, const QString& action)
{
    // Five cells by position: who stands at index 1, what at 3 and the action at 4, while 0 and 2
    // stay empty. CannotOpen puts its message at index 0.
    Json row = Json::array({Json::object({{"value", QString()}}), Json::object({{"value", who}}), Json::object({{"value", QString()}}),
                            Json::object({{"value", what}}), Json::object({{"event", action}})});
    return Json::object({{"error", 0}, {"eventID", eventId}, {"block", Json::array({row})}});
}

Json CannotOpen(const QString& message)
{
    return Json::object({{"error", 2}, {"block", Json::array({Json::array({Json::object({{"value", message}})})})}});
}

Json Open(AffairsCall& c)
{
    const QString id = c.param("hotspotID");
    // Tested before the lookup because the alert is not among the stored hotspots and would
    // otherwise be reported as expired.
    if (id == kWarReportAlertId)
        return Opened(0, QStringLiteral("军情"), QStringLiteral("请查看军情"), QString());
    const Hotspot* h = c.affairs.hotspot(id);
    if (!h)
        return CannotOpen(QStringLiteral("该提醒已经过期"));
    // A handled entry can still be in the list, so it gets a message of its own instead of an
    // action that Pending would reject.
    if (h->done)
        return CannotOpen(QStringLiteral("该提醒已经处理"));
    // Opening changes nothing in the entry. For the two types that need a decision, the returned
    // query carries the next step: eventID 4 leads to AcceptFriend and 5 to ClaimEvent. Other
    // types show their text with no action.
    switch (h->type) {
    case kFriendRequest:
        return Opened(6, h->from, QStringLiteral("请求加你为好友"), QStringLiteral("serverType=hotspot&eventID=4&hotspotID=") + id);
    case kEventPrompt:
        return Opened(3, h->from, QStringLiteral("活动奖励"), QStringLiteral("serverType=hotspot&eventID=5&hotspotID=") + id);
    default:
        return Opened(0, h->text, QString(), QString());
    }
}

// The pending entry of `type` the request names, or nothing.
Hotspot* Pending(AffairsCall& c, int type)
{
    Hotspot* h = c.affairs.hotspot(c.param("hotspotID"));
    // The type must match, so a friend request's id cannot be used to claim an event reward, and a
    // done entry counts as missing. This is what keeps both actions to one time per entry.
    return h && h->type == type && !h->done ? h : nullptr;
}

Json AcceptFriend(AffairsCall& c)
{
    Hotspot* h = Pending(c, kFriendRequest);
    if (!h)
        return NotFound(QStringLiteral("好友请求"));
    // The entry is marked, not erased; a repeated request finds nothing pending, and Open says it
    // was handled.
    h->done = true;
    // A sender who is a player of this server goes through Befriend. For one who is not, only this
    // city gets a neighbour, and none is added if it already has that one with relation 1.
    if (const Player* other = c.call.world.playerById(c.player.serverId, h->fromId))
        Befriend(c.call.world, c.player, *other, c.now);
    else if (!c.city.neighbour(h->fromId, 1))
        c.city.neighbours.push_back(NewFriend(h->fromId, h->from, c.now));
    return Done(QStringLiteral("添加好友成功"));
}

Json ClaimEvent(AffairsCall& c)
{
    Hotspot* h = Pending(c, kEventPrompt);
    if (!h)
        return NotFound(QStringLiteral("活动奖励"));
    // Marked before the copper is paid, so the same entry cannot pay twice.
    h->done = true;
    c.player.money += kEventRewardCopper;
    return Done(QStringLiteral("领取成功，铜币+%1").arg(kEventRewardCopper));
}

Json ReportList(AffairsCall& c)
{
    Json reports = Json::array();
    for (const WarReport& w : c.affairs.reports)
        reports.append(Json::object({{"readed", w.read}, {"bonus", w.lottery}, {"name", w.title}, {"reportID", w.id}}));
    // The cast selects Json's qint64 constructor whatever type size() returns.
    return Json::object({{"error", 0}, {"block", Json::object({{"num", qint64(c.affairs.reports.size())}, {"report", reports}})}});
}

Json ReportBlock(const WarReport& w, const Player& player)
{
    // The members depend on the report's kind, which OpenReport sends beside the block as
    // junqingType. A new kind without a case of its own falls to the plain enemy, result and
    // amount form.
    switch (w.kind) {
    case 3:
        // The attacked city is given the name of the player reading the report.
        return Json::object({{"beAttackedCity", player.name},
                             {"enemyName", w.enemy},
                             {"officer", Json::array({Json::object({{"name", w.enemyOfficer}})})},
                             {"arriveTime", QStringLiteral("00:30:00")}});
    case 5: {
        Json rewards = Json::array();
        for (const auto& [type, amount] : w.rewards)
            rewards.append(Json::object({{"type", type}, {"amount", amount}}));
        return Json::object({{"type", w.side}, {"enemyName", w.enemy},
                             {"cview", Json::object({{"enemyOfficerName", w.enemyOfficer}})}, {"reward", rewards}});
    }
    case 8:
        // The report's id goes out twice, as shujuID and reportID; DrawReportLottery later expects
        // shujuID to come back unchanged.
        return Json::object({{"type", w.side}, {"enemyOfficerName", w.enemyOfficer}, {"result", w.result},
                             {"canChoujiang", w.lottery}, {"shujuID", w.id}, {"reportID", w.id}});
    case kReliefReport:
        return Json::object({{"type", w.side}, {"enemyName", w.enemy}, {"helper", w.enemyOfficer},
                             {"bonus", Json::object({{"name", QStringLiteral("援军谢礼")}, {"copper", 300}})}});
    default:
        return Json::object({{"enemyName", w.enemy}, {"result", w.result}, {"amount", w.amount}});
    }
}

Json OpenReport(AffairsCall& c)
{
    WarReport* w = c.affairs.report(c.param("junqingID"));
    if (!w)
        return NotFound(QStringLiteral("军情"));
    // Reading does not touch the lottery, so a report can be read and still have its draw open.
    w->read = true;
    return Json::object({{"error", 0}, {"junqingType", w->kind}, {"block", ReportBlock(*w, c.player)}});
}

Json DrawReportLottery(AffairsCall& c)
{
    WarReport* w = c.affairs.report(c.param("junqingID"));
    // junqingID finds the report and shujuID must repeat the same id, otherwise the request is
    // treated as naming no report.
    if (!w || c.param("shujuID") != w->id)
        return NotFound(QStringLiteral("军情"));
    if (!w->lottery)
        return Refusal(2, QStringLiteral("已经抽过奖了"));
    // Cleared before the food is added: a second draw gets refusal 2, and the report list then
    // shows bonus as false.
    w->lottery = false;
    c.player.food += kLotteryFood;
    return Done(QStringLiteral("抽奖成功，粮食+%1").arg(kLotteryFood));
}

}  // namespace

void AddNoticeHandlers(Gateway& gateway)
{
    // The numbers 3, 4 and 5 also stand inside the query texts built by OpenQuery and Open;
    // changing one here means changing it there.
    AddAffairsHandler(gateway, "hotspot", 1, List);
    AddAffairsHandler(gateway, "hotspot", 2, Dismiss);
    AddAffairsHandler(gateway, "hotspot", 3, Open);
    AddAffairsHandler(gateway, "hotspot", 4, AcceptFriend);
    AddAffairsHandler(gateway, "hotspot", 5, ClaimEvent);
    AddAffairsHandler(gateway, "junqing", 1, ReportList);
    AddAffairsHandler(gateway, "junqing", 3, OpenReport);
    // Added as a variant because "huodong" 3 is tied here to requests with junqingID, the
    // parameter the draw finds its report by.
    AddAffairsVariant(gateway, "huodong", 3, "junqingID", "", DrawReportLottery);
}

}  // namespace sim
