#pragma once
#include <QString>

struct Program;
struct RoleRecord;
struct RelationList;

// The text reports of a role's city, built from its record alone. Lines end in CR LF.
bool HasBuildingData(const RoleRecord& role);
QString BuildingReport(const RoleRecord& role);
QString ResearchReport(const RoleRecord& role);
QString ExpeditionReport(const RoleRecord& role);
QString StealReport(const RelationList& list);
QString TreeReport(const RelationList& list);
QString ArenaMessage(const RoleRecord& role);

// "任务详情" for a task-list line (-1 = none highlighted) of the selected role: a report shown
// through the report viewer, or a message.
void ShowTaskDetails(Program& p, int taskLine);
