#include "economy/Judged.h"

#include "net/Js.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "session/GameRequests.h"

namespace {

// The request layer's success rule, without its log line. Reads in the judging reader, as
// CheckGameResult does, so no answer an operation holds is disturbed.
bool Accepted(Program& p, const QString& answer)
{
    if (answer.contains(QLatin1String("\"error\":0")))
        return true;
    Js& js = p.JsSlots[2];
    js.SetJs(answer);
    QString message;
    if (answer.contains(QLatin1String("\"value\":\"")))
        message = JsText(js.GetJs(QStringLiteral("block[0][0].value")));
    for (const char* member : {"scrollMsg", "confirmMsg", "message"})
        if (answer.contains(QLatin1Char('"') + QLatin1String(member) + QLatin1String("\":\"")))
            message += JsText(js.GetJs(QLatin1String(member)));
    return message.contains(QStringLiteral("成功"));
}

}  // namespace

bool JudgeWithOwnLine(Program& p, quint8 role, const QString& answer, const QString& label, const QString& successLine)
{
    if (Accepted(p, answer)) {
        WriteLog(p, role, successLine);
        return true;
    }
    double unused = 0;
    CheckGameResult(p, role, answer, unused, label, true);
    return false;
}
