/*
 * Keeps the government office's offering cells filled from the role's wanted list and sets when to
 * look again. The cells are read first, because the choice for an empty one depends on the names
 * already placed. The walk over the cells then fills empty ones and times occupied ones, and the
 * earliest of those times becomes OfferingDue. Slot 0 holds the cell table and slot 1 the articles
 * offered for the current cell.
 */
#include "economy/Shop.h"
#include "ground/Clock.h"
#include "ground/Dates.h"
#include "net/Js.h"
#include "net/UrlEncoding.h"
#include "program/Program.h"
#include "session/GameRequests.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace {

// An empty cell that could not be filled (nothing wanted on offer, or the offering refused) is
// tried again an hour later: the choices and the copper do not change from one visit to the next.
constexpr double UnfilledCellRetry = 1.0 / 24;

// The defaults describe a cell the game reports as null or leaves out, so only occupied cells need
// writing.
struct OfferingCell {
    bool empty = true;
    double leftMs = 0;
};

// The first wanted article the cell offers that no cell holds yet.
QString ChooseOffering(const QString& wanted, const QString& choicesText, const QString& occupancy)
{
    // The order of the wanted list is the priority. Offered names are matched with their quotes,
    // so a name that is merely part of a longer one does not count as offered.
    for (const QString& name : wanted.split(u',')) {
        if (!name.isEmpty() && choicesText.contains(u'"' + name + u'"') && !occupancy.contains(name))
            return name;
    }
    return {};
}

}  // namespace

void MakeOfferings(Program& p, quint8 role)
{
    RoleRecord& r = p.role(role);
    if (r.AutoGfs.isEmpty()) {
        // Nothing is wanted, so no request is sent and the task rests for a day.
        r.OfferingDue = p.clock->now() + 1;
        return;
    }
    Js& js = p.JsSlots[0];
    js.SetJs(SendGameRequest(p, QStringLiteral("serverType=guanfu&eventID=1&clientType=1")));
    const QString cellsPath = QStringLiteral("block.gongfeng.gfs");
    const int n = js.GetJsLength(cellsPath);
    // A negative length would turn into a huge size in the cast, hence the floor of 0.
    std::vector<OfferingCell> cells(static_cast<size_t>(std::max(n, 0)));
    QString occupancy;
    for (int k = 0; k < n; ++k) {
        const QString e = QStringLiteral("%1[%2]").arg(cellsPath).arg(k);
        const QJsonValue cell = js.GetJs(e);
        occupancy += u',';
        if (cell.isNull() || cell.isUndefined())
            continue;
        occupancy += JsText(js.GetJs(e + QStringLiteral(".name")));
        cells[static_cast<size_t>(k)] = {false, JsNumber(js.GetJs(e + QStringLiteral(".leftTime")))};
    }

    Js& choices = p.JsSlots[1];
    // 0 means that no time has been found yet, so the comparisons below test for it before taking
    // the smaller one.
    double earliest = 0;
    for (int h = 0; h < n; ++h) {
        const OfferingCell& cell = cells[static_cast<size_t>(h)];
        double cellDue = 0;
        if (cell.empty) {
            const QString text = SendGameRequest(p, QStringLiteral("serverType=guanfu&eventID=3&clientType=0&cellID=%1").arg(h));
            choices.SetJs(text);
            const QString choice = ChooseOffering(r.AutoGfs, text, occupancy);
            QString id;
            // With no choice the loop runs zero times, so nothing wanted and a name not found in
            // the table both end as an empty id below.
            for (int k = 0, m = choice.isEmpty() ? 0 : choices.GetJsLength(QStringLiteral("block")); k < m; ++k) {
                const QString e = QStringLiteral("block[%1]").arg(k);
                if (JsText(choices.GetJs(e + QStringLiteral(".name"))) == choice) {
                    id = JsText(choices.GetJs(e + QStringLiteral(".id")));
                    break;
                }
            }
            if (id.isEmpty()) {
                const double retry = p.clock->now() + UnfilledCellRetry;
                earliest = earliest == 0 ? retry : std::min(earliest, retry);
                // Later cells are not looked at in this visit; the retry time, or an earlier one
                // already found, brings the task back.
                break;
            }
            const QString answer = SendGameRequest(
                p, QStringLiteral("serverType=guanfu&eventID=4&cellID=%1&articleID=%2").arg(h).arg(EncodeQueryValue(id)));
            double unused = 0;
            const bool ok = CheckGameResult(p, role, answer, unused, QStringLiteral("自动供奉"), true);
            cellDue = p.clock->now() + (ok ? 1 : UnfilledCellRetry);
        } else {
            // One second is added so that the cell has run out by the next visit: 90000 ms left
            // gives 91 seconds from now.
            cellDue = p.clock->now() + (cell.leftMs / 1000 + 1) * OneSecond;
        }
        if (earliest == 0 || earliest > cellDue)
            earliest = cellDue;
    }
    r.OfferingDue = earliest;
}
