#include "session/PlayerStatus.h"

#include "ground/Clock.h"
#include "net/Js.h"
#include "net/WinInetHttp.h"
#include "program/Program.h"
#include "program/Settings.h"
#include "session/GameRequests.h"
#include "session/PageText.h"

#include <QRegularExpression>
#include <cmath>

namespace {

const QString PlayerStatusQuery = QStringLiteral("serverType=player&eventID=1");
const QString QuizStateQuery = QStringLiteral("serverType=questionsanswers&eventID=1");
const QString Nations = QStringLiteral("魏蜀吴");

qint16 ReadExecution(Js& js, const QString& answer)
{
    return ClampedInteger<qint16>(RequiredNumber(js.GetJs(QStringLiteral("block.curExecution"), answer)));
}

}  // namespace

double ExecutionThreshold(const QString& autoExecution)
{
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = leadingNumber.match(autoExecution.section(u',', 0, 0));
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0;
}

void RefreshPlayerStatus(Program& p, quint8 role)
{
    RoleRecord& r = p.role(role);
    Js& js = p.JsSlots[0];
    r.execution = ReadExecution(js, SendGameRequest(p, PlayerStatusQuery));

    const QString nation = RequiredText(js.GetJs(QStringLiteral("block.nation")));
    // Positions count from 0, so 魏, 蜀, 吴 become 1, 2, 3 and an unknown nation (-1) becomes 0; the
    // empty text needs its own case because indexOf finds it at 0.
    r.nationNumber = nation.isEmpty() ? 0 : static_cast<quint8>(Nations.indexOf(nation) + 1);
    if (nation != r.GamePlayerNation) {
        r.GamePlayerNation = nation;
        WriteIniValue(p, RoleSection(role), QStringLiteral("GamePlayerNation"), nation);
    }
    r.prestige = ClampedInteger<qint32>(RequiredNumber(js.GetJs(QStringLiteral("block.shengwang"))));

    if (r.AutoExecution.isEmpty() || !p.UseItemForExecution)
        return;
    const QStringList parts = r.AutoExecution.split(u';');
    // With a threshold of 50, 50 points use nothing and 49 use the item.
    if (parts.size() < 2 || ExecutionThreshold(r.AutoExecution) <= r.execution)
        return;
    if (p.UseItemForExecution(p, role, parts.at(1)))
        r.execution = ReadExecution(js, SendGameRequest(p, PlayerStatusQuery));
}

void RefreshQuizClock(Program& p, quint8 role)
{
    RoleRecord& r = p.role(role);
    const double started = p.clock->now();
    SendGameRequest(p, QuizStateQuery);   // only its Date header is read
    const double serverTime = p.Http->GetServerTime();
    r.ServerDayStart = started - (serverTime - std::floor(serverTime));
    r.QuizStart = r.ServerDayStart + 0.5;
    if (r.QuizStart < p.clock->now())
        r.QuizStart += 1;
    r.QuizClockReadAt = started;
}
