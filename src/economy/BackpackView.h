#pragma once
// The "背包" window's logic: one line per backpack entry, picking items into the use or discard
// list, and using, discarding and settling items at once.
#include <QString>
#include <QStringList>

#include <vector>

struct Program;
struct RoleRecord;
struct BackpackEntry;

struct BackpackLine {
    QString text;
    QString name;      // the item's name, or the tower reward line's own text
    int entry = -1;    // backpack table entry; -1 for a tower reward line
};

// Which list the window picks into ("选择" of the use list or of the discard list).
enum class ChooserList { Use, Discard };

// Logs the role in and reads its whole backpack.
void LoadBackpack(Program& p, quint8 role);
// One line per entry the last read filled: name × count, "可使用", one "*" per quality step.
std::vector<BackpackLine> BackpackLines(const RoleRecord& r);
// "包裹 【used/max】".
QString BackpackCaption(const RoleRecord& r);
// The tower's floor rewards, "修罗塔[10层奖励]" .. "修罗塔[110层奖励]": they can be refused only.
std::vector<BackpackLine> TowerRewardLines();

// The lines a chooser opens with: the backpack's (and for the discard list the tower's), and
// which of them the list already names.
struct Chooser {
    std::vector<BackpackLine> lines;
    std::vector<bool> selected;
    bool loaded = false;   // false: the backpack could not be read ("数据加载失败，请确定游戏可正常通过再试")
};
Chooser OpenChooser(const RoleRecord& r, ChooserList which, const QString& list);
// The backpack holds more items than the window lists (the first 121): what to tell the user
// about the rest; empty when every item is listed.
QString UnlistedItemsNote(const RoleRecord& r);
// The two button captions of a chooser ("替换使用", "追加使用" / "替换丢弃", "追加丢弃").
QStringList ChooserCaptions(ChooserList which);

// Adds the selected lines' names to a ",name,name," list (`replace` starts from an empty list);
// a name already in it is not added twice. A name holding a comma cannot be told apart in the
// list: it is left out and named in `refused`.
QString AddPickedItems(const QString& list, const std::vector<BackpackLine>& lines, const std::vector<bool>& selected,
                       bool replace, QStringList* refused = nullptr);
// What to tell the user about the names AddPickedItems left out; empty when none.
QString RefusedItemsMessage(const QStringList& refused);

// The question asked before a good piece (quality 2 and up) is thrown away; empty when none.
QString DiscardQuestion(const BackpackEntry& e);

// "使用": uses each selected item as often as the backpack holds it (stops an item at the first
// refusal). "丢弃": throws each selected item away, asking the user about good pieces first
// (Cancel preselected: a reflex Enter keeps them). "整理背包": asks the game to settle the
// backpack. All for the live role.
void UseSelected(Program& p, quint8 role, const std::vector<BackpackLine>& lines, const std::vector<bool>& selected);
void DiscardSelected(Program& p, quint8 role, const std::vector<BackpackLine>& lines, const std::vector<bool>& selected);
void SettleBackpack(Program& p);
