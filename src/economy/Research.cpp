/*
 * Reads the academy's technology table into the role record and starts the next research when none
 * is running. A task run refreshes first, since the choice in ResearchRules works on the levels
 * and states stored by that read. ResearchDue links the steps: a running research moves it ahead,
 * which keeps the run from starting another. After an accepted start the table is read again to
 * pick up the new end time.
 */
#include "economy/Research.h"

#include "economy/ResearchRules.h"
#include "ground/Clock.h"
#include "ground/Dates.h"
#include "net/Js.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "session/GameRequests.h"

#include <stdexcept>

namespace {

constexpr int AcademyKind = 7;
constexpr int AcademyAfterAnchor = 3;
constexpr int HighestAnchor = 31;

// Appended to the technology names of groups 2 to 4; names in groups 0 and 1 stay as the game
// sends them.
const QString GroupWords[ResearchGroups] = {{}, {}, QStringLiteral("攻击"), QStringLiteral("防御"), QStringLiteral("生命")};

int AcademyTile(const RoleRecord& r)
{
    // The academy's slot is three after the anchor, so anchor 31 reaches index 34, the highest one
    // used. The check comes before the array access and before any request goes out.
    if (r.KindFiveAnchor > HighestAnchor)
        throw std::out_of_range("no academy slot in the building list");
    return r.buildings[static_cast<size_t>(r.KindFiveAnchor + AcademyAfterAnchor)].tile;
}

}  // namespace

bool RefreshAcademy(Program& p, quint8 role)
{
    RoleRecord& r = p.role(role);
    Js& js = p.JsSlots[0];
    const QString answer = SendGameRequest(
        p, QStringLiteral("serverType=shuyuan&eventID=1&tileID=%1&buildingID=%2").arg(AcademyTile(r)).arg(AcademyKind));
    js.SetJs(answer);
    // A refused answer has no table: reading it would end every visit of the role here.
    if (!js.GetJs(QStringLiteral("block")).isObject() || !js.GetJs(QStringLiteral("block.types")).isArray()) {
        double unused = 0;
        CheckGameResult(p, role, answer, unused, QStringLiteral("书院"), true);
        r.ResearchDue = p.clock->now() + 30 * OneMinute;
        return false;
    }
    r.academyLevel = ClampedInteger<qint16>(JsNumber(js.GetJs(QStringLiteral("block.shuyuanLevel"))));
    // One reading of the clock serves the whole table, so the end times share the same base.
    const double now = p.clock->now();
    for (int group = 0; group < ResearchGroups; ++group) {
        for (int item = 0; item < ResearchItemsOf(group); ++item) {
            const QString e = QStringLiteral("block.types[%1][%2].").arg(group).arg(item);
            auto number = [&js, &e](const char* key) { return JsNumber(js.GetJs(e + QLatin1String(key))); };
            // Rows are six entries apart even for the groups with four items: group 2, item 3 is
            // entry 15, while entries 4, 5, 10 and 11 are not written.
            ResearchEntry& tech = r.research[static_cast<size_t>(group * ResearchItems + item)];
            tech.name = JsText(js.GetJs(e + QStringLiteral("name"))) + GroupWords[group];
            tech.id = ClampedInteger<quint8>(number("id"));
            tech.researchClass = ClampedInteger<quint8>(number("classification"));
            tech.level = ClampedInteger<quint8>(number("nowLevel"));
            tech.requiredAcademy = ClampedInteger<quint8>(number("limitLevel"));
            tech.status = ClampedInteger<quint8>(number("status"));
            const double leftMs = number("leavingsTime");
            // Only a technology with time left touches ResearchDue; otherwise the earlier value
            // stays, and the task run compares that with the clock. Two seconds are added to the
            // end: 58000 ms left gives one minute from now.
            if (leftMs != 0) {
                tech.doneAt = now + (leftMs / 1000 + 2) * OneSecond;
                r.ResearchDue = tech.doneAt;
            }
        }
    }
    return true;
}

bool StartResearch(Program& p, quint8 role)
{
    RoleRecord& r = p.role(role);
    const int idx = ChooseResearch(r, p.clock->now());
    if (idx < 0) {
        // ChooseResearch has already put ResearchDue 30 minutes ahead, so this message is not
        // repeated on every visit.
        WriteLog(p, role, QStringLiteral("未找到需要升级的科技，请检查设置是否正确！"));
        return false;
    }
    const ResearchEntry& tech = r.research[static_cast<size_t>(idx)];
    const QString answer = SendGameRequest(p, QStringLiteral("serverType=shuyuan&eventID=3&soldierID=%1&studyID=%2&clientType=%3")
                                                  .arg(tech.id).arg(tech.researchClass).arg(tech.researchClass - 1));
    // Cleared because CheckGameResult receives the field by reference and the old time must not
    // outlast the new attempt.
    r.ResearchDue = 0;
    const bool ok = CheckGameResult(p, role, answer, r.ResearchDue, QStringLiteral("升级科技"), true);
    if (ok)
        RefreshAcademy(p, role);
    return ok;
}

std::vector<TaskRow> ResearchTaskRows()
{
    auto run = [](Program& p, quint8 role) {
        // The order matters: a refused refresh returns false and skips the start, so no choice is
        // made from a stale table.
        if (RefreshAcademy(p, role) && p.role(role).ResearchDue < p.clock->now())
            StartResearch(p, role);
        return TaskOutcome::Continue;
    };
    return {{8, 3, run}};
}
