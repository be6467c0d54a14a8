#include "economy/EconomyTasks.h"

#include "economy/Backpack.h"
#include "economy/Buildings.h"
#include "economy/Farm.h"
#include "economy/Shop.h"

#include "shell/Host.h"
#include "shell/Program.h"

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
    if (!p.role(role).TaskList.endsWith(QStringLiteral("V1")))
        return TaskOutcome::Continue;
    p.host->setRoleTicked(role, false);
    p.RoleTicked[role] = false;
    return TaskOutcome::EndTurn;
}

std::vector<TaskRow> EconomyTaskRows()
{
    return {
        {5, 0, [](const RoleRecord& r) { return r.FarmDue; }, Run<HarvestAndPlantFarm>},
        {6, 1, [](const RoleRecord& r) { return r.TreeDue; }, Run<TendOwnMoneyTree>},
        {7, 2, [](const RoleRecord& r) { return r.BuildDue; }, RunConstructionTask},
        {10, 5, [](const RoleRecord& r) { return r.VisitDue; }, Visit},
        {11, 7, [](const RoleRecord& r) { return r.enemies.NextStealAt; }, RunFor<StealResources, Enemies>},
        {12, 8, [](const RoleRecord& r) { return r.friends.NextTreeAt; }, RunFor<TendOthersMoneyTrees, Friends>},
        {13, 9, [](const RoleRecord& r) { return r.enemies.NextTreeAt; }, RunFor<TendOthersMoneyTrees, Enemies>},
        {17, 15, [](const RoleRecord& r) { return r.WallDue; }, Run<RefillWallDefence>},
        {19, 17, [](const RoleRecord& r) { return r.BlackMarketDue; }, Run<BuyFromBlackMarket>},
        {21, 19, [](const RoleRecord& r) { return r.OfferingDue; }, Run<MakeOfferings>},
    };
}

void InstallEconomy(Program& p)
{
    p.PostLoginRefreshes.push_back([](Program& q, quint8 role) {
        RefreshBuildEffects(q, role);
        RefreshBuildings(q, role);
    });
    p.PostLoginRefreshes.push_back(RefreshBackpackSummary);
    p.UseItemForExecution = UseFirstItemOf;
}
