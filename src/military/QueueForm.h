#pragma once
// The expedition queue list as the "军事设置" dialog edits it: a copy of the role's entries that
// reaches the role record and Setting.ini only when it is saved whole.
#include <QString>
#include <QStringList>

#include <vector>

struct Program;
struct RoleRecord;

// One row of the list: the entry's definition and how often it ran today (shown only).
struct QueueRow {
    QString definition;
    qint16 runsToday = 0;
};

// What the list shows for an entry: mode name, generals, progress of the day, start and targets.
QString QueueRowText(const QString& definition, qint16 runsToday);
// "军事设置 【 官府等级：.. 铁匠铺等级：.. 医馆等级：.. 校场等级：.. 】" from the role's buildings (the
// blacksmith's slot, the two slots before it being the drill ground and the hospital).
QString JunshiCaption(const RoleRecord& r);

// Logs the role in and reads its buildings for the caption; throws on failure.
void OpenJunshi(Program& p, quint8 role);
std::vector<QueueRow> ReadQueueRows(const RoleRecord& r);

// Moves row `row` one place up (by -1) or down (by +1); false when it cannot move.
bool MoveQueueRow(std::vector<QueueRow>& rows, int row, int by);

// Replaces the role's whole queue by these definitions (every runtime field starts at 0),
// writes ChuZhengCount and ChuZhengList<j> (one file write) and makes its military task due.
// Keys of a longer earlier list stay in the file: the count bounds the list.
void SaveQueueList(Program& p, quint8 role, const QStringList& definitions);
