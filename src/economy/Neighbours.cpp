// Friends' and enemies' farms and money trees. Each run looks at every entry once after the
// list changed, then only at the entry that is due first; the task comes back then.
#include "economy/AnswerText.h"
#include "economy/Backpack.h"
#include "economy/Farm.h"
#include "ground/Clock.h"
#include "ground/Dates.h"
#include "ground/Wait.h"
#include "net/Js.h"
#include "net/UrlEncoding.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "session/GameRequests.h"

#include <algorithm>
#include <limits>

namespace {

// The list's count is 16 bits wide: a longer list is handled in its first entries.
constexpr int RelationListCapacity = std::numeric_limits<qint16>::max();

QString RelationName(int relation) { return relation == 1 ? QStringLiteral("好友") : QStringLiteral("仇人"); }

// A reference into the role record. Both tasks copy the list, work on the copy and assign it back
// at their returns, so an exception in between leaves the record as it was.
RelationList& ListOf(RoleRecord& r, int relation) { return relation == 1 ? r.friends : r.enemies; }

QString Element(int i) { return QStringLiteral("block[%1]").arg(i); }

QString FarmQuery(int eventId, const QString& fid, int relation)
{
    // The encoded id is appended, not put through arg(): its "%2B" would be taken for a marker.
    return QStringLiteral("serverType=farm&eventID=%1&haoyouID=").arg(eventId) + EncodeQueryValue(fid)
           + QStringLiteral("&relation=%1").arg(relation);
}

// Reads the relation list into slot 0; false (and the task an hour ahead) when it is empty.
bool LoadRelationList(Program& p, quint8 role, int relation, RelationList& list, double& due)
{
    Js& js = p.JsSlots[0];
    const QString answer = SendGameRequest(p, QStringLiteral("serverType=farm&eventID=13&relation=%1").arg(relation));
    js.SetJs(answer);
    if (answer.contains(QStringLiteral("\"block\":[]"))) {
        due = p.clock->now() + 1.0 / 24;
        WriteLog(p, role, RelationName(relation) + QStringLiteral("未发现"));
        return false;
    }
    const int n = std::min(js.GetJsLength(QStringLiteral("block")), RelationListCapacity);
    if (n != list.count)
        ResizeRelationList(list, n);
    return true;
}

// The earliest of the times and its index (the first on ties).
void Earliest(const std::vector<double>& times, double& at, qint16& index)
{
    // A 0 stands for an entry without a time yet; it sorts before any clock time and becomes the
    // result, which the callers take as a sign not to skip by index. Times 5.2, 5.1, 5.1 give 5.1
    // and index 1; an empty list gives 0 and 0.
    const auto it = std::min_element(times.begin(), times.end());
    at = it == times.end() ? 0 : *it;
    index = static_cast<qint16>(it == times.end() ? 0 : it - times.begin());
}

// When the next crop of the farm ripens. Crops ripe already are left out: what could be taken
// of them was taken just now, and one the game no longer lets this player take (robbed
// already) would bring the task back every two seconds until its owner harvests it.
double SoonestCropSeconds(Js& farm)
{
    // max() stays when no crop is growing; StealResources tests for exactly this value before it
    // calculates with it.
    double soonest = std::numeric_limits<double>::max();
    for (int k = 0, n = farm.GetJsLength(QStringLiteral("block")); k < n; ++k) {
        const double left = JsNumber(farm.GetJs(QStringLiteral("block[%1].time").arg(k)));
        if (left > 0)
            soonest = std::min(soonest, left / 1000);
    }
    return soonest;
}

}  // namespace

void ResizeRelationList(RelationList& list, int n)
{
    list = RelationList{};
    list.count = static_cast<qint16>(std::clamp(n, 0, RelationListCapacity));
    const auto size = static_cast<size_t>(list.count);
    list.stealAt.assign(size, 0);
    list.treeAt.assign(size, 0);
    list.fid.assign(size, QString());
    list.name.assign(size, QString());
    list.treeShaken.assign(size, 0);
}

void StealResources(Program& p, quint8 role, int relation)
{
    RoleRecord& r = p.role(role);
    RelationList list = ListOf(r, relation);
    if (!LoadRelationList(p, role, relation, list, list.NextStealAt)) {
        ListOf(r, relation) = list;
        return;
    }
    // Slot 0 has to keep the relation list for the whole loop, so the farms are parsed into slot
    // 1.
    Js& js = p.JsSlots[0];
    Js& farm = p.JsSlots[1];
    for (int i = 0; i < list.count; ++i) {
        WaitMs(p, 0);
        // NextStealAt does not change inside the loop: 0 sends the run through every entry,
        // another value lets just the due one pass.
        if (list.NextStealAt != 0 && i != list.nextStealIndex)
            continue;
        const auto k = static_cast<size_t>(i);
        list.fid[k] = JsText(js.GetJs(Element(i) + QStringLiteral(".fid")));
        list.name[k] = JsText(js.GetJs(Element(i) + QStringLiteral(".name")));
        QString farmText = SendGameRequest(p, FarmQuery(1, list.fid[k], relation));
        const QString icons = js.GetJsJoin(Element(i) + QStringLiteral(".action"));
        // `seedState` 2 counts when the entry also shows icon_steal; `seedState` 1 is enough by
        // itself.
        if ((icons.contains(QStringLiteral("icon_steal")) && farmText.contains(QStringLiteral("\"seedState\":2")))
            || farmText.contains(QStringLiteral("\"seedState\":1"))) {
            const QString steal = SendGameRequest(p, FarmQuery(8, list.fid[k], relation));
            if (steal.contains(QStringLiteral("\"value\":")))
                WriteLog(p, role, QStringLiteral("采集%1【%2】资源：木粮铁—%3").arg(RelationName(relation), list.name[k], HarvestValueText(steal)));
            // Read again because the steal may have changed the farm; the next time has to come
            // from the crops as they are now.
            farmText = SendGameRequest(p, FarmQuery(1, list.fid[k], relation));
        }
        farm.SetJs(farmText);
        if (JsNumber(farm.GetJs(QStringLiteral("error"))) == 0) {
            const double soonest = SoonestCropSeconds(farm);
            // The game counts in milliseconds and SoonestCropSeconds returns seconds: 90000 ms
            // left give 90 and a visit 92 seconds from now, two seconds after ripening. With
            // nothing growing the farm is looked at again in 30 minutes.
            list.stealAt[k] = p.clock->now()
                              + (soonest == std::numeric_limits<double>::max() ? 30 * OneMinute : (soonest + 2) * OneSecond);
        }
    }
    Earliest(list.stealAt, list.NextStealAt, list.nextStealIndex);
    ListOf(r, relation) = list;
}

void TendOthersMoneyTrees(Program& p, quint8 role, int relation)
{
    RoleRecord& r = p.role(role);
    RelationList list = ListOf(r, relation);
    if (!LoadRelationList(p, role, relation, list, list.NextTreeAt)) {
        ListOf(r, relation) = list;
        return;
    }
    Js& js = p.JsSlots[0];
    Js& farm = p.JsSlots[1];
    bool shakenAny = false;
    for (int i = 0; i < list.count; ++i) {
        WaitMs(p, 0);
        const auto k = static_cast<size_t>(i);
        const double now = p.clock->now();
        const QString icons = js.GetJsJoin(Element(i) + QStringLiteral(".action"));
        const bool mayWater = icons.contains(QStringLiteral("icon_water"));
        // Shaken trees due within the minute are put off together: one at a time, the few
        // seconds between their shakes would each bring the task back on its own.
        if (list.treeShaken[k] == 1 && list.treeAt[k] <= now + OneMinute && !mayWater) {
            list.treeAt[k] = now + 20 * OneMinute;
            continue;
        }
        // Besides the next tree, every tree whose time has come is looked at now: trees watered
        // together come due together, and one visit each would bring the task back once per tree.
        const bool due = i == list.nextTreeIndex || list.treeAt[k] <= now;
        if (!mayWater && (list.treeShaken[k] != 0 || (list.NextTreeAt != 0 && !due)))
            continue;
        list.fid[k] = JsText(js.GetJs(Element(i) + QStringLiteral(".fid")));
        list.name[k] = JsText(js.GetJs(Element(i) + QStringLiteral(".name")));
        farm.SetJs(SendGameRequest(p, FarmQuery(1, list.fid[k], relation)));
        if (JsNumber(farm.GetJs(QStringLiteral("error"))) != 0) {
            list.treeAt[k] = now + 10;
            continue;
        }
        double unused = 0;
        switch (static_cast<int>(JsNumber(farm.GetJs(QStringLiteral("yqs.state"))))) {
        case 2:
            if (list.treeShaken[k] == 0) {
                const QString answer = SendGameRequest(p, FarmQuery(18, list.fid[k], relation));
                CheckGameResult(p, role, answer, unused,
                                QStringLiteral("收%1摇钱树【%2】").arg(RelationName(relation), list.name[k]), false);
                if (!answer.isEmpty() && !answer.contains(QStringLiteral("行动力")))
                    list.treeShaken[k] = 1;
            }
            list.treeAt[k] = now + 10 * OneMinute;
            shakenAny = true;
            break;
        case 1:
            list.treeAt[k] = now + (JsNumber(farm.GetJs(QStringLiteral("yqs.time"))) / 1000) * OneSecond + OneMinute;
            break;
        case 0:
            if (mayWater) {
                const QString answer = SendGameRequest(p, FarmQuery(17, list.fid[k], relation));
                CheckGameResult(p, role, answer, unused,
                                QStringLiteral("给%1浇水【%2】").arg(RelationName(relation), list.name[k]), true);
                list.treeShaken[k] = 0;
            }
            list.treeAt[k] = now + 1;
            break;
        default:
            break;
        }
    }
    if (shakenAny) {
        AutoUseItems(p, role);
        AutoDiscardItems(p, role);
    }
    Earliest(list.treeAt, list.NextTreeAt, list.nextTreeIndex);
    ListOf(r, relation) = list;
}
