/*
 * Tops up the wall's defences once an hour by ordering what is missing from the maximum.
 */
#include "economy/Shop.h"
#include "ground/Clock.h"
#include "ground/Dates.h"
#include "net/Js.h"
#include "program/Program.h"
#include "session/GameRequests.h"

void RefillWallDefence(Program& p, quint8 role)
{
    Js& js = p.JsSlots[0];
    js.SetJs(SendGameRequest(p, QStringLiteral("serverType=chengqiang&eventID=1&chengfangID=5")));
    double have = 0;
    double making = 0;
    // The maximum applies to the five entries together, so their counts are summed before
    // comparing.
    for (int k = 0; k < 5; ++k) {
        const QString e = QStringLiteral("block.chengfang[%1]").arg(k);
        have += JsNumber(js.GetJs(e + QStringLiteral(".thisHaveCount")));
        making += JsNumber(js.GetJs(e + QStringLiteral(".makeState")));
    }
    const double missing = JsNumber(js.GetJs(QStringLiteral("block.maxCount"))) - have;
    // Nothing is ordered while any entry is being made. With a maximum of 1000 and 940 in place,
    // 60 are ordered.
    if (missing > 0 && making == 0) {
        // The cast keeps plain digits in the query; arg() with a double could write a large number
        // in exponent form.
        const QString answer = SendGameRequest(p, QStringLiteral("serverType=chengqiang&eventID=2&chengfangID=5&num=%1")
                                                      .arg(static_cast<qint64>(missing)));
        double unused = 0;
        CheckGameResult(p, role, answer, unused, QString(), true);
    }
    p.role(role).WallDue = p.clock->now() + 1.0 / 24;
}
