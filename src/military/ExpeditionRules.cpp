/*
 * Turns a queue entry's comma-separated definition, the roster and the game's answers into
 * dispatch decisions and request texts, changing nothing itself. Definition fields are read afresh
 * on each call through DefinitionField, so nothing is cached between calls. Times are numbers in
 * days, which is why one game day is 1 and minutes are scaled by OneMinute.
 */
#include "military/ExpeditionRules.h"

#include "ground/Dates.h"
#include "military/QueueRules.h"
#include "military/RosterRules.h"
#include "net/UrlEncoding.h"

#include <algorithm>

namespace {
const QString LackOfResources = QStringLiteral("资源不足无法出征");
const QString LackOfActionPoints = QStringLiteral("行动力不足无法出征");
constexpr double GameDayMargin = 10 * OneMinute;
}  // namespace

DispatchKind DispatchKindOf(int mode)
{
    switch (mode) {
    case SurpriseAttack:
        return DispatchKind::Surprise;
    case MainTribute:
        return DispatchKind::PacedTribute;
    case SmallTribute:
        return DispatchKind::SmallTribute;
    case Escort:
    case PassChallenge:
    case Tower:
    case Tomb:
        return DispatchKind::HandOff;
    // A mode number not named above also lands here, so a new mode is a joint battle until it gets
    // its own case.
    default:
        return DispatchKind::Joint;
    }
}

double NextGameDay(double serverDayStart) { return serverDayStart + 1 + GameDayMargin; }

bool DayQuotaUsed(const QString& definition, qint16 runsToday)
{
    // With 3 runs allowed and 2 done, 1 is left and the quota is open; at 3 done the difference is
    // 0 and it is used up.
    return LeadingNumber(DefinitionField(definition, QueueField::RunsPerDay)) - runsToday <= 0;
}

double PacedUntil(const QString& definition, double paceStamp)
{
    return paceStamp + LeadingNumber(DefinitionField(definition, QueueField::Interval)) * OneMinute;
}

// Testing the whole text works because BuildQueueText writes the interval as the last field.
bool WantsGearFirst(const QString& definition) { return definition.endsWith(u'A'); }

const GeneralRecord* LeadGeneral(const RoleRecord& role, const QString& officerIds)
{
    // The stored count and the vector's size are separate values; the smaller one keeps the search
    // inside both.
    const size_t count = std::min<size_t>(role.generalCount, role.generals.size());
    const QStringList ids = SplitIdList(officerIds);
    if (ids.isEmpty())
        return count > 0 ? &role.generals.front() : nullptr;
    const auto end = role.generals.begin() + static_cast<std::ptrdiff_t>(count);
    // Only the first listed id is looked up: when that general is gone the result is null, even if
    // the entry's later generals are still in the roster.
    const auto it = std::find_if(role.generals.begin(), end, [&ids](const GeneralRecord& g) { return g.id == ids.front(); });
    return it == end ? nullptr : &*it;
}

QString BattleQuery(const QString& definition, const QString& targetId, const QString& officerIds)
{
    return QStringLiteral("serverType=battle&eventID=") + EncodeQueryValue(DefinitionField(definition, QueueField::BattleEvent))
           + QStringLiteral("&targetID=") + EncodeQueryValue(targetId) + QStringLiteral("&targetType=")
           + EncodeQueryValue(DefinitionField(definition, QueueField::TargetType)) + QStringLiteral("&officerIDs=")
           + IdListQuery(officerIds) + QStringLiteral("&isValid=1");
}

QString BattleLabel(const QString& definition, const QString& targetName, const QString& generalNames)
{
    return QueueModeName(DefinitionMode(definition)) + QStringLiteral("【目标：") + targetName + QStringLiteral("，武将：")
           + generalNames + QStringLiteral("】");
}

bool RefusedForLack(const QString& answer, const QString& message)
{
    for (const QString& text : {answer, message})
        if (text.contains(LackOfResources) || text.contains(LackOfActionPoints))
            return true;
    return false;
}

MilitaryDueTimes DueTimesOf(std::span<const double> nextRuns)
{
    MilitaryDueTimes due;
    if (nextRuns.empty())
        return due;
    const auto first = std::min_element(nextRuns.begin(), nextRuns.end());   // the first of equal minima
    due.earliest = *first;
    // Skips the minimum by position, not by value: {3, 3, 7} gives earliest 3 and second 3. A 0 in
    // another entry is passed over, because 0 in `second` means that none was found yet: {5, 0, 3}
    // gives 0 and 3.
    for (auto it = nextRuns.begin(); it != nextRuns.end(); ++it)
        if (it != first && *it != 0 && (due.second == 0 || *it < due.second))
            due.second = *it;
    // With a single entry {4} the loop finds nothing and `second` is still 0; this raises it to 4.
    due.second = std::max(due.second, due.earliest);
    return due;
}
