/*
 * Picks targets from lists already read and converts the game's field texts, without sending
 * anything. A queue mode first selects a list kind; the list's records then pass through the rule
 * of that mode, which answers with a zero-based position or -1. Several rules share a helper for
 * the type, battle and fight checks, so a change there reaches more than one mode. Parsing helpers
 * mostly answer 0 for text they cannot read.
 */
#include "military/TargetRules.h"

#include "ground/Dates.h"
#include "military/ExpeditionRules.h"
#include "military/QueueRules.h"
#include "military/RosterRules.h"

#include <QTime>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Indexed by the flag, counting from 0: flag 3 gives 4 (player battle), flag 12 gives 8 (surprise
// battle).
const QString BattleDigits = QStringLiteral("236475000005839");
const QString BanditPrefix = QStringLiteral("游荡的土匪Lv");
const QString StrongholdPrefix = QStringLiteral("土匪据点Lv");

// The clamp comes before the cast, since casting a double outside the qint32 range is undefined
// behaviour.
qint32 ClampToInt32(double value)
{
    constexpr double lo = std::numeric_limits<qint32>::min();
    constexpr double hi = std::numeric_limits<qint32>::max();
    return static_cast<qint32>(std::clamp(std::round(value), lo, hi));
}

}  // namespace

quint8 GetTargetKind(int mode)
{
    switch (mode) {
    case SurpriseAttack:
        return SurpriseList;
    case SupportAlly:
    case MainTribute:
        return TributeList;
    case DestroyEnemy:
    case PlunderPlayer:
        return EnemyList;
    case Undecided:
    case SmallTribute:
        return DispatchList;
    default:
        // Kind 0 covers the bandit modes as well as modes that read no list, so it does not tell
        // the two apart.
        return BanditList;
    }
}

bool ModeHasTargetRule(int mode) { return mode != Undecided && mode != SupportAlly; }

quint8 BattleDigit(int chuzhengFlg)
{
    if (chuzhengFlg < 0 || chuzhengFlg >= BattleDigits.size())
        return 0;
    return static_cast<quint8>(BattleDigits.at(chuzhengFlg).digitValue());
}

qint32 FightFromText(const QString& text)
{
    // Works on a copy, because replace changes the string in place. Text that is no number becomes
    // 0.
    return ClampToInt32(QString(text).replace(QStringLiteral("万"), QStringLiteral("0000")).trimmed().toDouble());
}

double MarchTimeFromText(const QString& text)
{
    QTime time = QTime::fromString(text.trimmed(), QStringLiteral("H:m:s"));
    // A fraction of a day: "06:00:00" gives 0.25. QTime accepts hours up to 23, so a longer march
    // is unreadable here and gives 0.
    return time.isValid() ? time.msecsSinceStartOfDay() / MsPerDay : 0;
}

// Types 1 and 2 become 0 and 1; a missing type, read as 0, is clamped to 0 and so counts as
// roaming.
quint8 BanditKindOf(int tufeiType) { return static_cast<quint8>(std::clamp(tufeiType - 1, 0, 255)); }

qint64 FightLimit(const QString& percent, qint64 totalFight)
{
    // With 80 percent of a total of 1234 the product is 987.2, so the limit is 987.
    return std::llround(LeadingNumber(percent) * static_cast<double>(totalFight) / 100.0);
}

std::span<const TargetRecord> ListedTargets(const RoleRecord& role)
{
    // The vector normally holds one spare empty record more than the count, which must stay out of
    // the view. A negative count becomes 0 before the cast to an unsigned type. The span points
    // into the role's vector, so it must not be used after the next list read replaces that.
    const size_t count = std::min<size_t>(static_cast<size_t>(std::max<qint16>(role.targetCount, 0)), role.targets.size());
    return std::span<const TargetRecord>(role.targets.data(), count);
}

namespace {
bool BanditWithinLimit(const TargetRecord& t, qint64 limit)
{
    return t.targetType == BanditTarget && t.battleDigit == BanditBattle && t.fight <= limit;
}
}  // namespace

int StrongestBandit(std::span<const TargetRecord> targets, qint64 limit)
{
    int best = -1;
    for (size_t i = 0; i < targets.size(); ++i) {
        const TargetRecord& t = targets[i];
        // The strict comparison keeps the earlier of two equal fights; best < 0 lets the first
        // match in whatever its fight.
        if (BanditWithinLimit(t, limit) && t.banditKind == 0 && (best < 0 || t.fight > targets[size_t(best)].fight))
            best = static_cast<int>(i);
    }
    return best;
}

bool FirstBanditWithinReach(const TargetRecord& first, qint64 limit, int officeLevel)
{
    // For a roaming bandit with id "7", (7 + 3) / 2 = 5, so office levels up to 5 pass. Quest
    // bandits skip this test but not the limit.
    return BanditWithinLimit(first, limit) && (first.banditKind == 1 || (LeadingNumber(first.id) + 3) / 2 >= officeLevel);
}

int FirstSurpriseTarget(std::span<const TargetRecord> targets)
{
    const auto it = std::find_if(targets.begin(), targets.end(), [](const TargetRecord& t) {
        return t.battleDigit == SurpriseBattle && t.fight == 0 && t.targetType == SurpriseTarget;
    });
    return it == targets.end() ? -1 : static_cast<int>(it - targets.begin());
}

double SightingExpires(double serverDayStart, double now)
{
    const double dayEnds = NextGameDay(serverDayStart);
    // A day start left over from an earlier day fails the range check too, and then the hour
    // applies.
    return serverDayStart <= now && now < dayEnds ? dayEnds : now + 60 * OneMinute;
}

bool ModeFightsTarget(int mode, const TargetRecord& t)
{
    switch (mode) {
    case SupportAlly:
        return t.targetType == TributeTarget && t.battleDigit != 0;
    case DestroyEnemy:
        return t.targetType == EnemyTarget && t.battleDigit == PlayerBattle;
    case PlunderPlayer:
        return (t.targetType == EnemyTarget || t.targetType == PlayerTarget) && t.battleDigit == PlayerBattle;
    case MainTribute:
        return t.targetType == TributeTarget && t.battleDigit == TributeBattle;
    case SmallTribute:
        return t.battleDigit == PlayerBattle;
    default:
        return false;
    }
}

int LastListedTarget(std::span<const TargetRecord> targets, int mode, const QString& targetIds)
{
    // The mode range shuts out modes 10 and 14, which ModeFightsTarget knows but which are not
    // chosen by this rule.
    auto fits = [mode](const TargetRecord& t) { return mode >= DestroyEnemy && mode <= MainTribute && ModeFightsTarget(mode, t); };
    // Counts down with an unsigned index: the test comes before the decrement, so position 0 is
    // still visited and an empty list ends at once.
    for (size_t i = targets.size(); i-- > 0;)
        if (fits(targets[i]) && IdListContains(targetIds, targets[i].id))
            return static_cast<int>(i);
    return -1;
}

DispatchChoice FirstDispatchedTarget(std::span<const TargetRecord> targets, const QString& targetIds,
                                     const QString& dispatchCities)
{
    DispatchChoice choice;
    for (size_t i = 0; i < targets.size(); ++i) {
        const TargetRecord& t = targets[i];
        const bool dispatched = IdListContains(dispatchCities, t.id);
        if (t.battleDigit == PlayerBattle && dispatched && IdListContains(targetIds, t.id)) {
            choice.position = static_cast<int>(i);
            return choice;
        }
        // Set for a target of any battle, and kept when a later one matches: with the first city
        // undispatched and the second suitable, the result is position 1 with the flag true.
        if (!dispatched)
            choice.passedUndispatched = true;
    }
    return choice;
}

int BanditLevel(const QString& name)
{
    return static_cast<int>(LeadingNumber(QString(name).remove(BanditPrefix)));
}

std::optional<int> StrongholdLevel(const QString& tileText)
{
    bool ok = false;
    // What is left after the prefix must be a whole number as a unit; trailing text makes it fail,
    // where BanditLevel would take the leading number.
    const int level = QString(tileText).remove(StrongholdPrefix).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return level;
}
