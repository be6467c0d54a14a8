#include "economy/EconomyTasks.h"

#include "economy/Backpack.h"
#include "economy/Buildings.h"
#include "economy/Farm.h"
#include "economy/Shop.h"

#include "shell/Program.h"

namespace {

template <void (*Op)(Program&, quint8)>
bool Always(Program& p, quint8 role)
{
    Op(p, role);
    return true;
}

template <void (*Op)(Program&, quint8, int), int Relation>
bool WithRelation(Program& p, quint8 role)
{
    Op(p, role, Relation);
    return true;
}

bool Visit(Program& p, quint8 role) { return VisitFriendCities(p, role); }

constexpr int Friends = 1;
constexpr int Enemies = 2;

}  // namespace

bool RunConstructionTask(Program& p, quint8 role)
{
    RefreshBuildings(p, role);
    if (!CanBuildNow(p, role))
        return false;
    BuildNext(p, role, 1);
    return true;
}

std::vector<EconomyTaskRow> EconomyTaskRows()
{
    return {
        {0, 5, [](RoleRecord& r) -> double& { return r.FarmDue; }, Always<HarvestAndPlantFarm>},
        {1, 6, [](RoleRecord& r) -> double& { return r.TreeDue; }, Always<TendOwnMoneyTree>},
        {2, 7, [](RoleRecord& r) -> double& { return r.BuildDue; }, RunConstructionTask},
        {5, 10, [](RoleRecord& r) -> double& { return r.VisitDue; }, Visit},
        {7, 11, [](RoleRecord& r) -> double& { return r.enemies.NextStealAt; }, WithRelation<StealResources, Enemies>},
        {8, 12, [](RoleRecord& r) -> double& { return r.friends.NextTreeAt; }, WithRelation<TendOthersMoneyTrees, Friends>},
        {9, 13, [](RoleRecord& r) -> double& { return r.enemies.NextTreeAt; }, WithRelation<TendOthersMoneyTrees, Enemies>},
        {15, 17, [](RoleRecord& r) -> double& { return r.WallDue; }, Always<RefillWallDefence>},
        {17, 19, [](RoleRecord& r) -> double& { return r.BlackMarketDue; }, Always<BuyFromBlackMarket>},
        {19, 21, [](RoleRecord& r) -> double& { return r.OfferingDue; }, Always<MakeOfferings>},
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
