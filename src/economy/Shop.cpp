/*
 * Buys goods by finding them in a freshly read shop table and ordering them by the index given
 * there. Slot 2 is used, so answers a caller holds in slots 0 and 1 stay readable.
 */
#include "economy/Shop.h"

#include "net/Js.h"
#include "net/UrlEncoding.h"
#include "program/Program.h"
#include "session/GameRequests.h"

bool BuyShopItem(Program& p, quint8 role, qint16 shop, const QString& name, qint16 units, qint16 count)
{
    Js& js = p.JsSlots[2];
    js.SetJs(SendGameRequest(p, QStringLiteral("serverType=shop&eventID=1")));
    // The game counts its lists from 0: shop 4 is block.shop[3] and is ordered with shopType=3.
    const int list = shop - 1;
    const QString goods = QStringLiteral("block.shop[%1]").arg(list);
    const int n = js.GetJsLength(goods);
    for (int k = 0; k < n; ++k) {
        const QString e = QStringLiteral("%1[%2]").arg(goods).arg(k);
        // The pack size must match as well as the name.
        if (JsText(js.GetJs(e + QStringLiteral(".name"))) != name
            || JsNumber(js.GetJs(e + QStringLiteral(".bindNum"))) != units)
            continue;
        const QString index = EncodeQueryValue(JsText(js.GetJs(e + QStringLiteral(".index"))));
        const QString answer = SendGameRequest(
            p, QStringLiteral("serverType=shop&eventID=3&shopType=%1&goodsIndex=%2&num=%3").arg(list).arg(index).arg(count));
        const int shown = units == 1 ? count : units;
        double unused = 0;
        return CheckGameResult(p, role, answer, unused, QStringLiteral("自动购买[%1*%2]").arg(name).arg(shown), true);
    }
    // Goods not found: no order is sent and nothing is logged here.
    return false;
}
