/*
 * Works through the pieces the user picked, either strengthening them or feeding spare pieces into
 * them. Both runs refresh the worn pieces, find a picked piece by its id, then repeat a cycle of
 * checks, one request and a re-read of that slot until a limit is met. The role's roster is the
 * shared state: a read may replace its contents, so slot data and general ids are copied before
 * requests go out. Running out of items, spares or contribution ends the whole run, as does an
 * exception, while a missing piece is passed over.
 */
#include "military/EquipmentTools.h"

#include "economy/Shop.h"
#include "ground/LeadingNumber.h"
#include "military/Equipment.h"
#include "military/MilitaryAnswers.h"
#include "net/Js.h"
#include "net/UrlEncoding.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "session/GameRequests.h"

#include <cmath>

namespace {

constexpr int DefaultMinRate = 80;
constexpr int DefaultMinGain = 1;
// Chance failures cost items and change nothing; the game's counters cannot keep a piece here
// for ever.
constexpr int MaxTriesPerPiece = 100;

const QString Done = QStringLiteral("装备强化完毕");
const QString SmeltingDone = QStringLiteral("装备熔炼完毕");

// The slot the tools work on, if the roster still has it.
const EquipSlot* SlotAt(const Program& p, quint8 role, SlotPlace at)
{
    // The count and the list are both respected: the smaller one bounds the index. The type is not
    // checked, so the place has to come from FindWornPiece. The returned pointer reaches into the
    // roster and must be used or copied before the next request.
    const RoleRecord& r = p.Roles[role];
    if (!at.located() || at.general >= std::min<int>(r.generalCount, static_cast<int>(r.generals.size())))
        return nullptr;
    return &r.generals[size_t(at.general)].equipment[size_t(at.type)];
}

// The worn pieces as the game has them now: a roster read since the last look (re-equipping
// reads one) leaves the slots empty, and the tools would find nothing to work on.
void ReadWornPieces(Program& p, quint8 role) { ReadGeneralEquipment(p, role, 0, 0); }

void LogMissing(Program& p, quint8 role, const WorkPiece& w)
{
    WriteLog(p, role, QStringLiteral("装备【") + w.name + QStringLiteral("】不在武将身上，跳过"));
}

}  // namespace

bool Smelt(Program& p, quint8 role, const QString& spareId, const QString& wornId, const QString& generalId,
           const QString& wornName, int powerBefore, int gain, const QString& spareName)
{
    const QString answer = SendGameRequest(p, QStringLiteral("serverType=zhudi&eventID=2&passiveID=") + EncodeQueryValue(spareId)
                                                  + QStringLiteral("&activeID=") + EncodeQueryValue(wornId)
                                                  + QStringLiteral("&officerID=") + EncodeQueryValue(generalId));
    // CheckGameResult can hand back a next run for a queue entry; a manual smelt has no entry, so
    // the value is dropped.
    double unused = 0;
    const QString label = wornName + QStringLiteral("【前值：") + QString::number(powerBefore) + QStringLiteral("，增加：")
                          + QString::number(gain) + QStringLiteral("，熔炼装备：") + spareName + u'】';
    const bool ok = CheckGameResult(p, role, answer, unused, label, true);
    // The smelting loop stops on the stored contribution, which therefore has to be read again
    // after a success.
    if (ok)
        RefreshContribution(p, role);
    return ok;
}

StrengthenResult Strengthen(Program& p, quint8 role, const QString& wornId, const QString& generalId,
                            const QString& wornName, int powerBefore, int powerAdded, const QString& itemName,
                            int itemsLeft, int count)
{
    const QString answer = SendGameRequest(p, QStringLiteral("serverType=tiejiangpu&eventID=2&articleID=") + EncodeQueryValue(wornId)
                                                  + QStringLiteral("&selectType=0&num=") + QString::number(count)
                                                  + QStringLiteral("&officerID=") + EncodeQueryValue(generalId));
    Js& js = p.JsSlots[1];
    js.SetJs(answer);
    const bool tried = JsNumber(js.GetJs(QStringLiteral("error"))) == 0;
    const double after = JsNumber(OptionalValue(js, QStringLiteral("block.tiejiangpu.wjEquipment.weili")));
    // An accepted request can still fail by chance, so the reported power decides. With 120 before
    // and 8 to add, 128 is a success; 120 with error 0 is a failure, and a non-zero error is a
    // refusal.
    const bool success = tried && after == powerBefore + powerAdded;
    WriteLog(p, role, wornName + QStringLiteral("【前值：") + QString::number(powerBefore) + QStringLiteral("，增加：")
                          + QString::number(powerAdded) + QStringLiteral("  ") + itemName + QStringLiteral("剩余：")
                          + QString::number(itemsLeft) + QStringLiteral("】 ")
                          + (success ? QStringLiteral("强化成功") : QStringLiteral("强化失败")));
    return success ? StrengthenResult::Succeeded : tried ? StrengthenResult::Failed : StrengthenResult::Refused;
}

bool RunStrengthening(Program& p, quint8 role, const QString& rateText, bool buyItems)
{
    const int minRate = LeadingCount(rateText) == 0 ? DefaultMinRate : LeadingCount(rateText);
    try {
        ReadWornPieces(p, role);
        for (const WorkPiece& w : WorkListByLevel(p.role(role).equipmentWorkList)) {
            const SlotPlace at = FindWornPiece(p.role(role), w.id);
            if (!SlotAt(p, role, at)) {
                LogMissing(p, role, w);
                continue;
            }
            // Copied because the re-reads in the loop may replace the general's record.
            const QString generalId = p.role(role).generals[size_t(at.general)].id;
            // Stays -1 when the loop ends for a reason other than the rate, so no rate message is
            // logged then.
            int lowRate = -1;
            // Successes count as tries too: a piece gets at most 100 requests in one run.
            for (int tries = 0; tries < MaxTriesPerPiece; ++tries) {
                const EquipSlot* slot = SlotAt(p, role, at);
                if (!slot)
                    break;
                const EquipSlot s = *slot;   // the requests below may read the roster again
                // Tested before the level cap, so a piece at its cap with a rate below the minimum
                // is still logged as too low.
                if (s.successGailv < minRate) {
                    lowRate = s.successGailv;
                    break;
                }
                if (s.nowQianghuaLevel >= s.maxQianghuaLevel)
                    break;
                if (s.hasQianghuaDaojuCount < s.needQianghuaDaojuCount) {
                    if (!buyItems) {
                        WriteLog(p, role, QStringLiteral("强化道具用完，强化停止"));
                        return false;
                    }
                    // Just the shortfall is bought: 5 needed with 3 in hand makes 2.
                    const qint16 missing = static_cast<qint16>(s.needQianghuaDaojuCount - s.hasQianghuaDaojuCount);
                    if (!BuyShopItem(p, role, MaterialShop, s.qianghuaShowName, 1, missing)) {
                        WriteLog(p, role, QStringLiteral("礼金用完，无法购买强化道具，强化停止"));
                        return false;
                    }
                }
                // The copied slot still has the count from before a purchase, so the larger number
                // stands for the stock. Having 3 of 5 and buying 2 leaves 0; having 9 leaves 4.
                const int left = std::max(s.hasQianghuaDaojuCount, s.needQianghuaDaojuCount) - s.needQianghuaDaojuCount;
                // nextWeili goes in as the power to add, not as the resulting power.
                if (Strengthen(p, role, s.id, generalId, s.name, s.weili, s.nextWeili, s.qianghuaShowName, left)
                    == StrengthenResult::Refused)
                    break;   // nothing changed: asking again would only be refused again
                // The place is 0-based while this call counts from 1. Without the read, the next
                // pass would judge by the old rate, level and item count.
                ReadGeneralEquipment(p, role, at.general + 1, at.type + 1);
            }
            if (lowRate >= 0)
                WriteLog(p, role, QStringLiteral("强化成功率太低（") + QString::number(lowRate) + QStringLiteral("%），当前强化暂停"));
        }
    } catch (const std::exception&) {
        return false;
    }
    WriteLog(p, role, Done);
    return true;
}

namespace {

// Holds its own copies, so roster reads between smelts cannot invalidate them; SmeltInto keeps the
// two power values of the slot current.
struct SmeltTarget {
    SlotPlace at;
    QString generalId;
    EquipSlot slot;
};

// Smelts spares into one piece while it has room, the contribution lasts and a spare of a
// level up to the piece's gives at least `minGain`. Spares giving too little are passed over
// together with every other spare of their level.
void SmeltInto(Program& p, quint8 role, SmeltTarget& target, int upTo, int minGain)
{
    // Read once per piece. Spares are marked as used, not removed, so a store with entries never
    // becomes empty here and the loop ends through its returns or an exception.
    SmeltStore store = ReadSmeltStore(p, role);
    int lower = 0;
    while (!store.empty()) {
        EquipSlot& piece = target.slot;
        if (piece.rlWeili >= piece.maxRlWeili || p.role(role).contribution < 1)
            return;
        const int pick = PickSmeltItem(store, lower, upTo);
        if (pick == NoSmeltPick)
            return;
        const EquipSlot& spare = store[size_t(pick)].piece;
        const double gain = Js::GetRlWl(spare.weili, piece.rlWeili, piece.maxRlWeili, upTo);
        // A non-finite gain cannot be cast to int below. RunSmelting catches the exception, which
        // ends the whole run and not just this piece.
        if (!std::isfinite(gain))
            throw std::range_error("no smelting gain for this use level");
        if (gain < minGain) {
            // The bound is exclusive: with a minimum of 1, a level 10 spare giving 0.6 sets it to
            // 10, and the next pick starts above 10.
            lower = spare.useLevel;
            continue;
        }
        Smelt(p, role, spare.id, piece.id, target.generalId, piece.name, piece.weili, static_cast<int>(gain), spare.name);
        // Marked even after a refused smelt, since the result is not looked at; otherwise the same
        // spare would be picked again at once.
        store[size_t(pick)].used = true;
        ReadGeneralEquipment(p, role, target.at.general + 1, target.at.type + 1);
        if (const EquipSlot* now = SlotAt(p, role, target.at)) {
            piece.weili = now->weili;
            piece.rlWeili = now->rlWeili;
        }
        if (piece.rlWeili >= piece.maxRlWeili || p.role(role).contribution < 1)
            return;
    }
}

}  // namespace

bool RunSmelting(Program& p, quint8 role, const QString& gainText)
{
    const int minGain = LeadingCount(gainText) == 0 ? DefaultMinGain : LeadingCount(gainText);
    try {
        ReadWornPieces(p, role);
        for (const WorkPiece& w : WorkListByLevel(p.role(role).equipmentWorkList)) {
            SmeltTarget target;
            target.at = FindWornPiece(p.role(role), w.id);
            const EquipSlot* slot = SlotAt(p, role, target.at);
            if (!slot) {
                LogMissing(p, role, w);
                continue;
            }
            target.slot = *slot;
            target.generalId = p.role(role).generals[size_t(target.at.general)].id;
            SmeltInto(p, role, target, w.useLevel, minGain);

            // Spares of any level count here: those above this piece's level may still fit a later
            // one, as the work list rises by level.
            const bool noSpares = ReadSmeltStore(p, role).empty();
            if (noSpares || p.role(role).contribution < 1) {
                WriteLog(p, role, noSpares ? QStringLiteral("没有附装备可以进行熔炼，熔炼停止") : QStringLiteral("盟供为0，熔炼停止"));
                WriteLog(p, role, SmeltingDone);
                return true;
            }
        }
    } catch (const std::exception&) {
        WriteLog(p, role, QStringLiteral("装备熔炼失败"));
        return false;
    }
    WriteLog(p, role, SmeltingDone);
    return true;
}
