#include "military/Hospital.h"

#include "ground/GameError.h"
#include "military/MilitaryAnswers.h"
#include "military/RosterRules.h"
#include "net/Js.h"
#include "net/UrlEncoding.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "session/GameRequests.h"

#include <optional>

namespace {

// The hospital stands on the tile of the slot after the anchor (the last storehouse).
int HospitalTile(const RoleRecord& r)
{
    const size_t slot = static_cast<size_t>(r.KindFiveAnchor) + 1;
    return slot < r.buildings.size() ? r.buildings[slot].tile : 0;
}

void Recall(Program& p, GeneralRecord& g)
{
    const QString answer = SendGameRequest(p, QStringLiteral("serverType=junshi&eventID=9&officerIDs=") + EncodeQueryValue(g.id));
    if (!answer.contains(QLatin1String("\"error\":0,")))
        throw GameError(ErrCreateOrRecall, QStringLiteral("召回武将失败"));
    // Set here because the roster is not read again: CureWj tests this status next and would
    // otherwise skip the general just recalled.
    g.status = IdleStatus;
}

// The cure's price for general i of the roster, from the hospital's list (same order); also
// refreshes the role's copper. Nothing when the hospital was refused (the refusal is logged).
std::optional<qint32> CurePrice(Program& p, quint8 role, int i)
{
    RoleRecord& r = p.role(role);
    Js& js = p.JsSlots[2];
    const QString answer =
        SendGameRequest(p, QStringLiteral("serverType=yiguan&eventID=1&tileID=%1&buildingID=5").arg(HospitalTile(r)));
    js.SetJs(answer);
    if (!OptionalValue(js, QStringLiteral("block")).isObject()) {
        double unused = 0;
        CheckGameResult(p, role, answer, unused, QStringLiteral("医馆"), true);
        return std::nullopt;
    }
    // Read anew with each price, so copper spent on an earlier cure is already accounted for when
    // CureWj compares.
    r.money = ClampedInteger<qint32>(JsNumber(js.GetJs(QStringLiteral("money"))));
    return ClampedInteger<qint32>(JsNumber(OptionalValue(js, QStringLiteral("block.wj[%1].yiguanOfficerClient.cureNeedMoney").arg(i))));
}

}  // namespace

bool CureWj(Program& p, quint8 role)
{
    RoleRecord& r = p.role(role);
    bool allCured = true;
    for (int i = 0; i < r.generalCount && static_cast<size_t>(i) < r.generals.size(); ++i) {
        GeneralRecord& g = r.generals[static_cast<size_t>(i)];
        if (!NeedsCure(r.YiGuanYL, g.state))
            continue;
        if (g.status == SupportStatus)
            Recall(p, g);
        if (g.status != IdleStatus)
            continue;
        const std::optional<qint32> price = CurePrice(p, role, i);
        if (!price) {
            allCured = false;
        } else if (*price < r.money) {
            const QString answer = SendGameRequest(p, QStringLiteral("serverType=yiguan&eventID=3&officerID=") + EncodeQueryValue(g.id));
            double unused = 0;
            const bool cured = CheckGameResult(p, role, answer, unused, QStringLiteral("医馆"), true);
            if (cured)
                g.state.clear();   // the next entry of the run must not send it to the hospital again
            allCured = cured && allCured;
        } else {
            allCured = false;
            WriteLog(p, role, QStringLiteral("医馆：医疗武将[") + g.name + u'，' + g.state
                                  + QStringLiteral("]失败，铜币不够，需要：") + QString::number(*price));
        }
    }
    return allCured;
}
