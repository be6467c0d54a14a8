/*
 * Fits the economy's functions to the scheduler: small wrappers give them one common signature and
 * answer Continue, EconomyTaskRows lists them, and InstallEconomy hooks the refreshes into every
 * login. RunConstructionTask is the one that can end a role's turn.
 */
#include "economy/EconomyTasks.h"

#include "economy/Backpack.h"
#include "economy/Buildings.h"
#include "economy/Farm.h"
#include "economy/Shop.h"
#include "ground/Host.h"
#include "program/Program.h"

namespace {

template <void (*Op)(Program&, quint8)>
TaskOutcome Run(Program& p, quint8 role)
{
    Op(p, role);
    return TaskOutcome::Continue;
}

template <void (*Op)(Program&, quint8, int), int Relation>
TaskOutcome RunFor(Program& p, quint8 role)
{
    Op(p, role, Relation);
    return TaskOutcome::Continue;
}

TaskOutcome Visit(Program& p, quint8 role)
{
    VisitFriendCities(p, role);
    return TaskOutcome::Continue;
}

constexpr int Friends = 1;
constexpr int Enemies = 2;

}  // namespace

TaskOutcome RunConstructionTask(Program& p, quint8 role)
{
    RefreshBuildings(p, role);
    if (!CanBuildNow(p, role))
        return TaskOutcome::Continue;
    BuildNext(p, role, 1);
    // Reached only after BuildNext was tried; a V1 role that could not build yet stays ticked and
    // comes back. The host's tick and the program's own are cleared together so that they agree.
    if (!p.role(role).TaskList.endsWith(QStringLiteral("V1")))
        return TaskOutcome::Continue;
    p.host->setRoleTicked(role, false);
    p.RoleTicked[role] = false;
    return TaskOutcome::EndTurn;
}

std::vector<TaskRow> EconomyTaskRows()
{
    return {
        {5, 0, Run<HarvestAndPlantFarm>},
        {6, 1, Run<TendOwnMoneyTree>},
        {7, 2, RunConstructionTask},
        {10, 5, Visit},
        {11, 7, RunFor<StealResources, Enemies>},
        {12, 8, RunFor<TendOthersMoneyTrees, Friends>},
        {13, 9, RunFor<TendOthersMoneyTrees, Enemies>},
        {17, 15, Run<RefillWallDefence>},
        {19, 17, Run<BuyFromBlackMarket>},
        {21, 19, Run<MakeOfferings>},
    };
}

void InstallEconomy(Program& p)
{
    p.PostLoginRefreshes.push_back([](Program& q, quint8 role) {
        // The effects must be known first: RefreshBuildings asks CanBuildNow, which would spend a
        // queue item if it saw no running extension.
        RefreshBuildEffects(q, role);
        RefreshBuildings(q, role);
    });
    p.PostLoginRefreshes.push_back(RefreshBackpackSummary);
    p.UseItemForExecution = UseFirstItemOf;
}
