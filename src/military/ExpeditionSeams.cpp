/*
 * Each function writes one log line for the role and returns, leaving its generals untouched.
 */
#include "military/ExpeditionSeams.h"

#include "net/ActivityLog.h"

void EquipBestBeforeDispatch(Program& p, quint8 role)
{
    WriteLog(p, role, QStringLiteral("自动换装：此版本尚未提供，跳过"));
}

void RecruitByArmForTribute(Program& p, quint8 role, const QString& arms)
{
    WriteLog(p, role, QStringLiteral("酒馆招募[") + arms + QStringLiteral("]：此版本尚未提供，跳过"));
}
