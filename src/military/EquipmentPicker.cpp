/*
 * The dialog's line numbers are turned into worn pieces, and the chosen ones into the two text
 * lists or into requests to take them off. LoadEquipmentPicker has to fill the roster first,
 * because the other functions work from its slots. EquipmentPickerLines must write one line per
 * slot in roster order, since PieceOf finds the general and the type from the line number alone.
 * PickEquipment writes the two lists in step, and PickedPiecesText reads them back side by side.
 */
#include "military/EquipmentPicker.h"

#include "ground/Wait.h"
#include "military/Equipment.h"
#include "military/EquipmentRules.h"
#include "military/OfficerForm.h"
#include "net/UrlEncoding.h"
#include "program/Program.h"
#include "session/GameRequests.h"
#include "session/SessionKeeper.h"

#include <QRegularExpression>

#include <cmath>

namespace {
// The piece of a line, or nothing when the line names no worn piece.
const EquipSlot* PieceOf(const RoleRecord& r, int line)
{
    const int g = line / EquipTypeCount;
    if (line < 0 || g >= RosterSize(r))
        return nullptr;
    const EquipSlot& slot = r.generals[static_cast<size_t>(g)].equipment[static_cast<size_t>(line % EquipTypeCount)];
    return slot.id.isEmpty() ? nullptr : &slot;
}

// Smelting done as a percentage (two decimals at most); a piece that cannot be smelted shows 0.
QString SmeltPercent(const EquipSlot& s)
{
    // 2 of 3 gives 6666.67, rounded to 6667 and then divided to 66.67. A maximum of 0 is caught
    // before the division.
    const double percent = s.maxRlWeili == 0 ? 0 : std::round(10000.0 * s.rlWeili / s.maxRlWeili) / 100;
    // Drops the zeros at the end and a point left bare: "12.50" becomes "12.5" and "100.00"
    // becomes "100", its whole part untouched.
    return QString::number(percent, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}
}  // namespace

void LoadEquipmentPicker(Program& p, quint8 role)
{
    qint16 nation = 5;
    // The login comes first because reading the roster and the equipment needs requests to the
    // game.
    EnsureLogin(p, role, false, nation);
    ReadGeneralEquipment(p, role, 0, 0);
}

QStringList EquipmentPickerLines(const RoleRecord& r)
{
    QStringList lines;
    for (int g = 0; g < RosterSize(r); ++g) {
        const GeneralRecord& general = r.generals[static_cast<size_t>(g)];
        const QString head = QStringLiteral("【") + PadText(general.name, 8) + PadText(QString::number(general.level), 3, true)
                             + QStringLiteral("级】");
        for (const EquipSlot& s : general.equipment) {
            if (s.name.isEmpty()) {
                // An empty slot still takes a line; leaving it out would shift the lines after it
                // onto the wrong pieces.
                lines << head;
                continue;
            }
            lines << head + PadText(s.name, 10) + QStringLiteral("（等级：") + PadText(QString::number(s.useLevel), 3)
                         + QStringLiteral("，当前威力：") + PadText(QString::number(s.weili), 3) + QStringLiteral("，强化等级：")
                         + PadText(QString::number(s.nowQianghuaLevel), 2, true) + u'/'
                         + PadText(QString::number(s.maxQianghuaLevel), 2, true) + QStringLiteral("，") + s.qianghuaShowName
                         + QStringLiteral("：") + PadText(QString::number(s.hasQianghuaDaojuCount), 3, true)
                         + QStringLiteral("，熔炼度：") + PadText(SmeltPercent(s), 5, true) + QStringLiteral("%）");
        }
    }
    return lines;
}

void PickEquipment(RoleRecord& r, const std::vector<int>& lines)
{
    // Two picks give ",id,name,level,id,name,level," and ",,general,id,,general,id,". Both step by
    // three fields, so the same position in each belongs to the same pick. With nothing picked
    // both are a single comma, which replaces any earlier choice.
    QString work = QStringLiteral(",");
    QString wearers;
    for (const int line : lines)
        if (const EquipSlot* s = PieceOf(r, line)) {
            const GeneralRecord& g = r.generals[static_cast<size_t>(line / EquipTypeCount)];
            work += s->id + u',' + s->name + u',' + QString::number(s->useLevel) + u',';
            wearers += QStringLiteral(",,") + g.name + u',' + g.id;
        }
    r.equipmentWorkList = work;
    r.equipmentWearers = wearers + u',';
}

QString PickedPiecesText(const RoleRecord& r)
{
    // Both lists read as comma lists of triples: (id, name, level) and (empty, general, id).
    const QStringList work = r.equipmentWorkList.split(u',');
    const QStringList wearers = r.equipmentWearers.split(u',');
    QStringList shown;
    // Field 0 is the empty text before the first comma, so triples start at 1. The name is the
    // second field of a triple in both lists, hence k + 1.
    for (qsizetype k = 1; k + 1 < work.size() && k + 1 < wearers.size(); k += 3)
        shown << wearers[k + 1] + u'-' + work[k + 1];
    return shown.join(u',');
}

void TakeOffPieces(Program& p, quint8 role, const std::vector<int>& lines)
{
    for (const int line : lines) {
        // Looked up afresh for each line, since the roster may change while a request waits. The
        // slot is not emptied here, so the roster shows the piece as worn until the equipment is
        // read again.
        const EquipSlot* s = PieceOf(p.Roles[role], line);
        if (!s)
            continue;
        const GeneralRecord& g = p.Roles[role].generals[static_cast<size_t>(line / EquipTypeCount)];
        SendGameRequest(p, QStringLiteral("serverType=junshi&eventID=8&officerID=") + EncodeQueryValue(g.id)
                               + QStringLiteral("&junshiID=0&articleID=") + EncodeQueryValue(s->id));
    }
}
