/*
 * Turns one roster answer into the role's general records, and tops up loyalty with gifts on the
 * way. The refresh runs in two passes: the first copies the generals, their last offered treasure
 * and the dispatch cities out of Js slot 0, the second sends the gift requests, one general after
 * the other. RosterRules supplies the quality rank and the expected return time for each record. A
 * login lost during the request or an answer without a block ends the refresh before the role
 * record is touched.
 */
#include "military/Roster.h"

#include "ground/Clock.h"
#include "military/MilitaryAnswers.h"
#include "military/Queues.h"
#include "military/RosterRules.h"
#include "net/Js.h"
#include "net/UrlEncoding.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "session/GameRequests.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The treasure the game offers last for a general (the one given), if any.
struct Treasure {
    // Sent back as articleID when the treasure is given.
    QString articleId;
    QString name;
    // Loyalty points the game says the gift adds; credited locally once the gift is accepted.
    qint16 gain = 0;
};

// Leaves the bracket open on purpose: each caller appends its own ending and the closing bracket.
QString LoyaltyLabel(const GeneralRecord& g)
{
    return QStringLiteral("自动赠送宝物[武将：") + g.name + QStringLiteral("，忠诚度：") + QString::number(g.loyalty);
}

// Without an offer this logs and sends nothing. Otherwise the request names the general and the
// treasure, and the result check decides whether the record changes.
void GiveTreasure(Program& p, quint8 role, GeneralRecord& g, const std::optional<Treasure>& treasure)
{
    if (!treasure) {
        WriteLog(p, role, LoyaltyLabel(g) + QStringLiteral("]，未发现宝物，无法赠送"));
        return;
    }
    const QString answer = SendGameRequest(p, QStringLiteral("serverType=junshi&junshiID=0&eventID=13&officerID=")
                                                  + EncodeQueryValue(g.id) + QStringLiteral("&articleID=")
                                                  + EncodeQueryValue(treasure->articleId));
    double unused = 0;
    const QString label = LoyaltyLabel(g) + QStringLiteral("，赠送宝物：") + treasure->name
                          + QStringLiteral("，增加忠诚度：") + QString::number(treasure->gain) + u']';
    // The new loyalty is computed here, not read again: 60 with a gain of 5 becomes 65 in the
    // record. A refused gift leaves the old value.
    if (CheckGameResult(p, role, answer, unused, label, true))
        g.loyalty = static_cast<qint16>(g.loyalty + treasure->gain);
}

}  // namespace

void GetWjList(Program& p, quint8 role, double dispatchTime, const QString& dispatchedIds)
{
    if (p.GatewayUrl.isEmpty())
        return;
    const QString answer = SendGameRequest(p, QStringLiteral("serverType=junshi&eventID=1"));
    Js& js = p.JsSlots[0];
    js.SetJs(answer);
    // Without a roster (no login, or a refusal) the old one stays.
    if (p.GatewayUrl.isEmpty() || !js.GetJs(QStringLiteral("block")).isObject())
        return;
    RoleRecord& r = p.role(role);
    // Taken after the answer arrived and used for all generals, so their remaining times count
    // from the same moment.
    const double now = p.clock->now();

    // Everything is read before the first gift: the gifts' waits may let others use the slot.
    // The list the answer really holds bounds the count, so a short list cannot end the refresh.
    const int count = std::clamp(std::min(static_cast<int>(JsNumber(js.GetJs(QStringLiteral("block.nowCount")))),
                                          ListLength(js, QStringLiteral("block.wj"))),
                                 0, 255);
    r.generalCount = static_cast<quint8>(count);
    // Unlike the count, the capacity is not bounded by the list, just by what a quint8 holds.
    r.generalCapacity = static_cast<quint8>(std::clamp(static_cast<int>(JsNumber(js.GetJs(QStringLiteral("block.maxCount")))), 0, 255));
    // Fresh records, so no field of an earlier refresh survives in a general that moved to another
    // position.
    r.generals.assign(r.generalCount, GeneralRecord{});
    // Runs parallel to the generals: offers[i] belongs to generals[i] and stays empty when nothing
    // is offered.
    std::vector<std::optional<Treasure>> offers(r.generalCount);
    for (int i = 0; i < count; ++i) {
        GeneralRecord& g = r.generals[static_cast<size_t>(i)];
        const QString path = QStringLiteral("block.wj[%1]").arg(i);
        auto text = [&](const char* member) { return JsText(js.GetJs(path + QLatin1String(member))); };
        auto number = [&](const char* member) { return JsNumber(js.GetJs(path + QLatin1String(member))); };
        g.name = text(".name");
        g.id = text(".id");
        g.state = text(".state");
        g.status = text(".status");
        g.level = ClampedInteger<quint8>(number(".level"));
        g.assignedSoldiers = ClampedInteger<qint16>(number(".nowPeibing"));
        g.troopCapacity = ClampedInteger<qint16>(number(".maxPeibing"));
        g.fightValue = ClampedInteger<qint32>(number(".fightValue"));
        g.loyalty = ClampedInteger<qint16>(number(".loyalty"));
        g.arm = text(".arm");
        g.qualityRank = QualityRank(text(".qualification"), text(".offStar"));
        const QJsonValue fight = js.GetJs(path + QStringLiteral(".fightState"));
        // The remaining time stays 0 unless the answer has a fightState; ReturnTimeOf then falls
        // back on status and id.
        ReturnClue clue{!fight.isNull() && !fight.isUndefined(), 0, g.status, g.id};
        if (clue.hasFightState)
            clue.leftMs = number(".fightState.leftTime");
        g.returnTime = ReturnTimeOf(clue, now, dispatchTime, dispatchedIds);
        // With three offers the path ends in zengsong[2], the last one.
        if (const int offered = ListLength(js, path + QStringLiteral(".zengsong")); offered > 0) {
            const QString last = path + QStringLiteral(".zengsong[%1]").arg(offered - 1);
            offers[static_cast<size_t>(i)] = Treasure{JsText(js.GetJs(last + QStringLiteral(".articleID"))),
                                                      JsText(js.GetJs(last + QStringLiteral(".name"))),
                                                      ClampedInteger<qint16>(JsNumber(js.GetJs(last + QStringLiteral(".add"))))};
        }
    }
    // Each id gets a leading comma, as in ",12,34". SplitIdList drops the empty first part, and
    // the text is empty exactly when the answer lists no city, which the check at the end relies
    // on.
    r.dispatchCities.clear();
    for (int j = 0, n = ListLength(js, QStringLiteral("block.paiqian")); j < n; ++j)
        r.dispatchCities += u',' + JsText(js.GetJs(QStringLiteral("block.paiqian[%1].cityID").arg(j)));

    // The limit itself is enough: with AutoLoyalty 80 a general at 79 gets a gift and one at 80
    // does not.
    for (int i = 0; i < count; ++i)
        if (r.generals[static_cast<size_t>(i)].loyalty < r.AutoLoyalty)
            GiveTreasure(p, role, r.generals[static_cast<size_t>(i)], offers[static_cast<size_t>(i)]);
    // Only the main role's dispatch list calls its small accounts' tribute; a small account's
    // own list would wake it again at every refresh.
    if (role == 1 && !r.dispatchCities.isEmpty())
        WakeTributeQueues(p);
}
