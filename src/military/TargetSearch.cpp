// SelectTarget: the queue modes' rules on top of the target list reads.
#include "ground/Clock.h"
#include "ground/GameError.h"
#include "military/QueueRules.h"
#include "military/Queues.h"
#include "military/TargetRules.h"
#include "military/Targets.h"
#include "program/ActivityLog.h"
#include "program/Program.h"
#include "session/SessionKeeper.h"
#include "social/Notifications.h"
#include "social/Quests.h"

#include <algorithm>

namespace {

constexpr int NotFound = -1;

QueueEntry* EntryAt(RoleRecord& r, int entry)
{
    return entry >= 0 && static_cast<size_t>(entry) < r.ChuZhengList.size() ? &r.ChuZhengList[static_cast<size_t>(entry)]
                                                                               : nullptr;
}

void SetNextRun(Program& p, quint8 role, int entry, double when)
{
    if (QueueEntry* e = EntryAt(p.role(role), entry))
        e->nextRun = when;
}

TargetRecord FirstTarget(const RoleRecord& r)
{
    const auto listed = ListedTargets(r);
    return listed.empty() ? TargetRecord{} : listed.front();
}

// Mode 1: the list's first bandit, taken only while a prestige or alliance quest waits for it.
int PrestigeBandit(Program& p, quint8 role, const QString& officerIds, qint64 limit, int entry)
{
    if (!FirstBanditWithinReach(FirstTarget(p.role(role)), limit, p.role(role).buildings[0].level))
        return NotFound;
    CheckNotifications(p, role);
    const double prestige = PrepareTaskQuest(p, role, QStringLiteral("shengwang"), entry);
    const double alliance = PrepareTaskQuest(p, role, QStringLiteral("lianmeng"), entry);
    const double now = p.clock->now();
    const bool questWaits = prestige <= now || alliance <= now;
    if (questWaits && FirstTarget(p.role(role)).banditKind != 1)
        GetTargetList(p, role, officerIds, BanditList, role);
    const TargetRecord first = FirstTarget(p.role(role));
    const bool found = questWaits && first.banditKind == 1 && first.fight != 0;
    if (!found)
        WriteLog(p, role, QStringLiteral("未发现符合条件的声望、联盟任务！"));
    SetNextRun(p, role, entry, std::min(prestige, alliance));
    return found ? 0 : NotFound;
}

// Mode 3: a stronghold on the map for the strongest bandit's level, written over that bandit.
int StrongholdOnTheMap(Program& p, quint8 role, qint64 limit)
{
    const int bandit = StrongestBandit(ListedTargets(p.role(role)), limit);
    if (bandit < 0)
        return NotFound;
    FindTufeiJudian(p, role, BanditLevel(p.role(role).targets[static_cast<size_t>(bandit)].name), bandit);
    return p.role(role).targets[static_cast<size_t>(bandit)].id.isEmpty() ? NotFound : bandit;
}

// Logs a lending role in; false when it cannot be, which is no reason to pause the others.
bool LogInLender(Program& p, quint8 lender)
{
    try {
        EnsureLogin(p, lender);
    } catch (const GameError& e) {
        if (e.code != ErrLogin)
            throw;
    }
    p.LoginFailures = 0;
    return !p.GatewayUrl.isEmpty() && p.CurrentRole == lender;
}

// What the lender's list shows: remembered while the game keeps it, else read in its session.
// False when the lender cannot be asked.
bool LendersList(Program& p, quint8 role, quint8 lender, const QString& officerIds, quint8 kind, bool& loggedOut)
{
    const SurpriseSighting& seen = p.role(lender).surpriseSeen;
    if (seen.until > p.clock->now()) {
        if (seen.loginFailed)
            return false;
        RoleRecord& r = p.role(role);
        r.targets = seen.targets;
        r.targetCount = static_cast<qint16>(r.targets.size());
        r.targets.emplace_back();   // the spare empty record
        return true;
    }
    loggedOut = true;
    if (!LogInLender(p, lender)) {
        RoleRecord& l = p.role(lender);
        l.surpriseSeen = {{}, SightingExpires(l.ServerDayStart, p.clock->now()), true};
        WriteLog(p, role, QStringLiteral("偷袭任务：帐号%1【%2】无法登录，暂不借用它的偷袭目标").arg(lender).arg(l.GamePlayerName));
        return false;
    }
    GetTargetList(p, role, officerIds, kind, lender);
    return true;
}

int BorrowSurpriseTarget(Program& p, quint8 role, const QString& officerIds, quint8 kind, bool& loggedOut)
{
    const QString server = p.role(role).GameServer;
    const int last = std::min<int>(p.RoleCount, static_cast<int>(p.Roles.size()) - 1);
    for (int other = 1; other <= last; ++other) {
        const auto lender = static_cast<quint8>(other);
        if (other == role || !p.RoleTicked[static_cast<size_t>(other)] || p.role(other).GameServer != server)
            continue;
        if (!LendersList(p, role, lender, officerIds, kind, loggedOut))
            continue;
        if (const int found = FirstSurpriseTarget(ListedTargets(p.role(role))); found >= 0) {
            p.role(role).surpriseLender = lender;
            return found;
        }
    }
    return NotFound;
}

// Mode 4: the role's own surprise target, else one from the list a ticked role on the same
// server sees. Borrowing may log other roles in; the role being served is logged in again on
// every way out.
int SurpriseTargetFor(Program& p, quint8 role, const QString& officerIds, quint8 kind)
{
    p.role(role).surpriseLender = 0;
    if (const int found = FirstSurpriseTarget(ListedTargets(p.role(role))); found >= 0)
        return found;
    bool loggedOut = false;
    int found = NotFound;
    try {
        found = BorrowSurpriseTarget(p, role, officerIds, kind, loggedOut);
    } catch (...) {
        if (loggedOut) {
            try {
                EnsureLogin(p, role);
            } catch (...) {   // the first failure is the one to report
            }
        }
        throw;
    }
    if (loggedOut)
        EnsureLogin(p, role);
    return found;
}

// Mode 14: a city of the main role's dispatch list; small accounts of other servers, or a list
// passing cities the main role does not dispatch to, wait a day.
int DispatchedCity(Program& p, quint8 role, const QString& targetIds, int entry)
{
    const RoleRecord& main = p.role(1);
    if (p.role(role).GameServer != main.GameServer) {
        SetNextRun(p, role, entry, p.clock->now() + 1);
        return NotFound;
    }
    const DispatchChoice choice = FirstDispatchedTarget(ListedTargets(p.role(role)), targetIds, main.dispatchCities);
    if (choice.passedUndispatched)
        SetNextRun(p, role, entry, p.clock->now() + 1);
    return choice.position;
}

qint16 RunsToday(RoleRecord& r, int entry)
{
    const QueueEntry* e = EntryAt(r, entry);
    return e ? e->runsToday : 0;
}

int ChooseTarget(Program& p, quint8 role, const QString& definition, qint64 limit, int entry)
{
    RoleRecord& r = p.role(role);
    const QString officerIds = DefinitionField(definition, QueueField::OfficerIds);
    const QString targetIds = DefinitionField(definition, QueueField::TargetIds);
    const int mode = DefinitionMode(definition);
    switch (mode) {
    case PrestigeBandits:
        return PrestigeBandit(p, role, officerIds, limit, entry);
    case Bandits:
        return StrongestBandit(ListedTargets(r), limit);
    case BanditStronghold:
        return StrongholdOnTheMap(p, role, limit);
    case SurpriseAttack:
        return SurpriseTargetFor(p, role, officerIds, GetTargetKind(mode));
    case Escort:
        return 0;
    case PassChallenge:
        return QuotaLeft(RunsToday(r, entry), r.passLimit) ? 0 : NotFound;
    case Tower:
        return QuotaLeft(RunsToday(r, entry), r.towerLimit) ? 0 : NotFound;
    case Tomb:
        return QuotaLeft(RunsToday(r, entry), r.tombLimit) ? 0 : NotFound;
    case DestroyEnemy:
    case PlunderPlayer:
    case MainTribute:
        return LastListedTarget(ListedTargets(r), mode, targetIds);
    case SmallTribute:
        return DispatchedCity(p, role, targetIds, entry);
    default:   // 6 and 10 have no target rule
        return NotFound;
    }
}

// The generals are back and the mode's list is read; false when there is nothing to look at.
bool PrepareSearch(Program& p, quint8 role, const QString& definition, qint64& limit, int entry)
{
    const int mode = DefinitionMode(definition);
    const QString officerIds = DefinitionField(definition, QueueField::OfficerIds);
    limit = 0;
    if (mode == Escort || mode == PassChallenge)
        return true;
    if (!ModeHasTargetRule(mode)) {
        // Nothing to find: no reads, and a look again tomorrow (the mode may get a rule).
        SetNextRun(p, role, entry, p.clock->now() + 1);
        return false;
    }
    if (mode == Tower || mode == Tomb)
        return GetWjReturnTime(p, role, officerIds, LatestReturn) <= p.clock->now();
    const bool earliest = mode == SurpriseAttack || mode == MainTribute || mode == SmallTribute;
    if (GetWjReturnTime(p, role, officerIds, earliest ? EarliestReturn : LatestReturn) > p.clock->now())
        return false;
    if (mode != SmallTribute)
        RefreshJunshi(p, role);
    limit = FightLimit(DefinitionField(definition, QueueField::StrengthLimit), GetTotalFight(p, role, officerIds));
    GetTargetList(p, role, officerIds, GetTargetKind(mode), role,
                  mode == SurpriseAttack ? SurpriseItem::UseWhenNoTarget : SurpriseItem::Keep);
    // The surprise search may still borrow a sister's list when its own is empty.
    return p.role(role).targetCount >= 1 || mode == SurpriseAttack;
}

}  // namespace

bool SelectTarget(Program& p, quint8 role, const QString& definition, qint16& targetIndex, int entry)
{
    if (definition.isEmpty())
        return false;
    qint64 limit = 0;
    if (!PrepareSearch(p, role, definition, limit, entry))
        return false;
    const int position = ChooseTarget(p, role, definition, limit, entry);
    if (position < 0)
        return false;
    targetIndex = static_cast<qint16>(position + 1);
    return true;
}
