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

// The list as the dialog edits it, and whether it differs from what was read: closing the
// dialog any other way than "保存" then asks before the edits are dropped.
struct QueueListEdit {
    std::vector<QueueRow> rows;
    bool edited = false;
};
inline const QString UnsavedListQuestion = QStringLiteral("挂机设置列表已修改，还没有保存。确定不保存就关闭吗？");
QueueListEdit ReadQueueList(const RoleRecord& r);
QStringList QueueDefinitions(const QueueListEdit& list);

// "攻击设置" closed for row `row` (-1 for a new entry) with `result`: a definition is added or
// put in place (a cancelled change hands the same one back, and the row's count shows 0), the
// batch marker leaves the list as it is (that save went into other roles), nothing adds
// nothing. The row to select afterwards; -1 for none.
int ApplyEditedEntry(QueueListEdit& list, int row, const QString& result);
// Moves row `row` one place up (by -1) or down (by +1); false when it cannot move.
bool MoveQueueRow(QueueListEdit& list, int row, int by);
void DeleteQueueRows(QueueListEdit& list, const std::vector<bool>& selected);

// Replaces the role's whole queue by these definitions (every runtime field starts at 0),
// writes ChuZhengCount and ChuZhengList<j> (one file write) and makes its military task due.
// Keys of a longer earlier list stay in the file: the count bounds the list.
void SaveQueueList(Program& p, quint8 role, const QStringList& definitions);
