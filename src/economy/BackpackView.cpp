/*
 * Turns the backpack table into lines the user can pick from and carries out the picks.
 * BackpackLines ties each line to its table index, OpenChooser adds the tower rewards with index
 * -1 and marks names already listed, and the picks then go either into a comma list through
 * AddPickedItems or to the game through UseSelected and DiscardSelected. The last two look the
 * index up in the live table, so the lines must stem from its latest read.
 */
#include "economy/BackpackView.h"

#include "economy/Backpack.h"
#include "ground/Host.h"
#include "ground/Wait.h"
#include "program/Program.h"
#include "session/GameRequests.h"
#include "session/SessionKeeper.h"

namespace {
constexpr int TowerRewardFloors = 11;

// The flag works in reverse: an item is usable when the game sent canUse as 0. Categories are
// 1-based here, so these are the first two lists of the backpack.
bool Usable(const BackpackEntry& e) { return !e.canUseFlag && (e.category == 1 || e.category == 2); }

// The list as names between commas, ready for another ",name" (no closing comma).
QString Opened(const QString& list) { return list.endsWith(u',') ? list.chopped(1) : list; }
}  // namespace

void LoadBackpack(Program& p, quint8 role)
{
    qint16 nation = 5;
    EnsureLogin(p, role, false, nation);
    RefreshBackpack(p, role);
}

std::vector<BackpackLine> BackpackLines(const RoleRecord& r)
{
    std::vector<BackpackLine> lines;
    for (int k = 0; k < BackpackEntries(r); ++k) {
        const BackpackEntry& e = r.backpack[static_cast<size_t>(k)];
        // Six spaces stand in for three full-width characters, which keeps the quality stars in
        // one column.
        const QString text = QStringLiteral("【") + PadText(e.name + u'×' + QString::number(e.count), 20) + QStringLiteral("】")
                             + (Usable(e) ? QStringLiteral("可使用") : QString(6, u' ')) + QString(e.quality, u'*');
        lines.push_back({text, e.name, k});
    }
    return lines;
}

QString BackpackCaption(const RoleRecord& r)
{
    return QStringLiteral("包裹 【%1/%2】").arg(r.cellsUsed).arg(r.cellsMax);
}

std::vector<BackpackLine> TowerRewardLines()
{
    std::vector<BackpackLine> lines;
    for (int n = 1; n <= TowerRewardFloors; ++n) {
        const QString text = QStringLiteral("修罗塔[%1层奖励]").arg(n * 10);
        lines.push_back({text, text, -1});
    }
    return lines;
}

Chooser OpenChooser(const RoleRecord& r, ChooserList which, const QString& list)
{
    Chooser c;
    c.loaded = true;   // a backpack bigger than the table is listed in its first entries
    c.lines = BackpackLines(r);
    if (which == ChooserList::Discard)
        for (const BackpackLine& tower : TowerRewardLines())
            c.lines.push_back(tower);
    // The commas on both sides force a whole-name match, so "A" is not found in ",AB,". It also
    // means the list must begin and end with a comma.
    for (const BackpackLine& line : c.lines)
        c.selected.push_back(list.contains(u',' + line.name + u','));
    return c;
}

QString UnlistedItemsNote(const RoleRecord& r)
{
    if (r.cellsUsed <= BackpackEntries(r))
        return {};
    // With 130 cells used and 121 entries listed, the note reports 9 left out.
    return QStringLiteral("背包共有%1件物品，这里只列出前%2件，其余%3件未列出").arg(r.cellsUsed).arg(BackpackEntries(r)).arg(r.cellsUsed - BackpackEntries(r));
}

QStringList ChooserCaptions(ChooserList which)
{
    if (which == ChooserList::Use)
        return {QStringLiteral("替换使用"), QStringLiteral("追加使用")};
    return {QStringLiteral("替换丢弃"), QStringLiteral("追加丢弃")};
}

QString AddPickedItems(const QString& list, const std::vector<BackpackLine>& lines, const std::vector<bool>& selected,
                       bool replace, QStringList* refused)
{
    // Dropping the closing comma lets names be appended as ",name": ",A," becomes ",A", then
    // ",A,B", and the return adds the last comma. With nothing picked, replacing yields ",".
    QString out = Opened(replace ? QString() : list);
    for (size_t k = 0; k < lines.size() && k < selected.size(); ++k) {
        if (!selected[k])
            continue;
        // refused may be null; the name is then left out silently.
        if (lines[k].name.contains(u',')) {
            if (refused)
                *refused << lines[k].name;
        } else if (!(out + u',').contains(u',' + lines[k].name + u',')) {
            out += u',' + lines[k].name;
        }
    }
    return out + u',';
}

QString RefusedItemsMessage(const QStringList& refused)
{
    if (refused.isEmpty())
        return {};
    return QStringLiteral("物品名称中含有逗号，无法加入列表：") + refused.join(QStringLiteral("、"));
}

QString DiscardQuestion(const BackpackEntry& e)
{
    if (e.quality < 2)
        return {};
    // Each grade is two characters long, so quality 2 reads at offset 2 (优秀) and quality 5 at
    // offset 8 (传送).
    const QString grade = QStringLiteral("普通优秀精良史诗传送").mid(2 * e.quality - 2, 2);
    return QStringLiteral("物品名称：") + e.name + QStringLiteral("\r\n物品状态：") + grade + QStringLiteral("\r\n\r\n确定需要丢弃吗？");
}

void UseSelected(Program& p, quint8 role, const std::vector<BackpackLine>& lines, const std::vector<bool>& selected)
{
    for (size_t k = 0; k < lines.size() && k < selected.size(); ++k) {
        // Reward lines have entry -1, which would turn into a huge index in the cast below.
        if (!selected[k] || lines[k].entry < 0)
            continue;
        // The count is taken once, before the first use, because UseItem does not lower it in the
        // table.
        const BackpackEntry e = p.Roles[role].backpack[static_cast<size_t>(lines[k].entry)];
        for (int n = 0; n < e.count; ++n)
            if (!UseItem(p, role, e.name, e.id, e.cell, e.category - 1))
                break;   // the game will not take more of it now
    }
}

void DiscardSelected(Program& p, quint8 role, const std::vector<BackpackLine>& lines, const std::vector<bool>& selected)
{
    for (size_t k = 0; k < lines.size() && k < selected.size(); ++k) {
        if (!selected[k] || lines[k].entry < 0)
            continue;
        const BackpackEntry e = p.Roles[role].backpack[static_cast<size_t>(lines[k].entry)];
        const QString question = DiscardQuestion(e);
        // An empty question means quality 0 or 1, and the item goes without asking. Declining one
        // item, or a refusal by the game, does not stop the remaining ones.
        if (question.isEmpty() || p.host->confirmDestructive(question))
            DiscardItem(p, role, e.name, e.id, e.cell, e.category - 1, e.count);
    }
}

void SettleBackpack(Program& p) { SendGameRequest(p, QStringLiteral("serverType=player&eventID=5&daojuType=2")); }
