#include "session/GameRequests.h"

#include "ground/Clock.h"
#include "ground/GameError.h"
#include "ground/Wait.h"
#include "net/Js.h"
#include "net/WinInetHttp.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "session/SessionKeeper.h"

namespace {
const QString ServerTimeOutMarker = QStringLiteral(",\"error\":\"timeout\",");
constexpr double PostponeDays = 0.0069444;   // 10 minutes
}

QString GatewayFromGameUrl(const QString& gameUrl)
{
    // Only the path counts: a host or a query may contain "sanguo" as well.
    const qsizetype scheme = gameUrl.indexOf(QLatin1String("://"));
    if (scheme < 0)
        return {};
    const qsizetype pathStart = gameUrl.indexOf(QLatin1Char('/'), scheme + 3);
    if (pathStart < 0)
        return {};
    qsizetype pathEnd = gameUrl.size();
    for (const QChar end : {QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = gameUrl.indexOf(end, scheme + 3);
        if (at >= 0 && at < pathEnd)
            pathEnd = at;
    }
    const qsizetype at = gameUrl.indexOf(QLatin1String("/sanguo"), pathStart);
    return at < 0 || at >= pathEnd ? QString() : gameUrl.left(at) + QStringLiteral("/http.do");
}

QString SendGameRequest(Program& p, const QString& query)
{
    p.throwIfStopping();
    // A handler running during the wait may replace the shared client; this request keeps its own.
    const std::shared_ptr<WinInetHttp> http = p.Http;
    const QString body = query + QStringLiteral("&playerID=") + p.role(p.CurrentRole).EntryPlayerId;
    const QString gateway = p.GatewayUrl;
    QString answer;
    if (!gateway.isEmpty())
        answer = http->GetHttp(gateway, body, true, QStringLiteral("UTF-8"));
    if (answer.isEmpty() && http->IsTimeOut == 1) {
        WaitMs(p, 5);
        p.throwIfStopping();
        answer = http->GetHttp(gateway, body, true, QStringLiteral("UTF-8"));
    }
    // A server error page is no game answer either: the request failed like a lost one.
    if (http->IsTimeOut == 2 || answer.isEmpty() || http->StatusCode() >= 500) {
        if (KeptSessionLost(p, *http)) {
            WriteLog(p, static_cast<quint8>(p.CurrentRole), QStringLiteral("游戏会话已结束，重新登录"));
            p.GatewayUrl.clear();
            throw SessionEnded();
        }
        WriteLog(p, 0, QStringLiteral("网络超时"));
        p.GatewayUrl.clear();
        throw GameError(ErrNetwork, QString());
    }
    NoteSessionAnswered(p, *http);
    return answer;
}

bool CheckGameResult(Program& p, quint8 role, const QString& answer, double& nextRun, const QString& label,
                     bool alwaysLog)
{
    Js& js = p.JsSlots[2];
    p.LastMessage.clear();
    js.SetJs(answer);
    if (answer.contains(QLatin1String("\"value\":\"")))
        p.LastMessage = JsText(js.GetJs(QStringLiteral("block[0][0].value")));
    for (const char* member : {"scrollMsg", "confirmMsg", "message"})
        if (answer.contains(QLatin1Char('"') + QLatin1String(member) + QLatin1String("\":\"")))
            p.LastMessage += JsText(js.GetJs(QLatin1String(member)));

    const bool success = p.LastMessage.contains(QStringLiteral("成功")) || answer.contains(QLatin1String("\"error\":0"));
    if (nextRun == 0 && !success)
        nextRun = p.clock->now() + PostponeDays;
    if (answer.isEmpty() || answer.contains(ServerTimeOutMarker)) {
        nextRun = 0;
        return success;
    }
    if (!label.isEmpty())
        p.LastMessage = label + QStringLiteral("：") + p.LastMessage;
    if (p.LastMessage.isEmpty())
        p.LastMessage = answer;
    if (alwaysLog || success)
        WriteLog(p, role, QString());
    return success;
}
