/*
 * Visits friends' cities, claims the rewards for the day's number of visits and sets VisitDue. The
 * visits come first so that they count towards the rewards read afterwards. Both steps use slot 0
 * in turn, so the friend list is gone once the claims begin. A refused claim brings the task back
 * in 30 minutes, otherwise it rests until the next day.
 */
#include "economy/Farm.h"
#include "ground/Clock.h"
#include "ground/Dates.h"
#include "ground/GameError.h"
#include "ground/Wait.h"
#include "net/Js.h"
#include "net/UrlEncoding.h"
#include "program/Program.h"
#include "session/GameRequests.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int MaxVisits = 20;
constexpr int VisitsPerTier = 5;
constexpr int MaxCountedVisits = 15;

void VisitFriends(Program& p)
{
    Js& js = p.JsSlots[0];
    // The list stays in slot 0 for the whole loop; the answers to the visits are not loaded, as
    // that would replace it.
    js.SetJs(SendGameRequest(p, QStringLiteral("serverType=farm&eventID=13&relation=1")));
    const int n = std::min(js.GetJsLength(QStringLiteral("block")), MaxVisits);
    for (int i = 0; i < n; ++i) {
        WaitMs(p, 0);
        const QString e = QStringLiteral("block[%1]").arg(i);
        if (!js.GetJsJoin(e + QStringLiteral(".action")).contains(QStringLiteral("icon_visit")))
            continue;
        SendGameRequest(p, QStringLiteral("serverType=hufang&eventID=1&haoyouID=%1&relation=1")
                               .arg(EncodeQueryValue(JsText(js.GetJs(e + QStringLiteral(".fid"))))));
    }
}

// Claims the reward tiers reached today; false when a claim was refused.
bool ClaimVisitRewards(Program& p, quint8 role)
{
    Js& js = p.JsSlots[0];
    js.SetJs(SendGameRequest(p, QStringLiteral("serverType=hufang&eventID=3")));
    const int visits = static_cast<int>(JsNumber(js.GetJs(QStringLiteral("block.todayVisitNum"))));
    // Each five visits reach one tier, up to three: 12 visits give 2 tiers, 40 give 3.
    const int tiers = std::min(visits, MaxCountedVisits) / VisitsPerTier;
    bool allClaimed = true;
    for (int j = 0; j < tiers; ++j) {
        const QString e = QStringLiteral("block.list[%1]").arg(j);
        // Tiers not marked with 1 are passed over and do not count as refused.
        if (JsNumber(js.GetJs(e + QStringLiteral(".isChange"))) != 1)
            continue;
        const QString label = QStringLiteral("好友互访【%1*%2】")
                                  .arg(JsText(js.GetJs(e + QStringLiteral(".jiangliInfo"))), JsText(js.GetJs(e + QStringLiteral(".value"))));
        const QString answer = SendGameRequest(p, QStringLiteral("serverType=hufang&eventID=5&hufangID=%1").arg(j));
        double unused = 0;
        // A refusal does not stop the loop, so the remaining tiers still get their claim.
        if (!CheckGameResult(p, role, answer, unused, label, true))
            allClaimed = false;
    }
    return allClaimed;
}

}  // namespace

bool VisitFriendCities(Program& p, quint8 role)
{
    RoleRecord& r = p.role(role);
    bool allClaimed = false;
    try {
        VisitFriends(p);
        allClaimed = ClaimVisitRewards(p, role);
    } catch (const GameError&) {
        // VisitDue is left as it was on this path and the next one; the caller learns of the
        // failure from the result alone.
        return false;
    } catch (const ScriptError&) {
        return false;
    }
    const double now = p.clock->now();
    if (!allClaimed) {
        r.VisitDue = now + 30 * OneMinute;
        return true;
    }
    // Done for the game day. Without a known start of the server's day, the next local day
    // stands in, so the task does not run again on every visit.
    double nextDay = r.ServerDayStart + 1;
    // With ServerDayStart at 0 and now at 45000.6, nextDay is first 1 and then becomes 45001, the
    // coming midnight.
    if (nextDay <= now)
        nextDay = std::floor(now) + 1;
    r.VisitDue = nextDay + 10 * OneMinute;
    return true;
}
