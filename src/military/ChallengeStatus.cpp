// What the challenges do with a status answer they cannot read.
#include "ground/Dates.h"
#include "military/ExpeditionSteps.h"
#include "military/MilitaryAnswers.h"
#include "program/ActivityLog.h"

namespace {
constexpr double UnreadableWait = 10 * OneMinute;
}

bool StatusReadable(EntryRun& run, Js& js, const QString& label)
{
    if (OptionalValue(js, QStringLiteral("block")).isObject())
        return true;
    // Without its block the answer tells nothing (a limit of 0 would end the day): a failed
    // read, looked at again soon.
    const QString message = JsText(OptionalValue(js, QStringLiteral("message")));
    WriteLog(run.p, run.role, label + QStringLiteral("：") + (message.isEmpty() ? QStringLiteral("游戏的回答无法读取") : message)
                                  + QStringLiteral("，10分钟后再试"));
    run.setNextRun(run.now() + UnreadableWait);
    return false;
}
