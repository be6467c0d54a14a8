#pragma once
#include <QString>

struct Program;
struct RelationList;

// The farm and the money trees: the own farm and tree, friends' and enemies' farms and trees,
// and the daily visits of friends' cities.

void HarvestAndPlantFarm(Program& p, quint8 role);     // task 0, sets FarmDue
void TendOwnMoneyTree(Program& p, quint8 role);        // task 1, sets TreeDue

// relation 1 = friends ("好友"), 2 = enemies ("仇人").
void StealResources(Program& p, quint8 role, int relation);          // sets NextStealAt
void TendOthersMoneyTrees(Program& p, quint8 role, int relation);    // sets NextTreeAt
// Task 5; false when an error ended it early (VisitDue is then left alone).
bool VisitFriendCities(Program& p, quint8 role);

void ResizeRelationList(RelationList& list, int n);
