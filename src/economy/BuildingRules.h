#pragma once
#include <QString>

struct Program;
struct RoleRecord;

// Decisions about the city that need no request: which building is next, where a new one
// goes, how many constructions may run at once. They read the building table as the last
// RefreshBuildings left it.

// Kind 1..10; the padded form ("民居  ") is what the construction log line shows.
QString BuildingKindName(int kind, bool trimmed = true);

// Construction targets besides a slot number 1..34.
inline constexpr int NewHousing = 43;    // a 民居 on an empty lot
inline constexpr int NewBarracks = 44;   // a 军营 on an empty lot

// The parts of the `Building` setting.
int SpeedUpMode(const RoleRecord& r);            // character 10, 0..3
int MaxItemsPerSpeedUp(const RoleRecord& r);     // the number after the comma, 6 without one
bool SpeedUpWanted(int mode, qint64 remainingSeconds);

// Construction slots: 2, or 4 with a queue extension, plus the VIP bonus.
int ConstructionSlots(const RoleRecord& r, bool extended);

// 0 = nothing; 1..34 = slot to upgrade; NewHousing / NewBarracks. Sets ResourceWaitUntil and
// BuildDue half an hour ahead when no building is eligible.
int ChooseBuildTarget(Program& p, quint8 role);
int FindLowestBuilding(const RoleRecord& r, QChar flagChar, const QString& flags = {});
QString FindFreeTile(const RoleRecord& r);
