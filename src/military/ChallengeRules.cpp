/*
 * These functions turn answers and entry settings the caller has already read into decisions, and
 * neither send requests nor keep state between calls. Rewards flow through SplitRewardName and the
 * unwanted tests into the flags that SplitRewards sorts by. ReserveNeed and ReserveMove belong
 * together in the same way: one gives the amount an arm wants, the other turns an amount into a
 * single move. An empty optional means there is nothing to do.
 */
#include "military/ChallengeRules.h"

#include "ground/Dates.h"
#include "military/QueueRules.h"

#include <algorithm>

namespace {
const QString FullWidthColon = QStringLiteral("：");
const QString Separator = QStringLiteral("%2C");
constexpr double EscortOpensAt = 11 * 60 * OneMinute;
constexpr double EscortClosesAt = (11 * 60 + 30) * OneMinute;
constexpr int HighestCart = 5;

QString Joined(const QString& list, const QString& separator, const QString& item)
{
    return list.isEmpty() ? item : list + separator + item;
}
}  // namespace

bool ItemUnwanted(const QString& discardList, const QString& itemName)
{
    // The commas on both sides make only a whole entry match, so the list needs a comma before its
    // first entry and after its last.
    return discardList.contains(u',' + itemName + u',');
}

RewardName SplitRewardName(const QString& articleName)
{
    const qsizetype colon = articleName.indexOf(FullWidthColon);
    if (colon < 0)
        return {QString(), articleName};
    return {articleName.left(colon), articleName.mid(colon + FullWidthColon.size())};
}

bool TowerRewardUnwanted(const QString& discardList, const RewardName& reward)
{
    return ItemUnwanted(discardList, reward.item)
           || discardList.contains(QStringLiteral(",修罗塔[") + reward.part + QStringLiteral("],"));
}

RewardSplit SplitRewards(std::span<const Reward> rewards)
{
    RewardSplit out;
    for (const Reward& r : rewards) {
        if (r.unwanted) {
            out.discarded = Joined(out.discarded, QStringLiteral(","), r.name);
        } else {
            out.claimIds = Joined(out.claimIds, Separator, r.id);
            out.claimNames = Joined(out.claimNames, QStringLiteral(","), r.name);
        }
    }
    return out;
}

std::optional<int> PassToStart(std::span<const int> canTz)
{
    for (size_t i = 0; i < canTz.size(); ++i) {
        // Values other than 0, 1 and 2 are passed over: 3, 3, 1 gives index 2, while 3, 0, 1 gives
        // nothing.
        if (canTz[i] == 0)
            return std::nullopt;
        if (canTz[i] == 1 || canTz[i] == 2)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

QString FirstOfficer(const QString& officerIds) { return officerIds.section(Separator, 0, 0); }

int TowerStartFloor(const QString& definition)
{
    const int floor = LeadingCount(DefinitionField(definition, QueueField::TowerFloor));
    return floor == 0 ? 1 : floor;
}

qint32 ReserveNeed(const QString& definition, int arm)
{
    return LeadingCount(DefinitionField(definition, QueueField::FirstReserve + arm - 1));
}

std::optional<SoldierMove> ReserveMove(int arm, qint32 need, std::span<const qint32, SoldierKinds> available)
{
    // An arm outside 1..5 would give a kind outside the 20 entries of `available`.
    if (need <= 0 || arm < 1 || arm > 5)
        return std::nullopt;
    // One call takes from one tier only. For arm 2 and a need of 500, with tier 4 empty and 300 in
    // tier 3, the move is kind 7 (index 6) with 300; the other 200 are not covered by it.
    for (int tier = 4; tier >= 1; --tier) {
        const int kind = SoldierKind(arm, tier);
        if (const qint32 there = available[static_cast<size_t>(kind - 1)]; there > 0)
            return SoldierMove{kind, std::min(there, need)};
    }
    return std::nullopt;
}

std::optional<int> EscortCart(int officeLevel)
{
    if (officeLevel < EscortMinOfficeLevel)
        return std::nullopt;
    // The division drops the remainder: level 47 gives 4 - 1 = cart 3, and level 70 would give 6
    // but is held at 5.
    return std::min(officeLevel / 10 - 1, HighestCart);
}

EscortTime EscortTimeOf(double now, double serverDayStart)
{
    if (now < serverDayStart + EscortOpensAt)
        return EscortTime::Before;
    // Both ends belong to the open time, so exactly 11:00 and exactly 11:30 count as open.
    return now > serverDayStart + EscortClosesAt ? EscortTime::After : EscortTime::Open;
}

double EscortOpens(double serverDayStart) { return serverDayStart + EscortOpensAt; }
double EscortOpensTomorrow(double serverDayStart) { return serverDayStart + 1 + EscortOpensAt; }
