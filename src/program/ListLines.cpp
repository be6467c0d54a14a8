#include "program/ListLines.h"

#include "ground/Clock.h"
#include "ground/Dates.h"
#include "ground/Wait.h"
#include "program/Program.h"
#include "program/Tasks.h"

#include <QLocale>

static_assert(TaskCount == 21, "ListLineCache keeps one text per task line");

namespace {
const QLocale& Grouping()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

struct StatusRow {
    const char* label;   // UTF-8, with its trailing blanks
    int width;           // characters reserved for the number
};
const std::array<StatusRow, StatusLineCount> StatusRows = {{
    {"铜币  ：          ", 15},
    {"木材  ：          ", 15},
    {"铁矿  ：          ", 15},
    {"粮食  ：          ", 15},
    {"元宝  ：          ", 15},
    {"礼金  ：          ", 15},
    {"声望  ：          ", 15},
    {"盟供  ：          ", 15},
    {"官府  ：          ", 13},
    {"活动力：          ", 15},
}};

qint64 StatusValue(const RoleRecord& r, int line)
{
    switch (line) {
    case 0: return r.money;
    case 1: return r.wood;
    case 2: return r.ore;
    case 3: return r.food;
    case 4: return r.yuanbao;
    case 5: return r.giftMoney;
    case 6: return r.prestige;
    case 7: return r.contribution;
    case 8: return r.buildings[0].level;
    default: return r.execution;
    }
}
}

QString FormatDue(const Program& p, double due)
{
    if (due == 0)
        return QStringLiteral("    ");
    QString text = QStringLiteral("    ") + FormatGeneralDate(due);
    if (due < p.clock->now())
        text += QStringLiteral("★");
    return text;
}

QString TaskLine(const Program& p, const RoleRecord& role, int task)
{
    return TaskName(task) + FormatDue(p, TaskDue(role, task));
}

QString RoleListLine(const Program& p, int i)
{
    const RoleRecord& r = p.Roles[static_cast<size_t>(i)];
    return PadText(QString::number(i), 3) + QStringLiteral("【") + r.GameServer + QStringLiteral("】 ")
           + TaskListMarker(r.TaskList) + QLatin1Char(' ') + r.GamePlayerName + QLatin1Char('(')
           + r.GamePlayerNation + QLatin1Char(')');
}

QString RoleFrameCaption(const Program& p)
{
    return QStringLiteral("角色信息： (%1/%2)").arg(p.RoleCount).arg(p.capacity);
}

QString RoleCaption(const Program& p, int i)
{
    const RoleRecord& r = p.Roles[static_cast<size_t>(i)];
    return QString::number(i) + QStringLiteral(" 【") + r.GameServer + QStringLiteral("】 ") + r.GamePlayerName;
}

QString StatusLine(const RoleRecord& role, int line)
{
    const StatusRow& row = StatusRows.at(static_cast<size_t>(line));
    const QString number = GroupedNumber(StatusValue(role, line));
    const QString blanks(qMax(0, row.width - static_cast<int>(number.size())), QLatin1Char(' '));
    QString text = QString::fromUtf8(row.label) + blanks + number;
    if (line == 8)
        text += QStringLiteral("级");
    return text;
}

QString GroupedNumber(qint64 value) { return Grouping().toString(value); }

QString TrafficText(qint64 chars)
{
    return Grouping().toString(static_cast<double>(chars) / 1024.0 / 1024.0, 'f', 2) + QLatin1Char('M');
}

bool ListLineCache::SetListLine(int index, int list, const QString& text)
{
    QString* line = nullptr;
    if (list == 1 && index >= 0 && index < static_cast<int>(task_.size()))
        line = &task_[static_cast<size_t>(index)];
    else if (list != 1 && index >= 0 && index < static_cast<int>(status_.size()))
        line = &status_[static_cast<size_t>(index)];
    if (!line || *line == text)
        return false;
    *line = text;
    return true;
}

void ListLineCache::forgetLines()
{
    task_.fill(QString());
    status_.fill(QString());
}
