#pragma once
#include <QString>

struct Program;

// Stand-ins for the two calls the expedition engine makes into features that are not here yet:
// the best equipment for the generals (the "A" rule) and the tavern recruitment of a small
// account. Until those features arrive they do nothing but say so in the log;
// the engine goes on as it would after them.

// Puts the best equipment on the role's generals (equipment, levelFirst false).
void EquipBestBeforeDispatch(Program& p, quint8 role);
// Recruits the generals of `arms` the tavern offers (no limit beyond the role's capacity).
void RecruitByArmForTribute(Program& p, quint8 role, const QString& arms);
