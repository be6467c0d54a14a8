/*
 * Each general's equipment view is fetched from the game and copied into plain values, which are
 * then used to put pieces on, take them off or fill the roster's slots. The copy matters because
 * later requests and reads of the shared Js slot 0 must not disturb a view still being worked
 * through. GeneralsInOrder supplies the visits for the two changing operations, while
 * ReadGeneralEquipment walks the roster by index. The smelting hall is separate: LoadHall leaves
 * its answer in Js slot 1, where ReadSmeltStore picks up the pieces.
 */
#include "military/Equipment.h"

#include "military/MilitaryAnswers.h"
#include "military/Roster.h"
#include "net/Js.h"
#include "net/UrlEncoding.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "session/GameRequests.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

const QString HallQuery = QStringLiteral("serverType=zhudi&eventID=1");

// One general's equipment view, read whole before anything is sent.
struct EquipmentView {
    bool ok = false;
    int level = 0;
    std::vector<std::vector<PieceView>> types;   // at most EquipTypeCount
};

// `at` is the path of one piece with its closing dot, such as "block[3].", so a member name can be
// added directly. The equipment view and the smelting hall share this reader.
EquipSlot ReadSlot(Js& js, const QString& at)
{
    auto text = [&](const char* member) { return JsText(OptionalValue(js, at + QLatin1String(member))); };
    auto number = [&](const char* member) { return JsNumber(OptionalValue(js, at + QLatin1String(member))); };
    EquipSlot s;
    s.name = text("name");
    s.id = text("id");
    s.rlWeili = ClampedInteger<qint16>(number("rlWeili"));
    s.maxRlWeili = ClampedInteger<qint16>(number("maxRlWeili"));
    s.useLevel = ClampedInteger<quint8>(number("useLevel"));
    s.weili = ClampedInteger<qint16>(number("weili"));
    s.nowQianghuaLevel = ClampedInteger<quint8>(number("nowQianghuaLevel"));
    s.maxQianghuaLevel = ClampedInteger<quint8>(number("maxQianghuaLevel"));
    s.hasQianghuaDaojuCount = ClampedInteger<qint16>(number("hasQianghuaDaojuCount"));
    s.needQianghuaDaojuCount = ClampedInteger<qint16>(number("needQianghuaDaojuCount"));
    s.nextWeili = ClampedInteger<qint16>(number("nextWeili"));
    s.successGailv = ClampedInteger<quint8>(number("successGailv"));
    s.qianghuaShowName = text("qianghuaShowName");
    return s;
}

// Without a block the view comes back with `ok` false and no types, so loops over its types do
// nothing for that general.
EquipmentView LoadView(Program& p, const QString& generalId)
{
    Js& js = p.JsSlots[0];
    js.SetJs(SendGameRequest(p, QStringLiteral("serverType=junshi&eventID=1&officerID=") + EncodeQueryValue(generalId)
                                    + QStringLiteral("&junshiID=1")));
    EquipmentView v;
    v.ok = js.GetJs(QStringLiteral("block")).isObject();
    if (!v.ok)
        return v;
    v.level = static_cast<int>(JsNumber(OptionalValue(js, QStringLiteral("block.wj.level"))));
    const QString types = QStringLiteral("block.qianghua.qianghua");
    // The cap keeps a type's number usable as an index into a general's equipment slots.
    const int typeCount = std::min(ListLength(js, types), EquipTypeCount);
    for (int t = 0; t < typeCount; ++t) {
        std::vector<PieceView> pieces;
        const QString list = types + QStringLiteral("[%1]").arg(t);
        for (int k = 0, n = ListLength(js, list); k < n; ++k) {
            const QString at = list + QStringLiteral("[%1].").arg(k);
            pieces.push_back({ReadSlot(js, at), JsNumber(OptionalValue(js, at + QStringLiteral("isUsed"))) == 1});
        }
        v.types.push_back(std::move(pieces));
    }
    return v;
}

// The generals to visit, by id and name: the roster may be read again while requests wait.
struct Visit {
    QString id;
    QString name;
};
// Reads the roster first and stores the completed order back in `EquipOrder`, so the setting
// itself grows to name every general. With 4 generals ",3,1," becomes ",3,1,2,4,", and the visits
// go to roster indexes 2, 0, 1, 3.
std::vector<Visit> GeneralsInOrder(Program& p, quint8 role)
{
    GetWjList(p, role);
    const RoleRecord& r = p.role(role);
    // The smaller of the two counts is used so that no index runs past the records really held.
    const int count = std::min<int>(r.generalCount, static_cast<int>(r.generals.size()));
    p.EquipOrder = CompleteEquipOrder(p.EquipOrder, count);
    std::vector<Visit> visits;
    for (const int g : EquipOrderGenerals(p.EquipOrder, count))
        visits.push_back({r.generals[size_t(g)].id, r.generals[size_t(g)].name});
    return visits;
}

// The result points into `pieces`, so it may be used only while that view lives. It is null when
// nothing of the type is worn.
const PieceView* WornPiece(const std::vector<PieceView>& pieces)
{
    const auto it = std::find_if(pieces.begin(), pieces.end(), [](const PieceView& v) { return v.worn; });
    return it == pieces.end() ? nullptr : &*it;
}

// Sends one change and returns whether the game accepted it; the number the check also hands back
// is not needed here.
bool Judge(Program& p, quint8 role, const QString& query, const QString& label)
{
    double unused = 0;
    return CheckGameResult(p, role, SendGameRequest(p, query), unused, label, true);
}

}  // namespace

bool EquipBest(Program& p, quint8 role, bool levelFirst)
{
    for (const Visit& g : GeneralsInOrder(p, role)) {
        const EquipmentView view = LoadView(p, g.id);
        for (int t = 0; t < static_cast<int>(view.types.size()); ++t) {
            const std::vector<PieceView>& pieces = view.types[size_t(t)];
            // `best` and `worn` are indexes into this type's pieces. `best` may be -1, so it is
            // used only after `change` is known to be true.
            const EquipChoice choice = ChooseEquipment(pieces, view.level, levelFirst);
            if (!choice.change)
                continue;
            const EquipSlot& next = pieces[size_t(choice.best)].slot;
            const EquipSlot* old = choice.worn >= 0 ? &pieces[size_t(choice.worn)].slot : nullptr;
            // The type is sent counted from 0, and an old piece of "0" tells that the place was
            // empty. The verdict is not used, so a refusal for one type does not keep the next
            // from being tried.
            Judge(p, role,
                  QStringLiteral("serverType=junshi&junshiID=0&eventID=7&officerID=") + EncodeQueryValue(g.id)
                      + QStringLiteral("&articleID=") + EncodeQueryValue(next.id) + QStringLiteral("&equipmentType=")
                      + QString::number(t) + QStringLiteral("&oldArticleID=")
                      + (old ? EncodeQueryValue(old->id) : QStringLiteral("0")),
                  QStringLiteral("武将-") + g.name + QStringLiteral(" 老装备-") + (old ? old->name : QStringLiteral("无"))
                      + QStringLiteral("；新装备-") + next.name);
        }
    }
    return true;
}

void StripEquipment(Program& p, quint8 role)
{
    for (const Visit& g : GeneralsInOrder(p, role)) {
        const EquipmentView view = LoadView(p, g.id);
        // Carries a refusal out of the inner loop so that the outer one ends too, and no further
        // general is visited.
        bool refused = false;
        for (const std::vector<PieceView>& pieces : view.types) {
            const PieceView* worn = WornPiece(pieces);
            if (!worn)
                continue;
            refused = !Judge(p, role,
                             QStringLiteral("serverType=junshi&eventID=8&officerID=") + EncodeQueryValue(g.id)
                                 + QStringLiteral("&junshiID=0&articleID=") + EncodeQueryValue(worn->slot.id),
                             QStringLiteral("武将-") + g.name + QStringLiteral(" 装备-") + worn->slot.name);
            if (refused)
                break;
        }
        if (refused)
            break;
    }
    WriteLog(p, role, QStringLiteral("脱下装备完毕！"));
}

void ReadGeneralEquipment(Program& p, quint8 role, int general, int type)
{
    // Only the call for every general reads the roster; a call for one general relies on the
    // roster already held.
    if (general == 0)
        GetWjList(p, role);
    const RoleRecord& r = p.role(role);
    const int count = std::min<int>(r.generalCount, static_cast<int>(r.generals.size()));
    const int first = general == 0 ? 0 : general - 1;
    // General 3 gives first = last = 2. If only 2 generals are held, last becomes 1 and the loop
    // does not run.
    const int last = general == 0 ? count - 1 : std::min(general - 1, count - 1);
    for (int g = std::max(first, 0); g <= last; ++g) {
        const EquipmentView view = LoadView(p, p.role(role).generals[size_t(g)].id);
        // The roster may have been read again while the request waited, so the record is fetched
        // anew and the index checked before its slots are written. A view that could not be read
        // leaves the general's earlier slots as they were.
        RoleRecord& now = p.role(role);
        if (!view.ok || g >= static_cast<int>(now.generals.size()))
            continue;
        for (int t = 0; t < static_cast<int>(view.types.size()); ++t) {
            if (type != 0 && t != type - 1)
                continue;
            const PieceView* worn = WornPiece(view.types[size_t(t)]);
            // An empty slot replaces the old one when nothing is worn, so a piece taken off since
            // the last read does not linger. Types the view does not list keep their slots.
            now.generals[size_t(g)].equipment[size_t(t)] = worn ? worn->slot : EquipSlot{};
        }
    }
}

namespace {
// The hall's answer in Js slot 1; false when the game refused it.
bool LoadHall(Program& p, quint8 role)
{
    Js& js = p.JsSlots[1];
    js.SetJs(SendGameRequest(p, HallQuery));
    if (!js.IsLoaded() || JsNumber(js.GetJs(QStringLiteral("error"))) != 0)
        return false;
    // Set only from an accepted answer; after a refusal the role keeps its earlier contribution.
    p.role(role).contribution = ClampedInteger<qint16>(JsNumber(OptionalValue(js, QStringLiteral("contribution"))));
    return true;
}
}  // namespace

void RefreshContribution(Program& p, quint8 role) { LoadHall(p, role); }

// One request serves two ends: it refreshes the contribution and lists the pieces. A refusal gives
// an empty store, the same as a hall with no pieces.
SmeltStore ReadSmeltStore(Program& p, quint8 role)
{
    SmeltStore store;
    if (!LoadHall(p, role))
        return store;
    Js& js = p.JsSlots[1];
    // PickSmeltItem returns NoSmeltPick for "none", so the indexes of real pieces must stay below
    // it.
    const int count = std::min(ListLength(js, QStringLiteral("block")), NoSmeltPick);
    for (int k = 0; k < count; ++k)
        store.push_back({ReadSlot(js, QStringLiteral("block[%1].").arg(k)), false});
    return store;
}

// Each call adds another entry to the list, so this belongs in the setup once.
void InstallEquipment(Program& p) { p.PostLoginRefreshes.push_back(RefreshContribution); }
