#include "play/StatusReports.h"

#include "ground/Dates.h"
#include "ground/Host.h"
#include "ground/Wait.h"
#include "military/QueueRules.h"
#include "military/RosterRules.h"
#include "program/Program.h"

#include <QStringList>

namespace {
const QString CrLf = QStringLiteral("\r\n");

// Element i of a comma list, empty when there is none.
QString Element(const QString& commaList, qint64 i)
{
    const QStringList items = commaList.split(QLatin1Char(','));
    return i >= 0 && i < items.size() ? items.at(static_cast<qsizetype>(i)) : QString();
}

template <typename T>
const T* At(const std::vector<T>& v, int i)
{
    return i >= 0 && static_cast<size_t>(i) < v.size() ? &v[static_cast<size_t>(i)] : nullptr;
}

QString RightAligned(qint64 value, qint16 width) { return PadText(QString::number(value), width, true); }

QString BuildingName(quint8 kind)
{
    if (kind == 0)
        return {};
    return Element(QStringLiteral("官府  ,城墙  ,民居  ,军营  ,仓库  ,酒馆  ,书院  ,医馆  ,较场  ,铁匠铺"), kind - 1);
}

// One line per entry of a relation list: name, time, and for trees whether it was watered.
QString RelationReport(const RelationList& list, bool trees)
{
    QString text;
    for (int i = 0; i < list.count; ++i) {
        if (const QString* name = At(list.name, i))
            text += PadText(*name, 40);
        if (const double* at = At(trees ? list.treeAt : list.stealAt, i))
            text += FormatGeneralDate(*at);
        text += QStringLiteral("    ");
        if (trees) {
            if (const qint16* shaken = At(list.treeShaken, i))
                text += *shaken == 0 ? QStringLiteral("已浇水，等待采摘") : QStringLiteral("等待浇水");
        }
        text += CrLf;
    }
    return text;
}

QString QueueLine(const QueueEntry& entry)
{
    const QStringList d = entry.definition.split(QLatin1Char(','));
    const auto field = [&d](int i) { return i < d.size() ? d.at(i) : QString(); };
    QString line = QueueModeName(field(3).toInt()) + QStringLiteral("  ");
    line += PadText(QString(field(0)).replace(QStringLiteral("%2C"), QStringLiteral(";")), 40);
    line += QStringLiteral("[完成：") + RightAligned(entry.runsToday, 2) + QStringLiteral(" / ")
            + PadText(field(10), 2, true) + QStringLiteral("次]");
    line += field(9).isEmpty() ? QString(13, QLatin1Char(' ')) : QStringLiteral("  开始：") + field(9);
    line += QStringLiteral("   下次出征时间：") + FormatGeneralDate(entry.nextRun);
    if (!field(1).isEmpty())
        line += QStringLiteral("  目标：") + field(1);
    return line + CrLf;
}

QString GeneralLine(const GeneralRecord& g)
{
    QString line = PadText(g.name, 8) + QLatin1Char('(') + QualityLabel(g.qualityRank) + QStringLiteral("，")
                   + RightAligned(g.level, 3) + QStringLiteral("级，忠诚：") + RightAligned(g.loyalty, 3)
                   + QStringLiteral("，战力：") + RightAligned(g.fightValue, 8) + QStringLiteral("，") + g.status
                   + QStringLiteral("，") + g.state + QStringLiteral("，") + g.arm + QStringLiteral("，配兵：")
                   + RightAligned(g.assignedSoldiers, 6) + QLatin1Char('/') + RightAligned(g.troopCapacity, 6)
                   + QLatin1Char(')');
    line += QStringLiteral("     完成时间：");
    if (g.returnTime != 0)
        line += FormatGeneralDate(g.returnTime);
    return line + CrLf;
}
}

bool HasBuildingData(const RoleRecord& role) { return role.buildings[0].level != 0; }

QString BuildingReport(const RoleRecord& r)
{
    QString text = QStringLiteral("当前繁荣度：          %1/%2").arg(r.prosperity).arg(r.prosperityCap) + CrLf
                   + QStringLiteral("升级所需繁荣度：      %1").arg(r.prosperityNeeded) + CrLf + CrLf;
    for (const BuildingSlot& slot : r.buildings) {
        const bool building = slot.state == 3;
        text += BuildingName(slot.kind) + QStringLiteral("    等级：") + QString::number(slot.level)
                + QStringLiteral("    ") + (building ? QStringLiteral("正在建设") : QString())
                + QStringLiteral("    ") + (building ? FormatGeneralDate(slot.doneAt) : QString()) + CrLf;
    }
    return text;
}

QString ResearchReport(const RoleRecord& r)
{
    QString text;
    for (const ResearchEntry& e : r.research) {
        if (e.name.isEmpty())
            break;
        const bool finished = e.level == 11;
        const bool running = e.status == 1;
        text += e.name;
        if (e.name.size() != 5)
            text += QStringLiteral("  ");
        text += QStringLiteral("    等级：") + (finished ? QStringLiteral("已达最高级") : QString::number(e.level));
        text += QStringLiteral("          ")
                + (r.academyLevel >= e.requiredAcademy && !finished ? QStringLiteral("可建") : QStringLiteral("   "));
        text += QStringLiteral("    ") + (running ? QStringLiteral("正在建设") : QString());
        text += QStringLiteral("    ") + (running ? FormatGeneralDate(e.doneAt) : QString());
        text += CrLf;
    }
    return text;
}

QString ExpeditionReport(const RoleRecord& r)
{
    QString text = QStringLiteral("军事队列信息：") + CrLf;
    for (int j = 0; j < r.ChuZhengCount; ++j) {
        const QueueEntry* entry = At(r.ChuZhengList, j);
        if (entry && !entry->definition.isEmpty())
            text += QueueLine(*entry);
    }
    text += CrLf + CrLf + QStringLiteral("武将信息：") + CrLf;
    for (int i = 0; i < r.generalCount; ++i)
        if (const GeneralRecord* g = At(r.generals, i))
            text += GeneralLine(*g);
    return text;
}

QString StealReport(const RelationList& list) { return RelationReport(list, false); }

QString TreeReport(const RelationList& list) { return RelationReport(list, true); }

QString ArenaMessage(const RoleRecord& r)
{
    const QString rank = QStringLiteral("当前排名：") + QString::number(r.ArenaRank) + CrLf;
    switch (r.ArenaState) {
    case 1: return rank + QStringLiteral("正在挑战：") + r.ArenaTargets.section(QLatin1Char(','), 0, 0);
    case 2: return rank + QStringLiteral("正在冷却中！");
    default: return rank + QStringLiteral("当前无挑战");
    }
}

void ShowTaskDetails(Program& p, int taskLine)
{
    const QString noDetails = QStringLiteral("当前任务无详情");
    if (p.SelectedRole < 1 || p.SelectedRole > p.RoleCount) {
        p.host->message(noDetails);
        return;
    }
    const RoleRecord& r = p.role(p.SelectedRole);
    switch (taskLine) {
    case 0:
        p.host->message(QStringLiteral("0"));
        return;
    case 2:
        if (!HasBuildingData(r))
            p.host->message(QStringLiteral("无建筑数据！"));
        else
            ShowTextInNotepad(p, QStringLiteral("建筑信息"), BuildingReport(r));
        return;
    case 3:
        ShowTextInNotepad(p, QStringLiteral("建筑信息"), ResearchReport(r));
        return;
    case 4:
        ShowTextInNotepad(p, QStringLiteral("出征信息"), ExpeditionReport(r));
        return;
    case 7:
        ShowTextInNotepad(p, QStringLiteral("收资源"), StealReport(r.enemies));
        return;
    case 8:
        ShowTextInNotepad(p, QStringLiteral("摇钱树"), TreeReport(r.friends));
        return;
    case 9:
        ShowTextInNotepad(p, QStringLiteral("摇钱树"), TreeReport(r.enemies));
        return;
    case 16:
        p.host->message(ArenaMessage(r));
        return;
    default:
        p.host->message(noDetails);
    }
}
