#pragma once
#include <QString>

struct RoleRecord;

// Which technology the academy researches next. Technologies are numbered idx = group * 6 +
// item: groups 0 (内政) and 1 (资源) have items 0..3, groups 2..4 (攻击, 防御, 生命) items 0..5.
// The `Shuyuan` setting has one tick box per idx and, as its 31st character, the preferred
// group.

inline constexpr int ResearchGroups = 5;
inline constexpr int ResearchItems = 6;
inline constexpr int FinishedResearchLevel = 11;
inline constexpr int DefaultResearchGroup = 2;

// Items of the group: 4 for groups 0 and 1, 6 for the others.
int ResearchItemsOf(int group);
// The preferred group of a `Shuyuan` text; the default group when it is missing or not 0..4.
int PreferredResearchGroup(const QString& shuyuan);

// idx + 1 of the first idle technology still at level 1 that the academy allows (items before
// groups; tick boxes not consulted), or 0.
int FindLevelOneResearch(const RoleRecord& r);
// A level-1 technology first; else idx + 1 of the group's first ticked, idle, unfinished
// technology the academy allows; or 0.
int PickResearch(const RoleRecord& r, int group);
// The preferred group first, then groups 0..4 in order. idx, or -1 when nothing is eligible;
// then ResearchDue is set 30 minutes after now.
int ChooseResearch(RoleRecord& r, double now);
