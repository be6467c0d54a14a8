/*
 * Decides what a role builds next, on which free tile, and whether a running job deserves a
 * speed-up item. It works from the building table and the role's Building text, read by 1-based
 * position: 1 to 8 allow kinds 3 to 10, 9 chooses between all buildings and the first of each
 * kind, 10 is the speed-up mode, and a number after the comma caps the items. The scans only move
 * forward, so buildings from slot 2 on must be in ascending order of kind.
 */
#include "economy/BuildingRules.h"

#include "ground/Clock.h"
#include "ground/Dates.h"
#include "program/Program.h"

#include <QStringList>

namespace {

const QStringList KindNames = QStringLiteral(
    "官府  ,城墙  ,民居  ,军营  ,仓库  ,酒馆  ,书院  ,医馆  ,较场  ,铁匠铺").split(u',');

constexpr int LastSlot = BuildingSlotCount - 1;
constexpr int HousingKind = 3;
constexpr int FirstChoosableKind = 3;    // the office and the wall are never chosen
constexpr int ChoosableKinds = 8;
constexpr double NothingEligibleWait = 30 * OneMinute;

// Past the end it gives a null character, which is neither a digit nor '1', so a short setting
// reads as switched off.
QChar CharAt(const QString& text, int position1)
{
    return position1 >= 1 && position1 <= text.size() ? text.at(position1 - 1) : QChar();
}

}  // namespace

QString BuildingKindName(int kind, bool trimmed)
{
    if (kind < 1 || kind > KindNames.size())
        return {};
    const QString& name = KindNames.at(kind - 1);
    return trimmed ? name.trimmed() : name;
}

int SpeedUpMode(const RoleRecord& r)
{
    const QChar c = CharAt(r.Building, 10);
    return c.isDigit() ? c.digitValue() : 0;
}

int MaxItemsPerSpeedUp(const RoleRecord& r)
{
    const QString flags = r.Building;
    const qsizetype comma = flags.indexOf(u',');
    if (comma < 0)
        return 6;
    // Read like a leading number: "3x" is 3, "" or "x" is 0.
    const QString rest = flags.mid(comma + 1).trimmed();
    qsizetype digits = 0;
    while (digits < rest.size() && rest.at(digits).isDigit())
        ++digits;
    return rest.left(digits).toInt();
}

bool SpeedUpWanted(int mode, qint64 remainingSeconds)
{
    // Seconds beyond the last full ten minutes: 1190 leaves 590 and passes mode 1, 1100 leaves 500
    // and does not.
    const qint64 partial = remainingSeconds % 600;
    switch (mode) {
    case 1: return partial > 540;
    case 2: return true;
    case 3: return partial > 5;
    default: return false;
    }
}

int ConstructionSlots(const RoleRecord& r, bool extended)
{
    int slots = extended ? 4 : 2;
    if (r.vipLevel == 4)
        slots += 1;
    else if (r.vipLevel == 5 || r.vipLevel == 6)
        slots += 2;
    return slots;
}

int FindLowestBuilding(const RoleRecord& r, QChar flagChar, const QString& flagsGiven)
{
    const QString flags = flagsGiven.isEmpty() ? r.Building : flagsGiven;
    const auto& b = r.buildings;
    // Slot 0 is the starting mark, so only idle buildings below its level qualify, and 0 as the
    // result means none did. On equal levels the earlier slot wins.
    int best = 0;
    int c = 2;
    for (int j = 0; j < ChoosableKinds; ++j) {
        if (CharAt(flags, j + 1) != flagChar)
            continue;
        const int kind = j + FirstChoosableKind;
        while (b[c].kind < kind && c != LastSlot)
            ++c;
        while (b[c].kind == kind) {
            if (b[c].level < b[best].level && b[c].state == 0)
                best = c;
            // Leaves before b[c] would be read past the table's end.
            if (++c > LastSlot)
                return best;
        }
    }
    return best;
}

int ChooseBuildTarget(Program& p, quint8 role)
{
    RoleRecord& r = p.role(role);
    const QString flags = r.Building;
    const auto& b = r.buildings;
    int choice = 0;
    if (CharAt(flags, 9) == u'1') {
        choice = FindLowestBuilding(r, u'1');
    } else {
        // One of each kind: only the first building of every allowed kind is looked at.
        int best = 0;
        int c = 2;
        for (int j = 0; j < ChoosableKinds; ++j) {
            if (CharAt(flags, j + 1) != u'1')
                continue;
            const int kind = j + FirstChoosableKind;
            while (b[c].kind < kind && c != LastSlot)
                ++c;
            if (b[c].kind == kind && b[c].level < b[best].level && b[c].state == 0)
                best = c;
        }
        // If no first building qualifies but kind 3 or 4 is allowed, the search widens to all
        // buildings of the allowed kinds.
        if (best != 0)
            choice = best;
        else if (CharAt(flags, 1) == u'1' || CharAt(flags, 2) == u'1')
            choice = FindLowestBuilding(r, u'1');
    }
    // Postpones both timers but does not return: with a free lot, a new building is still the
    // answer.
    if (choice == 0) {
        const double later = p.clock->now() + NothingEligibleWait;
        r.ResourceWaitUntil = later;
        r.BuildDue = later;
    }
    // Below level 10 in slot 0, filling slot 25 is enough; from level 10 on the last slot must be
    // filled too. Until then a new building takes precedence over the upgrade just chosen.
    const bool full = b[25].level != 0 && (b[LastSlot].level != 0 || b[0].level < 10);
    if (full)
        return choice;
    int housing = 0;
    for (const BuildingSlot& slot : b)
        housing += slot.kind == HousingKind ? 1 : 0;
    // With MinJuN at 5, four houses give another house and five give barracks.
    return housing < r.MinJuN ? NewHousing : NewBarracks;
}

QString FindFreeTile(const RoleRecord& r)
{
    // Applies the same level limit as ChooseBuildTarget. The lowest number not held by a slot
    // wins: with tiles 1, 2 and 4 taken the result is "3", and "0" means no tile is free.
    const int lots = r.buildings[0].level < 10 ? 25 : 34;
    for (int v = 1; v <= lots; ++v) {
        bool taken = false;
        for (int s = 0; s <= lots && !taken; ++s)
            taken = r.buildings[s].tile == v;
        if (!taken)
            return QString::number(v);
    }
    return QStringLiteral("0");
}
