// The automatic use and discard lists. Both re-read the backpack after acting and look at the
// same table entry again; a refusal, or a re-read that shows the entry unchanged, moves on, and
// a budget caps one run, so a game that never takes an item away cannot hold the role.
#include "economy/Backpack.h"
#include "economy/ItemRules.h"
#include "ground/Clock.h"
#include "program/Program.h"

namespace {

constexpr int MaxActionsPerRun = 300;
const QString GiftPackSuffix = QStringLiteral("礼包");
const QString BoxSuffix = QStringLiteral("箱");

bool SameEntry(const BackpackEntry& a, const BackpackEntry& b)
{
    return a.name == b.name && a.cell == b.cell && a.count == b.count;
}

}  // namespace

void AutoUseItems(Program& p, quint8 role)
{
    RoleRecord& r = p.role(role);
    RefreshBackpack(p, role);
    int budget = MaxActionsPerRun;
    int i = 0;
    while (i < BackpackEntries(r) && budget > 0) {
        const BackpackEntry item = r.backpack[static_cast<size_t>(i)];
        if (!InUseList(r.AutoUseList, item.name)) {
            ++i;
            continue;
        }
        bool usedAll = true;
        bool restart = false;
        for (int unit = 0; unit < item.count && budget > 0; ++unit) {
            --budget;
            if (!UseItem(p, role, item.name, item.id, item.cell, item.category - 1)) {
                usedAll = false;
                break;
            }
            if (item.name.endsWith(BoxSuffix)) {
                r.ResourceWaitUntil = 0;
                r.BuildDue = 0;
            }
            if (item.name.endsWith(GiftPackSuffix)) {
                // A pack brings new items: read them and start over.
                RefreshBackpack(p, role);
                restart = true;
                break;
            }
        }
        if (restart) {
            i = 0;
        } else if (usedAll && budget > 0) {
            RefreshBackpack(p, role);
            if (i < BackpackEntries(r) && SameEntry(r.backpack[static_cast<size_t>(i)], item))
                ++i;
        } else {
            ++i;
        }
    }
}

void AutoDiscardItems(Program& p, quint8 role)
{
    RoleRecord& r = p.role(role);
    RefreshBackpack(p, role);
    int budget = MaxActionsPerRun;
    int i = 0;
    while (i < BackpackEntries(r) && budget-- > 0) {
        const BackpackEntry item = r.backpack[static_cast<size_t>(i)];
        if (!InDiscardList(r.AutoDiuList, item.name) || item.quality >= 2
            || !DiscardItem(p, role, item.name, item.id, item.cell, item.category - 1, item.count)) {
            ++i;
            continue;
        }
        RefreshBackpack(p, role);
        if (i < BackpackEntries(r) && SameEntry(r.backpack[static_cast<size_t>(i)], item))
            ++i;
    }
}
