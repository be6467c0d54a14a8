/*
 * Everything here is worked out from the lists and texts passed in, without requests or changes to
 * the roster. ChooseEquipment judges the pieces of one type for one general. The order functions
 * translate between the user's general numbers, counted from 1, and roster indexes, counted from
 * 0; completing an order before listing it makes sure every general is visited. The remaining
 * functions serve the work list and smelting: sorting pieces, finding where one is worn and
 * picking the next to smelt.
 */
#include "military/EquipmentRules.h"

#include "ground/LeadingNumber.h"

#include <QStringList>
#include <algorithm>

EquipChoice ChooseEquipment(const std::vector<PieceView>& pieces, int generalLevel, bool levelFirst)
{
    EquipChoice c;
    for (int k = 0; k < static_cast<int>(pieces.size()); ++k) {
        const EquipSlot& s = pieces[size_t(k)].slot;
        // Noted before the level test, so a worn piece above the general's level is still known as
        // the one to replace.
        if (pieces[size_t(k)].worn && c.worn < 0)
            c.worn = k;
        if (s.useLevel > generalLevel)
            continue;
        if (c.best < 0) {
            c.best = k;
            continue;
        }
        const EquipSlot& b = pieces[size_t(c.best)].slot;
        const bool better = levelFirst ? s.useLevel > b.useLevel || (s.useLevel == b.useLevel && s.weili > b.weili)
                                       : s.weili > b.weili;
        // Only a strictly better piece takes over, so among equals the earliest stays.
        if (better)
            c.best = k;
    }
    if (c.best < 0 || c.best == c.worn)
        return c;
    const EquipSlot& b = pieces[size_t(c.best)].slot;
    // By level, an empty place takes any allowed piece, but a worn one gives way only to a higher
    // use level: at level 20 for both, power 60 does not replace power 50. By power it would, and
    // an empty place counts as power 0.
    if (levelFirst)
        c.change = c.worn < 0 || b.useLevel > pieces[size_t(c.worn)].slot.useLevel;
    else
        c.change = b.weili > (c.worn < 0 ? 0 : pieces[size_t(c.worn)].slot.weili);
    return c;
}

namespace {
// The general numbers of an order text, as written.
std::vector<int> OrderNumbers(const QString& order)
{
    std::vector<int> numbers;
    for (const QString& part : order.split(u',', Qt::SkipEmptyParts))
        numbers.push_back(LeadingCount(part));
    return numbers;
}
}  // namespace

QString CompleteEquipOrder(const QString& order, int generalCount)
{
    QString out = order.isEmpty() ? QStringLiteral(",") : order;
    // Without the closing comma, adding 2 to "3,1" would read as 3 and 12.
    if (!out.endsWith(u','))
        out += u',';
    const std::vector<int> listed = OrderNumbers(out);
    for (int n = 1; n <= generalCount; ++n)
        if (std::find(listed.begin(), listed.end(), n) == listed.end())
            out += QString::number(n) + u',';
    return out;
}

std::vector<int> EquipOrderGenerals(const QString& order, int generalCount)
{
    std::vector<int> visit;
    // Numbers outside the roster and repeats are dropped: ",2,9,2,1," with 3 generals gives
    // indexes 1, 0.
    for (const int n : OrderNumbers(order))
        if (n >= 1 && n <= generalCount && std::find(visit.begin(), visit.end(), n - 1) == visit.end())
            visit.push_back(n - 1);
    return visit;
}

std::vector<WorkPiece> WorkListByLevel(const QString& workList)
{
    const QStringList f = workList.mid(workList.startsWith(u',') ? 1 : 0).split(u',');
    std::vector<WorkPiece> pieces;
    // Fields go in threes: id, name, level. The empty field after a closing comma never makes up a
    // full triple and is ignored.
    for (qsizetype i = 0; i + 2 < f.size(); i += 3)
        if (!f[i].isEmpty())
            pieces.push_back({f[i], f[i + 1], LeadingCount(f[i + 2])});
    // A stable sort keeps pieces of equal level in the order they were picked.
    std::stable_sort(pieces.begin(), pieces.end(), [](const WorkPiece& a, const WorkPiece& b) { return a.useLevel < b.useLevel; });
    return pieces;
}

SlotPlace FindWornPiece(const RoleRecord& r, const QString& pieceId)
{
    const int count = std::min<int>(r.generalCount, static_cast<int>(r.generals.size()));
    // An empty id is refused because it would match the first slot with nothing in it.
    for (int g = 0; g < count && !pieceId.isEmpty(); ++g)
        for (int t = 0; t < EquipTypeCount; ++t)
            if (r.generals[size_t(g)].equipment[size_t(t)].id == pieceId)
                return {g, t};
    return {};
}

int PickSmeltItem(const SmeltStore& store, int after, int upTo)
{
    int pick = NoSmeltPick;
    const int count = std::min<int>(static_cast<int>(store.size()), NoSmeltPick);
    for (int k = 0; k < count; ++k) {
        const EquipSlot& s = store[size_t(k)].piece;
        // Pieces already strengthened or partly smelted are spared. The level range leaves out
        // `after` and includes `upTo`: for 10 and 20, level 10 is skipped and level 20 may be
        // taken.
        if (store[size_t(k)].used || s.nowQianghuaLevel != 0 || s.rlWeili != 0 || s.useLevel <= after || s.useLevel > upTo)
            continue;
        // The lowest level wins and ties go to the earlier piece: levels 18, 12, 12 give index 1.
        if (pick == NoSmeltPick || s.useLevel < store[size_t(pick)].piece.useLevel)
            pick = k;
    }
    return pick;
}
