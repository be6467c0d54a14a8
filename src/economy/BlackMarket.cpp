/*
 * Visits the black market for one role, buys offers whose names match AutoHeiShiBuy and sets
 * BlackMarketDue for the next visit. Offers and renewal time are read by expression from the
 * shared script slot, so the backpack refresh after a bought blueprint, which loads another page
 * into that slot, has to come last.
 */
#include "economy/Backpack.h"
#include "economy/ItemRules.h"
#include "economy/Shop.h"
#include "ground/Clock.h"
#include "ground/Dates.h"
#include "net/Js.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "session/GameRequests.h"

void BuyFromBlackMarket(Program& p, quint8 role)
{
    RoleRecord& r = p.role(role);
    if (r.AutoHeiShiBuy.isEmpty()) {
        r.BlackMarketDue = p.clock->now() + 1;
        return;
    }
    Js& js = p.JsSlots[0];
    js.SetJs(SendGameRequest(p, QStringLiteral("serverType=heishi&eventID=1")));
    const double cellsUsed = JsNumber(js.GetJs(QStringLiteral("block.nowCellCount")));
    const double cellsMax = JsNumber(js.GetJs(QStringLiteral("block.maxCellCount")));
    const double money = JsNumber(js.GetJs(QStringLiteral("money")));

    bool allDone = true;
    bool blueprint = false;
    const int n = js.GetJsLength(QStringLiteral("block.list"));
    for (int i = 0; i < n; ++i) {
        const QString e = QStringLiteral("block.list[%1]").arg(i);
        const QString name = JsText(js.GetJs(e + QStringLiteral(".name")));
        // The comparison is strict: an offer whose num equals the money at hand is passed over.
        const bool candidate = !JsText(js.GetJs(e + QStringLiteral(".desc"))).contains(QStringLiteral("您已学习过该图纸"))
                               && JsNumber(js.GetJs(e + QStringLiteral(".isBuy"))) == 1
                               && JsNumber(js.GetJs(e + QStringLiteral(".num"))) < money;
        if (!candidate || !MatchesAnyPattern(r.AutoHeiShiBuy, name))
            continue;
        // A full backpack leaves allDone set, so it does not bring on the early retry that a
        // refused purchase does.
        if (cellsUsed == cellsMax) {
            WriteLog(p, role, QStringLiteral("自动黑市购买：%1 失败，背包已满！").arg(name));
            continue;
        }
        // The game identifies the offer by its position in block.list, so i must stay the
        // unfiltered index.
        const QString answer = SendGameRequest(p, QStringLiteral("serverType=heishi&eventID=2&goodsIndex=%1").arg(i));
        double unused = 0;
        if (CheckGameResult(p, role, answer, unused, QStringLiteral("自动黑市购买"), true))
            blueprint = blueprint || name.contains(QStringLiteral("图纸"));
        else
            allDone = false;
    }
    const double renewal = JsNumber(js.GetJs(QStringLiteral("block.nextRefshTime")));
    // The renewal time is divided down from milliseconds and given a minute's margin: 600000
    // becomes 660 seconds.
    r.BlackMarketDue = allDone ? p.clock->now() + (renewal / 1000 + 60) * OneSecond : p.clock->now() + 5 * OneMinute;
    if (blueprint)
        RefreshBackpack(p, role);
}
