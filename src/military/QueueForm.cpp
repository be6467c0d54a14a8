/*
 * Turns a role's expedition queue into an editable copy and writes the edited copy back.
 * ReadQueueList makes the copy, and the functions that apply, move and delete rows change only
 * that copy and set its `edited` flag. QueueDefinitions then reduces it to plain texts, which
 * SaveQueueList puts into the role record and the settings. OpenJunshi has to run before
 * JunshiCaption if the caption is to show freshly read building levels.
 */
#include "military/QueueForm.h"

#include "economy/Buildings.h"
#include "ground/Clock.h"
#include "ground/Wait.h"
#include "military/OfficerForm.h"
#include "military/QueueRules.h"
#include "program/Program.h"
#include "program/Settings.h"
#include "session/SessionKeeper.h"
#include "store/IniFile.h"

#include <algorithm>

namespace {
constexpr quint8 BlacksmithKind = 10;

// A slot outside the range gives level 0, which lets JunshiCaption subtract offsets without
// checking them.
int SlotLevel(const RoleRecord& r, int slot)
{
    return slot >= 0 && slot < BuildingSlotCount ? r.buildings[static_cast<size_t>(slot)].level : 0;
}
}  // namespace

QString QueueRowText(const QString& definition, qint16 runsToday)
{
    const QString perDay = DefinitionField(definition, QueueField::RunsPerDay);
    const QString done = PadText(QString::number(runsToday), 2, true);
    const QString progress = perDay.toInt() - runsToday == 0
                                 ? QStringLiteral("[已完成：   ") + done + QStringLiteral("次]")
                                 : QStringLiteral("[完成：") + done + QStringLiteral(" / ") + PadText(perDay, 2, true)
                                       + QStringLiteral("次]");
    const QString startTime = DefinitionField(definition, QueueField::StartTime);
    // The 13 blanks stand in for the five characters of the label and the eight of "HH:MM:SS", so
    // the targets start at the same position with or without a time.
    const QString start = startTime.isEmpty() ? QString(13, u' ') : QStringLiteral("  开始：") + startTime;
    const QString targets = DefinitionField(definition, QueueField::TargetNames);
    const QString target = (targets.isEmpty() ? QString() : QStringLiteral("  目标：") + targets) + QStringLiteral("  ");
    return QueueModeName(DefinitionMode(definition)) + QStringLiteral("  ")
           + PadText(GeneralNamesText(definition, QStringLiteral(";")), 40) + progress + start + target;
}

QString JunshiCaption(const RoleRecord& r)
{
    int blacksmith = -1;
    // Runs from the last slot down and stops at the first hit, so the highest slot wins if several
    // match.
    for (int s = BuildingSlotCount - 1; s >= 0 && blacksmith < 0; --s)
        if (r.buildings[static_cast<size_t>(s)].kind == BlacksmithKind)
            blacksmith = s;
    // Without a blacksmith every level shows 0; one in the first slots has no neighbours to read.
    const auto level = [&](int offset) { return blacksmith < 0 ? 0 : SlotLevel(r, blacksmith - offset); };
    // With the blacksmith in slot 5, the hospital level comes from slot 3 and the drill ground
    // level from slot 4.
    return QStringLiteral("军事设置 【 官府等级：%1  铁匠铺等级：%2  医馆等级：%3  校场等级：%4 】")
        .arg(SlotLevel(r, 0))
        .arg(level(0))
        .arg(level(2))
        .arg(level(1));
}

void OpenJunshi(Program& p, quint8 role)
{
    EnsureLogin(p, role);
    RefreshBuildings(p, role);
}

QueueListEdit ReadQueueList(const RoleRecord& r)
{
    QueueListEdit list;
    // A negative count must become 0 before the cast, or it would turn into a huge unsigned
    // number. A count of 5 over 3 stored entries reads 3.
    const size_t count = std::min<size_t>(static_cast<size_t>(std::max<qint16>(r.ChuZhengCount, 0)), r.ChuZhengList.size());
    for (size_t j = 0; j < count; ++j)
        if (!r.ChuZhengList[j].definition.isEmpty())
            list.rows.push_back({r.ChuZhengList[j].definition, r.ChuZhengList[j].runsToday});
    return list;
}

QStringList QueueDefinitions(const QueueListEdit& list)
{
    QStringList definitions;
    for (const QueueRow& row : list.rows)
        definitions << row.definition;
    return definitions;
}

int ApplyEditedEntry(QueueListEdit& list, int row, const QString& result)
{
    const bool existing = row >= 0 && row < static_cast<int>(list.rows.size());
    if (result == BatchSavedMarker || (!existing && result.isEmpty()))
        return existing ? row : -1;
    if (!existing) {
        list.rows.push_back({result, 0});
        list.edited = true;
        return -1;
    }
    QueueRow& changed = list.rows[static_cast<size_t>(row)];
    // Getting the same text back does not mark the list as edited, and an earlier edit stays
    // marked.
    list.edited = list.edited || changed.definition != result;
    changed = {result, 0};
    return row;
}

bool MoveQueueRow(QueueListEdit& list, int row, int by)
{
    std::vector<QueueRow>& rows = list.rows;
    const int to = row + by;
    if (row < 0 || row >= static_cast<int>(rows.size()) || to < 0 || to >= static_cast<int>(rows.size()))
        return false;
    std::swap(rows[static_cast<size_t>(row)], rows[static_cast<size_t>(to)]);
    list.edited = true;
    return true;
}

void DeleteQueueRows(QueueListEdit& list, const std::vector<bool>& selected)
{
    // Goes from the back because erasing a row shifts only the rows after it. With A, B, C and
    // flags 1, 0, 1 it erases index 2, then 0, and leaves B; from the front, C would slip to index
    // 1 and miss its flag.
    for (size_t k = std::min(selected.size(), list.rows.size()); k-- > 0;)
        if (selected[k]) {
            list.rows.erase(list.rows.begin() + static_cast<std::ptrdiff_t>(k));
            list.edited = true;
        }
}

void SaveQueueList(Program& p, quint8 role, const QStringList& definitions)
{
    RoleRecord& r = p.role(role);
    const QString section = RoleSection(role);
    // Stays in scope until the function returns, so the count and all definition keys belong to
    // one batch.
    IniFile::Batch batch(p.settings);
    r.ChuZhengCount = static_cast<qint16>(definitions.size());
    WriteIniValue(p, section, QStringLiteral("ChuZhengCount"), QString::number(definitions.size()));
    r.ChuZhengList.clear();
    for (qsizetype j = 0; j < definitions.size(); ++j) {
        r.ChuZhengList.push_back(QueueEntry{definitions[j]});
        WriteIniValue(p, section, QStringLiteral("ChuZhengList") + QString::number(j), definitions[j]);
    }
    r.ExpeditionDue = p.clock->now();
}
